#include "AppView.h"

#include "DialogOverlayPresenter.h"
#include "app/AppLogger.h"
#include "app/shell/AppShellFrame.h"
#include "app/shell/WindowKeys.h"
#include "base/i18n/AppLocalization.h"
#include "base/registry/AppRegistry.h"
#include "base/router/AppRoutes.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "base/theme/DesktopColorScheme.h"
#include "base/theme/ThemeStyle.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/PasteClipboard.h"
#include "ui/browser/actions/CopyBack.h"
#include "ui/browser/home/HomeRegistration.h"
#include "ui/common/ButtonKeys.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/Snackbars.h"
#include "ui/window/WindowFrameState.h"
#include "ui/window/WindowTitleBar.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace quillet {

AppView::AppView(Services services, QWidget *window, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_router(new Router(m_services.registry->routeTable(), this)),
      m_presenter(std::make_unique<DialogOverlayPresenter>(window)), m_localization(new AppLocalization(this)),
      m_window(window) {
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
    layout->setSpacing(0);
    // Above every page, the shell's and those pushed over it, and beside the dialogs' barrier
    // rather than under it, so the window's own buttons are always within reach.
    if (m_services.window) {
        m_titleBar = new WindowTitleBar(m_services.window, m_services.windowActions, this);
        layout->addWidget(m_titleBar);
        if (DialogHost *dialogs = DialogHost::forWindow(window)) dialogs->setUncoveredTop(WindowTitleBar::kHeight);
    }
    m_routerView = new RouterView(m_router, this);
    m_routerView->setOverlayPresenter(m_presenter.get());
    layout->addWidget(m_routerView, 1);
    registerPages();
    new WindowKeys(window, m_routerView, this);
    new ButtonKeys(window, this);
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
    // The window was made before the settings told the language, in the desktop's locale; its
    // widgets (the date picker's month and day names, its first day of the week) take the
    // window's, so it follows the program's language.
    if (m_window && m_window->locale() != QLocale()) m_window->setLocale(QLocale());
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
    m_configListener.reset(); // the listener reaches into the pages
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
    PageContext context;
    context.router = m_router;
    context.closePage = [this] { closePage(); };
    for (const auto &[route, build] : m_services.registry->pages()) {
        m_routerView->setPageBuilder(
            route, [build = build, context](const RouteMatch &match) { return build(match, context); });
    }
    auto offline = m_services.offline;
    m_routerView->setShellBuilder([this, offline](const RouteMatch &) {
        AppShellFrame::Actions actions;
        actions.pasteClipboard = [offline] { pasteClipboardIntoApp(offline); };
        if (m_services.manualSync)
            actions.syncNow = [this, manualSync = m_services.manualSync] { manualSync(m_routerView); };
        actions.connectivity = m_services.connectivity;
        actions.refocusPreviousWindow = [this] {
            if (WindowFrameState *frame = findWindowFrameState(this)) frame->refocusPreviousWindow();
        };
        return new AppShellFrame(std::move(actions));
    });
}

} // namespace quillet
