/*
 * Builds the search tab by placing the search bar and the results view, which share one search
 * holder, into the page frame. The result grid is then wired for dragging, card actions and the
 * sign-in state. Card actions are looked up through the page when needed, so they can be exchanged
 * after construction.
 */
#include "SearchPage.h"

#include "ClipSearchBar.h"
#include "SearchHolder.h"
#include "SearchResultsView.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/PasteClipboard.h"
#include "ui/browser/actions/CardGridActions.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/frame/FrameActions.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/window/WindowFrameState.h"

#include <QVBoxLayout>

namespace quillet {

SearchPage::SearchPage(Services services, QWidget *parent) : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("SearchPage"));
    // Fills in the default actions first, so the cards have them even if no caller sets others.
    setCardActions({});

    m_results = new SearchResultsView(m_services.search, {m_services.offline, m_services.cloud, nullptr});
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("searchHeader"));
    header->setFixedHeight(kHeaderHeight);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_bar = new ClipSearchBar(m_services.search);
    headerLayout->addWidget(m_bar);

    FrameActions actions;
    actions.paste = pasteClipboardAction(m_services.offline);
    actions.auth = m_services.auth;
    AppScaffold::Fields fields;
    fields.tab = ShellTab::search;
    fields.appBar = header;
    fields.body = m_results;
    m_scaffold = new AppScaffold(std::move(fields), std::move(actions));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    // Tab from the bar passes the filter button and reaches the results.
    setTabOrder(m_bar->field(), m_results->grid());

    ClipboardListView *grid = m_results->grid();
    // Found cards go out to other programs as the home grid's do while "Drag & Drop" is on.
    new DraggableClip(grid, m_services.config, this);
    // The callback returns the member by reference at each call, so a later setCardActions() takes
    // effect without connecting again.
    connectCardGrid(grid, {[this]() -> const CardActions & { return m_cardActions; }, m_services.config});
    // The callback holds a bare grid pointer; m_authListener is destroyed with the page's members,
    // before QWidget deletes its child widgets.
    m_authListener = m_services.auth->listen(
        [grid](const AuthState &, const AuthState &now) { grid->setSignedIn(now.is<AuthState::Authenticated>()); });
    // Sets the present sign-in state by hand, so the grid need not wait for a change to be right.
    grid->setSignedIn(m_services.auth->state().is<AuthState::Authenticated>());
}

SearchPage::~SearchPage() = default;

void SearchPage::setCardActions(CardActions actions) {
    // Replaces the whole set: actions from an earlier call are not merged in, only the defaults
    // are added again.
    m_cardActions = withDefaultCardActions(std::move(actions), m_services.offline);
}

} // namespace quillet
