#include "AppRoot.h"

#include "AuthRedirect.h"
#include "RootListeners.h"
#include "app/locator/ServiceLocator.h"
#include "app/view/AppView.h"
#include "app/view/AppWindow.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/backend/BackendClient.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/home/ClipboardHolder.h"

#include <QPointer>

namespace quillet {

AppRoot::AppRoot(ServiceLocator &locator, AppWindow *window, QObject *parent) : QObject(parent), m_window(window) {
    auto auth = locator.get<AuthHolder>();
    auto config = locator.get<AppConfigHolder>();
    auto offline = locator.get<OfflinePersistanceHolder>();

    m_listeners = std::make_unique<RootListeners>(config, offline);

    QPointer<AppWindow> guardedWindow(window);
    AuthRedirect::Services redirect;
    redirect.auth = auth;
    redirect.config = config;
    redirect.offline = offline;
    redirect.showWindow = [guardedWindow] {
        if (guardedWindow) guardedWindow->showAndFocus();
    };
    // Without a tray to bring the window back, a hidden window could not be reached.
    redirect.showWindowWhenSignedIn = true;
    m_authRedirect = std::make_unique<AuthRedirect>(std::move(redirect));

    AppView::Services services{auth, locator.get<BackendClient>(), offline, config,
                               [&locator] { return locator.get<ClipboardHolder>(); }};
    m_view = new AppView(std::move(services), window);
    window->setContent(m_view);
}

AppRoot::~AppRoot() = default;

} // namespace quillet
