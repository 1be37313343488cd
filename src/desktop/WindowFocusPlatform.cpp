#include "WindowFocusPlatform.h"

#include "DesktopLog.h"
#include "x11/X11WindowFocus.h"

#include <QGuiApplication>
#include <QString>

namespace quillet {

namespace {

// Where no window focus functions exist: every operation does nothing, and the first call of
// each kind says so in the log.
class UnsupportedWindowFocus : public WindowFocusPlatform {
public:
    Opt<WindowHandle> foregroundWindow() override {
        logOnce(m_foregroundLogged, "The foreground window is unknown");
        return std::nullopt;
    }

    void setForegroundWindow(WindowHandle) override {
        logOnce(m_activateLogged, "The focus is not handed to another window");
    }

    void sendPasteKeys() override { logOnce(m_pasteLogged, "No paste keys are typed"); }

    // Typed keys could not reach another window here.
    bool canPasteIntoOtherWindows() override {
        logOnce(m_permissionLogged, "Pasting into other windows is not available");
        return false;
    }

private:
    static void logOnce(bool &logged, const char *what) {
        if (logged) return;
        logged = true;
        qCInfo(desktopLog).noquote() << QStringLiteral("%1: the %2 platform offers no window focus functions")
                                            .arg(QLatin1String(what), QGuiApplication::platformName());
    }

    bool m_foregroundLogged = false;
    bool m_activateLogged = false;
    bool m_pasteLogged = false;
    bool m_permissionLogged = false;
};

} // namespace

std::unique_ptr<WindowFocusPlatform> createWindowFocusPlatform() {
    if (auto focus = X11WindowFocus::forRunningApplication()) return focus;
    return std::make_unique<UnsupportedWindowFocus>();
}

} // namespace quillet
