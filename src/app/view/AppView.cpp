#include "AppView.h"

#include "DialogOverlayPresenter.h"
#include "app/AppLogger.h"
#include "app/router/AppRoutes.h"
#include "app/router/Router.h"
#include "app/router/RouterView.h"
#include "app/shell/AppShellFrame.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/EmailAuthFormHolder.h"
#include "cloud/auth/PasswordResetFormHolder.h"
#include "cloud/backend/BackendClient.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "ui/account/AccountDetailsPage.h"
#include "ui/account/LoginPage.h"
#include "ui/account/ResetPasswordPage.h"
#include "ui/account/SplashPage.h"
#include "ui/browser/PasteClipboard.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/Snackbars.h"

#include <QVBoxLayout>

namespace quillet {

AppView::AppView(Services services, QWidget *window, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_router(new Router(appRouteTable(), this)),
      m_presenter(std::make_unique<DialogOverlayPresenter>(window)) {
    setObjectName(QStringLiteral("AppView"));
    setAppRouter(m_router);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_routerView = new RouterView(m_router, this);
    m_routerView->setOverlayPresenter(m_presenter.get());
    layout->addWidget(m_routerView);
    registerPages();
    SnackbarHost::install(window);
    // The first page is built at once, even while the window is still hidden.
    m_routerView->rebuild();
}

AppView::~AppView() {
    // The pages go before the presenter they may be shown by.
    delete m_routerView;
}

void AppView::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (!appFrameLog().isInfoEnabled()) return;
    const QString location = m_router->current().location;
    if (location == m_paintedLocation) return;
    m_paintedLocation = location;
    qCInfo(appFrameLog).noquote() << "Painted" << location;
}

void AppView::closePage() {
    if (m_router->canPop()) m_router->pop();
    else m_router->go(routes::home);
}

void AppView::registerPages() {
    auto auth = m_services.auth;
    auto backend = m_services.backend;
    auto offline = m_services.offline;
    m_routerView->setPageBuilder(routes::splash, [auth](const RouteMatch &) { return new SplashPage(auth); });
    m_routerView->setPageBuilder(routes::login, [auth, backend](const RouteMatch &) {
        auto form = std::make_shared<EmailAuthFormHolder>(*backend, auth);
        QObject::connect(form.get(), &EmailAuthFormHolder::failureReported,
                         [](const Failure &failure) { showFailureSnackbar(failure); });
        return new LoginPage(auth, std::move(form));
    });
    m_routerView->setPageBuilder(routes::resetPassword, [this, auth, backend](const RouteMatch &) {
        return new ResetPasswordPage(auth, std::make_shared<PasswordResetFormHolder>(*backend),
                                     [this] { closePage(); });
    });
    m_routerView->setPageBuilder(routes::accountDetails, [this, auth](const RouteMatch &) {
        return new AccountDetailsPage(
            auth, [this] { m_router->push(routes::resetPassword); }, [this] { closePage(); });
    });
    m_routerView->setShellBuilder([offline](const RouteMatch &) {
        AppShellFrame::Actions actions;
        actions.pasteClipboard = [offline] { pasteClipboardIntoApp(offline); };
        return new AppShellFrame(std::move(actions));
    });
}

} // namespace quillet
