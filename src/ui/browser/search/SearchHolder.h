#pragma once

#include "model/state/ClipItemPages.h"
#include "model/state/SearchState.h"
#include "model/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

namespace quillet {

class ClipboardRepository;
class EventHook;

// The filters of one search call; an absent value is taken from the current results or
// cleared, as `keepFilters` says.
struct SearchArguments {
    Opt<DateTime> from = {};
    Opt<DateTime> to = {};
    Opt<ValueSet<ClipItemType>> types = {};
    Opt<ValueSet<TextCategory>> textCategories = {};
    Opt<ClipboardSortKey> sortBy = {};
    Opt<SortOrder> order = {};
    bool reset = false;
    bool keepFilters = true;
};

// The search tab's results: items of the local store found by words and filters, a page of
// kItemPageSize at a time. One query runs at a time; a call made while one runs is dropped.
class SearchHolder : public QObject, public StateHolder<SearchState> {
    Q_OBJECT
public:
    SearchHolder(std::shared_ptr<ClipboardRepository> repository, std::shared_ptr<EventHook> hook,
                 QObject *parent = nullptr);

    // From `initial` or `error`, a first page for `text` (nothing without a text). From
    // `results`, a changed text or `reset` starts over at the first page, else the next page is
    // read while there is one. Completes when the state has been updated.
    QCoro::Task<void> search(Opt<QString> text, SearchArguments arguments = {});

    // While results are shown, every entry with the item's id goes and the offset drops by
    // one. A deletion reported while a query runs is applied to its answer.
    void removeItem(const ClipboardItem &item);
    // While results are shown, the entry with the item's id is replaced in place; an item not
    // listed is not added. A save reported while a query runs is applied to its answer.
    void updateItem(const ClipboardItem &item);

private:
    QCoro::Task<void> query(SearchState::Searching searching, qint64 offset, ClipItemList listed);
    // Emits results with `list`, dropping removed entries and replacing changed ones.
    void emitResults(SearchState::Results results);

    std::shared_ptr<ClipboardRepository> m_repository;
    std::shared_ptr<EventHook> m_hook;
    ClipItemPages m_pages;
    // What was reported while the running query was in flight.
    QSet<qint64> m_removedMeanwhile;
    QHash<qint64, ClipboardItem> m_changedMeanwhile;
};

} // namespace quillet
