#include "AppView.h"

#include "DialogOverlayPresenter.h"
#include "app/AppLogger.h"
#include "app/shell/AppShellFrame.h"
#include "base/i18n/AppLocalization.h"
#include "base/router/AppRoutes.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "base/theme/DesktopColorScheme.h"
#include "base/theme/ThemeStyle.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/EmailAuthFormHolder.h"
#include "cloud/auth/PasswordResetFormHolder.h"
#include "cloud/backend/BackendClient.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/account/AccountDetailsPage.h"
#include "ui/account/LoginPage.h"
#include "ui/account/ResetPasswordPage.h"
#include "ui/account/SplashPage.h"
#include "ui/browser/PasteClipboard.h"
#include "ui/browser/actions/CopyBack.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/collections/CollectionChooser.h"
#include "ui/browser/collections/CollectionClipsHolder.h"
#include "ui/browser/collections/CollectionDetailPage.h"
#include "ui/browser/collections/CollectionForm.h"
#include "ui/browser/collections/CollectionRoutePage.h"
#include "ui/browser/collections/CollectionsPage.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/frame/FrameActions.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/browser/home/HomePage.h"
#include "ui/common/ResponsiveDialogPage.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/Snackbars.h"
#include "ui/common/emoji/EmojiPickerDialog.h"
#include "ui/window/WindowFrameState.h"

#include <QApplication>
#include <QVBoxLayout>

namespace quillet {

AppView::AppView(Services services, QWidget *window, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_router(new Router(appRouteTable(), this)),
      m_presenter(std::make_unique<DialogOverlayPresenter>(window)), m_localization(new AppLocalization(this)) {
    followSettings();
    m_configListener = m_services.config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        // Most changes (the focused window, the sync switches) leave the look alone: the
        // schemes are built only when one of their inputs changed.
        const AppConfig &a = previous.config();
        const AppConfig &b = current.config();
        if (a.themeMode == b.themeMode && a.effectiveLocale() == b.effectiveLocale() && a.themeColor == b.themeColor &&
            a.themeVariant == b.themeVariant)
            return;
        followSettings();
    });
    setObjectName(QStringLiteral("AppView"));
    setAppRouter(m_router);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_routerView = new RouterView(m_router, this);
    m_routerView->setOverlayPresenter(m_presenter.get());
    layout->addWidget(m_routerView);
    registerPages();
    SnackbarHost::install(window);
    // Exports ask for their path over the main window.
    installSaveFileDialog(m_services.offline->writer(), QPointer<QWidget>(window));
    // The first page is built at once, even while the window is still hidden.
    m_routerView->rebuild();
}

void AppView::followSettings() {
    theme::ThemeSelection selection = theme::selectThemeSettings(m_services.config->state().config());
    if (m_selection && *m_selection == selection) return;
    m_selection = std::move(selection);
    m_localization->apply(m_selection->locale);
    applyTheme();
}

void AppView::applyTheme() {
    bool dark = m_selection->mode == ThemeMode::dark;
    if (m_selection->mode == ThemeMode::system) {
        // Asked only while the system mode is chosen; then it follows the desktop.
        if (!m_systemScheme) {
            m_systemScheme = new theme::SystemColorSchemeWatcher(this);
            connect(m_systemScheme, &theme::SystemColorSchemeWatcher::systemSchemeChanged, this,
                    [this] { applyTheme(); });
        }
        dark = m_systemScheme->prefersDark();
    }
    theme::applyTheme(*qApp, dark ? m_selection->dark : m_selection->light);
}

