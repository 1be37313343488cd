// The search holder over a repository whose answers each test gives by hand, so every state
// between a call and its answer can be looked at.

#include "ui/browser/search/SearchHolder.h"

#include "AnsweredByHand.h"
#include "store/EventHook.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QPromise>

#include <deque>
#include <memory>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The text follows from the id, so itemNumber(7) reads "item 7"; the id is set afterwards because
// fromText is given the text alone. Tests recognise items by id.
ClipboardItem itemNumber(qint64 id) {
    ClipboardItem item = ClipboardItem::fromText(QStringLiteral("item %1").arg(id));
    item.id = id;
    return item;
}

// Items with ids first, first + 1, ...
QList<ClipboardItem> items(qint64 first, qint64 count) {
    QList<ClipboardItem> list;
    // The range is half open: items(51, 50) gives ids 51 to 100, and a count of 0 gives an empty
    // list.
    for (qint64 id = first; id < first + count; ++id) list << itemNumber(id);
    return list;
}

const DateTime kFrom = DateTime::fromMicrosecondsSinceEpoch(1700000000000000);
const DateTime kTo = DateTime::fromMicrosecondsSinceEpoch(1710000000000000);

// A test drives the holder in two steps: call starts a search, whose query then waits in
// repository->asked, and answer fulfils that query and pumps events until the holder emits a
// state. Between the two, a test can look at the waiting query and the state side by side.
class SearchHolderTest : public ::testing::Test {
protected:
    SearchHolderTest() : repository(std::make_shared<AnsweredByHand>()) { freshHolder(); }
    // Runs while all members still exist, so the open searches can end on a living holder and
    // repository.
    ~SearchHolderTest() override { finishOpenSearches(); }

    // Queries a test left open get an empty page, and every search started runs to its end,
    // so none is left suspended when its holder goes.
    void finishOpenSearches() {
        while (!repository->asked.empty()) {
            // Copied out first, because pop_front destroys the entry that holds it.
            auto promise = repository->asked.front().answer;
            repository->asked.pop_front();
            promise->addResult(page({}, false));
            promise->finish();
        }
        // Comes after the loop above, since a search whose query is still open could not run to
        // its end. Calls that asked nothing have their tasks here too.
        for (QCoro::Task<void> &task : running) awaitTask(std::move(task));
        running.clear();
    }

    // A new holder in its first state, listened to.
    void freshHolder() {
        // The open searches belong to the old holder, so they must end before it is replaced
        // below.
        finishOpenSearches();
        // Let go before the assignment below destroys the holder it came from.
        subscription = {};
        holder = std::make_unique<SearchHolder>(repository, std::make_shared<EventHook>());
        // Only the new state of each change is kept. The list is not emptied for a new holder, so
        // tests compare sizes before and after instead of relying on a total.
        subscription = holder->listen([this](const SearchState &, const SearchState &now) { emitted << now; });
    }

    // Starts a search; it stays running until its query is answered.
    void call(Opt<QString> text, SearchArguments a = {}) { running.push_back(holder->search(std::move(text), a)); }
    // Answers the oldest open query and waits until the holder has taken the answer.
    void answer(Page p) {
        ASSERT_FALSE(repository->asked.empty()) << "no query is waiting";
        auto promise = repository->asked.front().answer;
        repository->asked.pop_front();
        // Taken before the promise is fulfilled, so a state emitted straight away still counts as
        // new.
        const qsizetype before = emitted.size();
        promise->addResult(std::move(p));
        promise->finish();
        // The search resumes through the event loop, so the wait has to process events rather than
        // sleep. It ends at the first new state, or after 10000 ms so that a lost answer fails the
        // test instead of hanging it.
        QDeadlineTimer limit(10000);
        while (emitted.size() == before && !limit.hasExpired()) QCoreApplication::processEvents();
        ASSERT_GT(emitted.size(), before) << "the answer changed no state";
    }
    const SearchState &now() const { return holder->state(); }
    // Valid only while the state is Results, as the pointer is dereferenced without a check;
    // listed asserts this for its callers.
    const SearchState::Results &results() const { return *now().as<SearchState::Results>(); }
    // Reads the newest open query, while answer takes the oldest; with one query open they are the
    // same. It needs an open query, so call it before answer.
    const ItemListQuery &lastQuery() const { return repository->asked.back().query; }

