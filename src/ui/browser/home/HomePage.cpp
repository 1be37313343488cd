#include "HomePage.h"

#include "ClipboardHolder.h"
#include "HomeListeners.h"
#include "base/layout/CompactLayout.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/actions/CardGridActions.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/frame/FrameActions.h"
#include "ui/browser/frame/ManualSync.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/ThemeColors.h"
#include "ui/window/WindowFrameState.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace quillet {

HomePage::HomePage(Services services, QWidget *parent) : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("HomePage"));
    setCardActions({});
    m_view = new ClipboardListView;
    FrameActions actions;
    actions.paste = pasteClipboardAction(m_services.offline);
    actions.auth = m_services.auth;
    actions.syncState = m_services.sync;
    actions.sync = manualSyncAction(m_services.sync, this);
    AppScaffold::Fields fields;
    fields.tab = ShellTab::home;
    fields.body = m_view;
    m_scaffold = new AppScaffold(std::move(fields), std::move(actions));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    connect(m_scaffold, &AppScaffold::layoutChanged, this, &HomePage::followLayout);
    connect(m_scaffold, &AppScaffold::floatingRoomChanged, m_view, &ClipboardListView::setBottomRoom);
    m_view->setBottomRoom(m_scaffold->floatingRoom());
    followLayout(m_scaffold->isCompactLayout());

    m_listeners = std::make_unique<HomeListeners>(
        m_services.list, ItemListSources{m_services.offline, m_services.cloud, m_services.sync});
    connect(m_view, &ClipboardListView::refreshRequested, this, &HomePage::pullToRefresh);
    m_listListener = m_services.list->listen(
        [this](const ClipboardState &, const ClipboardState &now) { m_view->showState(now.loaded()); });
    m_view->showState(m_services.list->current());
    if (m_services.offline && m_services.offline->recordsNothing())
        m_view->setNotice(tr("The history file is read-only: it is shown, but nothing new is recorded."));
    connect(m_view, &ClipboardListView::loadMoreRequested, this, [this] { m_services.list->load(); });
    connectCardGrid(m_view, {[this]() -> const CardActions & { return m_cardActions; }, m_services.config});

    m_authListener = m_services.auth->listen([this](const AuthState &, const AuthState &) { followAccount(); });
    followAccount();

    m_services.list->load();
}

HomePage::~HomePage() = default;

void HomePage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (window() == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window();
    if (m_window != this) m_window->installEventFilter(this);
}

bool HomePage::eventFilter(QObject *watched, QEvent *event) {
    // The window's own show comes after its pages': this page is visible when it is the one
    // shown. Whatever card had the focus before (or the "Load More" cell after a click on it),
    // Enter in a summoned window means the newest item.
    // A window summoned while it was still shown behind another one is only activated.
    // Coming back from a dialog of the program (an export's "Save to", a message box) is no
    // summons: the card the action came from keeps the focus.
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowBlocked:
            m_backFromDialog = true;
            break;
        case QEvent::WindowDeactivate:
            // Left for another program: the next activation summons the window again.
            if (!QApplication::activeWindow()) m_backFromDialog = false;
            break;
        case QEvent::Show:
            m_backFromDialog = false;
            if (isVisible()) m_view->focusFirstCard();
            break;
        case QEvent::WindowActivate:
            if (std::exchange(m_backFromDialog, false)) break;
            if (isVisible()) m_view->focusFirstCard();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HomePage::followLayout(bool compact) {
    // On wide windows the list lies on a surface of its own, set off from the rail.
    if (compact) {
        m_scaffold->setBodyCorner(std::nullopt);
        m_scaffold->setBodyColor(std::nullopt);
    } else {
        CornerRadii corner;
        corner.topLeft = 18;
        m_scaffold->setBodyCorner(corner);
        m_scaffold->setBodyColor(ColorRole::surfaceContainerLow);
    }
}

void HomePage::pullToRefresh() {
    if (!m_services.sync || *m_pulling || m_services.sync->isSyncing()) return;
    *m_pulling = true;
    [](std::shared_ptr<SyncManagerHolder> sync, QPointer<QWidget> page,
       std::shared_ptr<bool> pulling) -> QCoro::Task<void> {
        co_await manualSync(std::move(sync), std::move(page));
        *pulling = false;
    }(m_services.sync, this, m_pulling);
}

void HomePage::followAccount() { m_view->setSignedIn(m_services.auth->state().is<AuthState::Authenticated>()); }

void HomePage::setCardActions(CardActions actions) {
    m_cardActions = withDefaultCardActions(std::move(actions), m_services.offline);
}

} // namespace quillet