AppView::~AppView() {
    m_services.config->unlisten(m_configListener);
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
    if (m_router->canPop())
        m_router->pop();
    else
        m_router->go(routes::home);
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
    auto config = m_services.config;
    auto newList = m_services.newClipboardList;
    auto collections = m_services.collections;
    auto newClips = m_services.newCollectionClips;
    auto recents = m_services.emojiRecents;
    auto editorServices = [collections, config, recents] {
        CollectionForm::Services form;
        form.collections = collections;
        form.showFailure = [](const Failure &failure) { showFailureSnackbar(failure); };
        form.pickEmoji = [recents, config](QWidget *context) {
            return showEmojiPicker(context, recents, config->state().config().effectiveLocale());
        };
        return form;
    };
    auto createInline = [editorServices](QWidget *context) { showCreateCollectionInline(context, editorServices()); };
    CardActions cardActions;
    cardActions.openCollectionChooserForItem = [collections, offline, items = m_services.offlineItems,
                                                createInline](QWidget *context, ClipboardItem item) {
        openCollectionChooserForItem(context, std::move(item), collections, offline, items, createInline);
    };
    m_routerView->setPageBuilder(routes::home, [auth, offline, config, newList, cardActions](const RouteMatch &) {
        HomePage::Services services{newList(), offline, auth, config};
        auto *page = new HomePage(std::move(services));
        page->setCardActions(cardActions);
        return page;
    });
    m_routerView->setPageBuilder(routes::collections, [auth, offline, collections](const RouteMatch &) {
        CollectionsPage::Services services;
        services.collections = collections;
        services.auth = auth;
        services.frame.paste = pasteClipboardAction(offline);
        services.frame.auth = auth;
        return new CollectionsPage(std::move(services));
    });
    m_routerView->setPageBuilder(
        routes::collectionDetail, [this, offline, config, collections, newClips, cardActions](const RouteMatch &match) {
            const qint64 id = match.pathParams.value(QStringLiteral("id")).toLongLong();
            auto build = [this, offline, config, newClips, cardActions](const ClipCollection &collection) -> QWidget * {
                CollectionDetailPage::Services services;
                services.clips = newClips(collection);
                services.offline = offline;
                services.config = config;
                services.back = [this] { closePage(); };
                auto *page = new CollectionDetailPage(std::move(services));
                page->setCardActions(cardActions);
                return page;
            };
            return new CollectionRoutePage(collections, id, std::move(build),
                                           CollectionDetailPage::tr("No Results were found"));
        });
    m_routerView->setPageBuilder(routes::createEditCollection,
                                 [this, collections, editorServices](const RouteMatch &match) -> QWidget * {
                                     CollectionForm::Services form = editorServices();
                                     form.close = [this] { closePage(); };
                                     const bool compact = !ResponsiveDialogPage::opensAsDialog(window());
                                     const QString id = match.pathParams.value(QStringLiteral("id"));
                                     if (id == QStringLiteral("new"))
                                         return new CreateEditCollectionPage(std::nullopt, std::move(form), compact);
                                     auto build = [form, compact](const ClipCollection &collection) -> QWidget * {
                                         return new CreateEditCollectionPage(collection, form, compact);
                                     };
                                     return new CollectionRoutePage(collections, id.toLongLong(), std::move(build),
                                                                    CollectionDetailPage::tr("No Results were found"));
                                 });
    // The other tabs show their frame; their pages come with the search and settings views.
    const std::pair<QString, int> frameOnlyTabs[] = {{routes::search, 1}, {routes::settings, 3}};
    for (const auto &[route, tab] : frameOnlyTabs) {
        m_routerView->setPageBuilder(route, [auth, offline, tab = tab](const RouteMatch &) {
            FrameActions actions;
            actions.paste = pasteClipboardAction(offline);
            actions.auth = auth;
            AppScaffold::Fields fields;
            fields.tab = tab;
            fields.body = new QWidget;
            return new AppScaffold(std::move(fields), std::move(actions));
        });
    }
    auto window = m_services.window;
    auto windowActions = m_services.windowActions;
    m_routerView->setShellBuilder([this, offline, window, windowActions](const RouteMatch &) {
        AppShellFrame::Actions actions;
        actions.pasteClipboard = [offline] { pasteClipboardIntoApp(offline); };
        actions.refocusPreviousWindow = [this] {
            if (WindowFrameState *frame = findWindowFrameState(this)) frame->refocusPreviousWindow();
        };
        actions.window = window;
        actions.windowActions = windowActions;
        return new AppShellFrame(std::move(actions));
    });
}

} // namespace quillet