    // A first listing of `text` with one page of `count` items from id 1.
    void listed(const QString &text, qint64 count, bool hasMore, SearchArguments a = {}) {
        call(text, a);
        answer(page(items(1, count), hasMore));
        ASSERT_TRUE(now().is<SearchState::Results>());
    }

    std::shared_ptr<AnsweredByHand> repository;
    std::unique_ptr<SearchHolder> holder;
    std::vector<QCoro::Task<void>> running;
    // Declared before subscription and therefore destroyed after it, so the listener never
    // outlives the list it writes to.
    QList<SearchState> emitted;
    Subscription subscription;
};

TEST_F(SearchHolderTest, WithoutATextNothingStartsFromInitialOrError) {
    call(std::nullopt);
    EXPECT_TRUE(repository->asked.empty());
    EXPECT_TRUE(now().is<SearchState::Initial>());

    call(QStringLiteral("x"));
    // A Page can be made from a Failure as well as from items, so the same helper plays a failing
    // read.
    answer(Failure(QStringLiteral("disk on fire")));
    ASSERT_TRUE(now().is<SearchState::Error>());
    EXPECT_EQ(now().as<SearchState::Error>()->failure.message(), "disk on fire");
    call(std::nullopt);
    EXPECT_TRUE(repository->asked.empty());
    EXPECT_TRUE(now().is<SearchState::Error>());

    // The next call with a text starts over at the first page.
    call(QStringLiteral("y"));
    ASSERT_EQ(repository->asked.size(), 1u);
    EXPECT_EQ(lastQuery().offset, 0);
}

TEST_F(SearchHolderTest, AFirstSearchKeepsItsFiltersAsPassedAndAsksDescWhenNoOrderIsGiven) {
    SearchArguments a{.from = kFrom, .types = ValueSet<ClipItemType>{ClipItemType::url}, .reset = true};
    call(QStringLiteral("word"), a);
    ASSERT_TRUE(now().is<SearchState::Searching>());
    // Refers to the holder's current state, so everything is read from it before answer moves the
    // holder on.
    const SearchState::Searching &s = *now().as<SearchState::Searching>();
    EXPECT_EQ(s.search, "word");
    EXPECT_EQ(s.from, kFrom);
    EXPECT_EQ(s.to, std::nullopt);
    EXPECT_EQ(s.types, (ValueSet<ClipItemType>{ClipItemType::url}));
    EXPECT_EQ(s.order, std::nullopt) << "the state holds no order";
    EXPECT_EQ(lastQuery().order, SortOrder::desc);
    EXPECT_EQ(lastQuery().searchText, "word");
    EXPECT_EQ(lastQuery().offset, 0);
    EXPECT_EQ(lastQuery().types, (QList<ClipItemType>{ClipItemType::url}));

    answer(page(items(1, 50), true));
    EXPECT_EQ(results().search, "word");
    EXPECT_EQ(results().from, kFrom);
    EXPECT_EQ(results().order, std::nullopt);
    // The offset counts the items taken so far, 0 + 50, and is where the next page would start.
    EXPECT_EQ(results().offset, 50);
    EXPECT_TRUE(results().hasMore);
    EXPECT_FALSE(results().isLoading);
}

TEST_F(SearchHolderTest, ACallWhileAQueryRunsIsDropped) {
    call(QStringLiteral("a"));
    call(QStringLiteral("b"));
    call(std::nullopt);
    EXPECT_EQ(repository->asked.size(), 1u);
    answer(page(items(1, 3), false));
    EXPECT_EQ(results().search, "a");
    // Still empty after the answer: the calls made meanwhile were not put off until later either.
    EXPECT_TRUE(repository->asked.empty());
}

