/*
 * Runs a paged search as a chain of states: search() merges its arguments with the results on
 * show, then query() emits Searching, awaits the repository and ends in Results or Error. The
 * state itself carries the filters, the list and the offset from one page to the next, while
 * m_pages supplies the cursor. Deletions and saves reported during a query are parked in two
 * members, and emitResults() works them into the answer.
 */
#include "SearchHolder.h"

#include "store/EventHook.h"
#include "store/repository/ClipboardRepository.h"

#include <QPointer>

namespace quillet {

namespace {

template <class T> Opt<QList<T>> listOf(const Opt<ValueSet<T>> &set) {
    if (!set) return std::nullopt;
    return set->values();
}

} // namespace

SearchHolder::SearchHolder(std::shared_ptr<ClipboardRepository> repository, std::shared_ptr<EventHook> hook,
                           QObject *parent)
    : QObject(parent), StateHolder<SearchState>(SearchState::Initial{}), m_repository(std::move(repository)),
      m_hook(std::move(hook)) {}

QCoro::Task<void> SearchHolder::search(Opt<QString> text, SearchArguments a) {
    if (m_hook) m_hook->notify(u"search");
    // query() emits Searching before it first suspends, and QCoro tasks start at once, so a second
    // call made during the wait ends here. The hook has been notified by then even so.
    if (state().is<SearchState::Searching>()) co_return;

    const SearchState::Results *shown = state().as<SearchState::Results>();
    if (!shown) {
        if (!text) co_return;
        SearchState::Searching searching{.search = text,
                                         .textCategories = a.textCategories,
                                         .types = a.types,
                                         .sortBy = a.sortBy,
                                         .order = a.order,
                                         .from = a.from,
                                         .to = a.to};
        m_pages.restart();
        QCoro::Task<void> running = query(std::move(searching), 0, {});
        co_await std::move(running);
        co_return;
    }

    const SearchState::Results s = *shown;
    // Only a differing text starts over by itself; new filters without `reset` go on from the held
    // offset. With "cat" shown, passing "cat" or no text reads the next page, while "dog" starts
    // at offset 0.
    const bool reset = a.reset || (text && text != s.search);
    if (!s.hasMore && !reset) co_return;
    const auto pick = [&](const auto &given, const auto &held) {
        using T = std::decay_t<decltype(given)>;
        if (given) return given;
        return a.keepFilters ? held : T();
    };
    SearchState::Searching searching;
    // After a reset only the text passed in counts; the held words are not carried over.
    searching.search = reset ? Opt<QString>(text.value_or(QString())) : (a.keepFilters ? s.search : QString());
    searching.types = pick(a.types, s.types);
    searching.textCategories = pick(a.textCategories, s.textCategories);
    searching.from = pick(a.from, s.from);
    searching.to = pick(a.to, s.to);
    searching.sortBy = pick(a.sortBy, s.sortBy);
    // Unlike the filters, the held order survives `keepFilters` being false.
    searching.order = a.order ? a.order : (s.order ? s.order : Opt<SortOrder>(SortOrder::desc));
    const qint64 offset = reset ? 0 : s.offset;
    if (reset) m_pages.restart();
    ClipItemList listed = reset ? ClipItemList() : s.results;
    QCoro::Task<void> running = query(std::move(searching), offset, std::move(listed));
    co_await std::move(running);
}

QCoro::Task<void> SearchHolder::query(SearchState::Searching searching, qint64 offset, ClipItemList listed) {
    // The holder may be destroyed during the await, so this pointer is checked before any member
    // is used again.
    QPointer<SearchHolder> self(this);
    // Cleared before Searching is emitted, because from that moment removeItem() and updateItem()
    // add to them.
    m_removedMeanwhile.clear();
    m_changedMeanwhile.clear();
    ItemListQuery q;
    q.searchText = searching.search;
    q.types = listOf(searching.types);
    q.textCategories = listOf(searching.textCategories);
    q.from = searching.from;
    q.to = searching.to;
    q.sortKey = searching.sortBy;
    q.order = searching.order.value_or(SortOrder::desc);
    q.offset = offset;
    q.after = m_pages.after();
    emitState(searching);

    auto repository = m_repository;
    QCoro::Task<Result<PagedResult<ClipboardItem>>> asking = repository->getItems(std::move(q));
    const Result<PagedResult<ClipboardItem>> page = co_await std::move(asking);
    if (!self) co_return;
    if (page.isFailure()) {
        // Error is given no list, so the pages gathered so far are dropped and the next search
        // needs a text.
        emitState(SearchState::Error{.failure = page.failure()});
        co_return;
    }
    SearchState::Results results{.search = searching.search,
                                 .textCategories = searching.textCategories,
                                 .types = searching.types,
                                 .sortBy = searching.sortBy,
                                 .order = searching.order,
                                 .from = searching.from,
                                 .to = searching.to};
    results.results = std::move(listed);
    m_pages.appendPage(results.results, page.value().items);
    results.hasMore = page.value().hasMore;
    results.isLoading = false;
    // Advances by the number of items answered: offset 40 and a page of 20 give 60.
    results.offset = offset + page.value().items.size();
    emitResults(std::move(results));
}

void SearchHolder::emitResults(SearchState::Results results) {
    // An id lowers the offset only if it was listed: at offset 60, two deletions with one of them
    // listed leave 59.
    for (qint64 id : std::as_const(m_removedMeanwhile))
        if (ClipItemPages::removeById(results.results, id)) results.offset -= 1;
    for (const ClipboardItem &item : std::as_const(m_changedMeanwhile))
        ClipItemPages::replaceById(results.results, item);
    m_removedMeanwhile.clear();
    m_changedMeanwhile.clear();
    emitState(std::move(results));
}

void SearchHolder::removeItem(const ClipboardItem &item) {
    if (state().is<SearchState::Searching>()) {
        // A deletion outranks a save: it drops the parked one, and updateItem() ignores later
        // ones, so no id is in both collections.
        m_removedMeanwhile.insert(item.id);
        m_changedMeanwhile.remove(item.id);
        return;
    }
    const SearchState::Results *shown = state().as<SearchState::Results>();
    if (!shown) return;
    SearchState::Results next = *shown;
    if (ClipItemPages::removeById(next.results, item.id)) next.offset -= 1;
    next.isLoading = false;
    emitState(std::move(next));
}

void SearchHolder::updateItem(const ClipboardItem &item) {
    if (state().is<SearchState::Searching>()) {
        if (!m_removedMeanwhile.contains(item.id)) m_changedMeanwhile.insert(item.id, item);
        return;
    }
    const SearchState::Results *shown = state().as<SearchState::Results>();
    if (!shown) return;
    SearchState::Results next = *shown;
    if (!ClipItemPages::replaceById(next.results, item)) return;
    next.isLoading = false;
    emitState(std::move(next));
}

} // namespace quillet
