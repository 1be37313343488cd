#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace quillet {

class AppLinkChannel;
class AppLinkListener;
class AppView;
class AppWindow;
class AuthRedirect;
class GlobalHotkeyRegistry;
class HotkeyListener;
class ServiceLocator;
class TrayHost;
class WindowActionHolder;
class WindowFrameState;

// The top of the running program: the long-lived holders from the locator, the listeners
// that wire them together, the window frame with the tray and the show/hide hotkey, and the
// app view in the main window, and the listener of the app links that `links` brings. It
// lives for the whole run.
class AppRoot : public QObject {
    Q_OBJECT
public:
    AppRoot(ServiceLocator &locator, AppWindow *window, AppLinkChannel *links = nullptr, QObject *parent = nullptr);
    ~AppRoot() override;

    AppView *view() const { return m_view; }
    // Null when the locator has no window manager (views without a desktop around them).
    WindowFrameState *windowFrame() const { return m_frame; }
    TrayHost *trayHost() const { return m_tray.get(); }
    HotkeyListener *hotkeyListener() const { return m_hotkeys.get(); }
    AppLinkListener *appLinkListener() const { return m_appLinks.get(); }
    std::shared_ptr<WindowActionHolder> windowActions() const { return m_windowActions; }

private:
    AppWindow *m_window;
    std::unique_ptr<AuthRedirect> m_authRedirect;
    std::vector<std::unique_ptr<QObject>> m_listeners;
    std::shared_ptr<WindowActionHolder> m_windowActions;
    WindowFrameState *m_frame = nullptr;
    std::unique_ptr<TrayHost> m_tray;
    std::shared_ptr<GlobalHotkeyRegistry> m_hotkeyRegistry;
    std::unique_ptr<HotkeyListener> m_hotkeys;
    AppView *m_view = nullptr;
    std::unique_ptr<AppLinkListener> m_appLinks;
};

} // namespace quillet