// From results: how the text, the filters, the order and the offset of the next query are
// resolved, one case per branch.
TEST_F(SearchHolderTest, TheNextQueryFromResults) {
    // Every filter is set, and the order is asc, so a kept order can be told from the desc used
    // when none is given.
    const SearchArguments shownFilters{.from = kFrom,
                                       .to = kTo,
                                       .types = ValueSet<ClipItemType>{ClipItemType::text},
                                       .textCategories = ValueSet<TextCategory>{TextCategory::email},
                                       .sortBy = ClipboardSortKey::copyCount,
                                       .order = SortOrder::asc};
    struct Case {
        const char *name;
        bool hasMore;
        SearchArguments shown;
        Opt<QString> text;
        SearchArguments next;
        // When false, the expected search, order and offset below are not looked at.
        bool queries;
        QString search;
        bool keptFilters; // else every filter absent but the given ones
        Opt<SortOrder> order;
        // 50 continues after the 50 items listed first; 0 starts over.
        qint64 offset;
    } cases[] = {
        {"same text with more pages: next page",
         true,
         shownFilters,
         QStringLiteral("w"),
         {},
         true,
         "w",
         true,
         SortOrder::asc,
         50},
        {"same text without more: nothing", false, shownFilters, QStringLiteral("w"), {}, false, {}, true, {}, 0},
        {"no text without more: nothing", false, shownFilters, std::nullopt, {}, false, {}, true, {}, 0},
        {"no text with more: next page with the filters",
         true,
         shownFilters,
         std::nullopt,
         {},
         true,
         "w",
         true,
         SortOrder::asc,
         50},
        {"changed text: over from 0 with the filters",
         false,
         shownFilters,
         QStringLiteral("v"),
         {},
         true,
         "v",
         true,
         SortOrder::asc,
         0},
        {"reset without text: the empty text",
         false,
         shownFilters,
         std::nullopt,
         {.reset = true},
         true,
         "",
         true,
         SortOrder::asc,
         0},
        {"reset without keeping filters clears them, order stays",
         false,
         shownFilters,
         QStringLiteral("w"),
         {.reset = true, .keepFilters = false},
         true,
         "w",
         false,
         SortOrder::asc,
         0},
        {"next page without keeping filters: empty text, no filters",
         true,
         shownFilters,
         std::nullopt,
         {.keepFilters = false},
         true,
         "",
         false,
         SortOrder::asc,
         50},
        {"no order anywhere: desc", true, {}, std::nullopt, {}, true, "w", true, SortOrder::desc, 50},
        {"a given order wins",
         true,
         shownFilters,
         std::nullopt,
         {.order = SortOrder::desc},
         true,
         "w",
         true,
         SortOrder::desc,
         50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own first listing, and an emptied queue so that the count of queries
        // below is this case's alone.
        freshHolder();
        listed(QStringLiteral("w"), 50, c.hasMore, c.shown);
        call(c.text, c.next);
        if (!c.queries) {
            EXPECT_TRUE(repository->asked.empty());
            EXPECT_TRUE(now().is<SearchState::Results>());
            continue;
        }
        ASSERT_EQ(repository->asked.size(), 1u);
        // The query and, below, the state are copied, because answer removes the one and replaces
        // the other while s is still compared afterwards.
        const ItemListQuery q = lastQuery();
        ASSERT_TRUE(now().is<SearchState::Searching>());
        const SearchState::Searching s = *now().as<SearchState::Searching>();
        EXPECT_EQ(q.searchText, c.search);
        EXPECT_EQ(s.search, c.search);
        EXPECT_EQ(q.offset, c.offset);
        EXPECT_EQ(s.order, c.order);
        EXPECT_EQ(q.order, c.order.value_or(SortOrder::desc));
        // from stands for all the filters, since a case shows either all of them or none. In "no
        // order anywhere" filters are kept, but there were none, so none are expected.
        const bool filtered = c.keptFilters && c.shown.from;
        EXPECT_EQ(s.from, filtered ? Opt<DateTime>(kFrom) : std::nullopt);
        EXPECT_EQ(s.to, filtered ? Opt<DateTime>(kTo) : std::nullopt);
        EXPECT_EQ(q.from, s.from);
        EXPECT_EQ(s.types.has_value(), filtered);
        EXPECT_EQ(q.types.has_value(), filtered);
        EXPECT_EQ(s.textCategories.has_value(), filtered);
        EXPECT_EQ(s.sortBy, filtered ? Opt<ClipboardSortKey>(ClipboardSortKey::copyCount) : std::nullopt);
        EXPECT_EQ(q.sortKey, s.sortBy);

        // Ids 100 to 106 do not overlap the listed 1 to 50. A next page gives 50 + 7 = 57 items, a
        // new start 0 + 7 = 7, and the last id is 106 both times.
        answer(page(items(100, 7), false));
        EXPECT_EQ(results().search, c.search);
        EXPECT_EQ(results().from, s.from);
        EXPECT_EQ(results().order, c.order);
        EXPECT_EQ(results().results.size(), c.offset + 7) << "a next page is appended, a new start replaces";
        EXPECT_EQ(results().results.last().id, 106);
        EXPECT_EQ(results().offset, c.offset + 7);
        EXPECT_FALSE(results().hasMore);
    }
}

TEST_F(SearchHolderTest, ANewFilterGivenAtResetReplacesTheShownOne) {
    listed(QStringLiteral("w"), 5, false, {.types = ValueSet<ClipItemType>{ClipItemType::text}});
    // The text is unchanged and there are no more pages, so without reset this call would ask
    // nothing.
    call(QStringLiteral("w"), {.to = kTo, .reset = true, .keepFilters = false});
    const SearchState::Searching &s = *now().as<SearchState::Searching>();
    EXPECT_EQ(s.to, kTo);
    EXPECT_EQ(s.types, std::nullopt);
}

TEST_F(SearchHolderTest, AFailingNextPageIsAnError) {
    listed(QStringLiteral("w"), 50, true);
    call(std::nullopt);
    // A failure on a later page ends in Error just as on a first search; the holder does not fall
    // back to the listing.
    answer(Failure(QStringLiteral("read failed")));
    ASSERT_TRUE(now().is<SearchState::Error>());
    EXPECT_EQ(now().as<SearchState::Error>()->failure.message(), "read failed");
}

TEST_F(SearchHolderTest, RemovingAndUpdatingListedItems) {
    listed(QStringLiteral("w"), 50, true);
    holder->removeItem(itemNumber(7));
    EXPECT_EQ(results().results.size(), 49);
    // With one item gone, the one that stood at position 50 moves to 49; asking from 50 would skip
    // it.
    EXPECT_EQ(results().offset, 49) << "the next page starts one earlier";
    EXPECT_EQ(results().results.indexOfId(7), -1);

    holder->removeItem(itemNumber(999));
    EXPECT_EQ(results().offset, 49) << "an item not listed changes nothing";

    ClipboardItem edited = itemNumber(3);
    edited.text = QStringLiteral("edited");
    holder->updateItem(edited);
    // Id 3 is still at index 2, because the removed id 7 stood after it.
    EXPECT_EQ(results().results.at(2).text, "edited") << "replaced in place";

    // Counting emitted states also catches a needless change that leaves the list looking the
    // same.
    const qsizetype states = emitted.size();
    holder->updateItem(itemNumber(999));
    EXPECT_EQ(emitted.size(), states) << "a saved item that is not listed is not added";
    EXPECT_EQ(results().results.indexOfId(999), -1);

    call(std::nullopt);
    EXPECT_EQ(lastQuery().offset, 49);
}

TEST_F(SearchHolderTest, ChangesOutsideResultsAreIgnored) {
    holder->removeItem(itemNumber(1));
    holder->updateItem(itemNumber(1));
    EXPECT_TRUE(now().is<SearchState::Initial>());
    // The holder is still fresh here, so an empty list proves that neither call emitted a state.
    EXPECT_TRUE(emitted.isEmpty());
}

// A deletion or save reported while a query runs reaches the answer, so a deleted item
// never comes back with it.
TEST_F(SearchHolderTest, ChangesWhileAQueryRunsReachItsAnswer) {
    listed(QStringLiteral("w"), 50, true);
    call(std::nullopt);
    ASSERT_TRUE(now().is<SearchState::Searching>());
    holder->removeItem(itemNumber(2));  // listed before
    holder->removeItem(itemNumber(51)); // in the page being read
    ClipboardItem edited = itemNumber(52);
    edited.text = QStringLiteral("edited");
    holder->updateItem(edited);
    EXPECT_TRUE(now().is<SearchState::Searching>());
    // The page still holds item 51 and the old text of item 52, like a read begun before the
    // changes. Of the 50 listed items 49 remain without id 2, and of this page 49 without id 51,
    // which makes 98 items and an offset of 98.
    answer(page(items(51, 50), true));
    EXPECT_EQ(results().results.indexOfId(2), -1);
    EXPECT_EQ(results().results.indexOfId(51), -1);
    EXPECT_EQ(results().results.at(results().results.indexOfId(52)).text, "edited");
    EXPECT_EQ(results().results.size(), 98);
    EXPECT_EQ(results().offset, 98);
}

} // namespace
