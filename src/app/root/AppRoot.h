#pragma once

#include <QObject>

#include <memory>

namespace quillet {

class AppView;
class AppWindow;
class AuthRedirect;
class RootListeners;
class ServiceLocator;

// The top of the running program: the long-lived holders from the locator, the listeners
// that wire them together, and the app view in the main window. It lives for the whole run.
class AppRoot : public QObject {
    Q_OBJECT
public:
    AppRoot(ServiceLocator &locator, AppWindow *window, QObject *parent = nullptr);
    ~AppRoot() override;

    AppView *view() const { return m_view; }

private:
    AppWindow *m_window;
    std::unique_ptr<AuthRedirect> m_authRedirect;
    std::unique_ptr<RootListeners> m_listeners;
    AppView *m_view = nullptr;
};

} // namespace quillet
