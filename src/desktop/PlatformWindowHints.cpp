#include "PlatformWindowHints.h"

#include "DesktopLog.h"
#include "x11/X11WindowHints.h"

#include <QGuiApplication>

namespace quillet {

namespace {

class GenericWindowHints : public PlatformWindowHints {
public:
    void skipTaskbar(QWidget *) override {
        qCInfo(desktopLog).noquote() << "The window keeps its taskbar button: the" << QGuiApplication::platformName()
                                     << "platform offers no way to hide it";
    }
    // Nothing to undo: skipTaskbar above never takes the button away.
    void keepOnTaskbar(QWidget *) override {}
};

} // namespace

std::unique_ptr<PlatformWindowHints> createPlatformWindowHints() {
    // A null result means the X11 hints do not apply here.
    if (auto hints = X11WindowHints::forRunningApplication()) return hints;
    return std::make_unique<GenericWindowHints>();
}

} // namespace quillet
