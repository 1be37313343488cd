#pragma once

#include "model/state/Subscription.h"

#include "model/state/SearchState.h"
#include "model/state/StateHolder.h"
#include "ui/browser/list/ItemListListeners.h"

#include <QWidget>

#include <memory>

namespace quillet {

class ClipboardListView;
class SearchHolder;
class SearchListeners;

// The search results: before the first answer a skeleton, then the found cards in the home
// grid's cells (at most 250 wide) with "Load More" while more can be read, "No Results were
// found" for an empty answer and a failure's message in place of the grid. It is not changed
// while a search runs, so the previous grid stays in view; its listeners keep the shown
// results current.
class SearchResultsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCellWidth = 250;

    SearchResultsView(std::shared_ptr<SearchHolder> search, const ItemListSources &sources, QWidget *parent = nullptr);
    ~SearchResultsView() override;

    ClipboardListView *grid() const { return m_grid; }
    SearchListeners &listeners() const { return *m_listeners; }
    // How often the grid was given a state to show (never for `searching`).
    int rebuilds() const { return m_rebuilds; }

    static QString noResultsText();

private:
    void showState(const SearchState &state);

    std::shared_ptr<SearchHolder> m_search;
    ClipboardListView *m_grid;
    std::unique_ptr<SearchListeners> m_listeners;
    Subscription m_listener;
    int m_rebuilds = 0;
};

} // namespace quillet
