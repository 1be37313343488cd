/*
 * Turns the states of a shared SearchHolder into what one grid shows. The holder's listener passes
 * every state except a running search to showState, which picks cards, a failure's text or the
 * skeleton. The grid's "Load More" signal goes back to the holder as a search without new filters.
 */
#include "SearchResultsView.h"

#include "SearchHolder.h"
#include "SearchListeners.h"
#include "ui/browser/list/ClipboardListView.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quillet {

QString SearchResultsView::noResultsText() {
    return QCoreApplication::translate("SearchResultsView", "No Results were found");
}

SearchResultsView::SearchResultsView(std::shared_ptr<SearchHolder> search, const ItemListSources &sources,
                                     QWidget *parent)
    : QWidget(parent), m_search(std::move(search)), m_grid(new ClipboardListView),
      m_listeners(std::make_unique<SearchListeners>(m_search, sources)) {
    setObjectName(QStringLiteral("SearchResultsView"));
    m_grid->setObjectName(QStringLiteral("searchResultsGrid"));
    m_grid->setMaxCellWidth(kMaxCellWidth);
    m_grid->setEmptyText(&SearchResultsView::noResultsText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // "Load More": the next page with the current filters.
    connect(m_grid, &ClipboardListView::loadMoreRequested, this, [this] { m_search->search(std::nullopt); });
    m_listener = m_search->listen([this](const SearchState &, const SearchState &now) {
        if (!now.is<SearchState::Searching>()) showState(now);
    });
    // Unlike the listener, this call does not leave out a running search: a view built during one
    // reaches the last branch of showState and shows the skeleton.
    showState(m_search->state());
}

// Defined here, where SearchListeners is a complete type, as its unique_ptr needs to delete it.
SearchResultsView::~SearchResultsView() = default;

void SearchResultsView::showState(const SearchState &state) {
    ++m_rebuilds;
    if (const auto *results = state.as<SearchState::Results>())
        m_grid->showItems(results->results, results->hasMore, false);
    else if (const auto *error = state.as<SearchState::Error>())
        m_grid->showMessage(error->failure.message());
    else
        m_grid->showItems({}, false, true);
}

} // namespace quillet
