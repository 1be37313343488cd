// The search tab over a real database: the bar, the filter button, the results and their
// listeners, with the real persistence holder. The states between a search and its answer are
// looked at through a repository whose answers the test gives by hand.

#include "ui/browser/search/SearchPage.h"
#include "../frame/FrameTestSupport.h"
#include "AnsweredByHand.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/FakeClipboardPort.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/list/ClipGridSkeleton.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/browser/list/LoadMoreButton.h"
#include "ui/browser/search/ClipSearchBar.h"
#include "ui/browser/search/SearchFilterButton.h"
#include "ui/browser/search/SearchHolder.h"
#include "ui/browser/search/SearchListeners.h"
#include "ui/browser/search/SearchResultsView.h"
#include "ui/common/AppEventBus.h"
#include "ui/common/EmptyPlaceholder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// An item without text shows up as "?", so it still counts in a comparison of lists instead of
// dropping out of it.
QStringList texts(const ClipItemList &list) {
    QStringList out;
    for (const ClipboardItem &item : list) out << item.text.value_or("?");
    return out;
}

// The repository, the configuration and the persistence holder are real and work on the base
// fixture's database; the clipboard is a fake, and the cloud side is left out by passing null.
// Tests call store() before showPage(), because the page makes its first search by itself and
// showPage() waits for that answer.
class SearchPageTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        // The environment belongs to the whole process, so TearDown takes the variable away again
        // and tests that run later do not inherit this test's directory.
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        repository = std::make_shared<OfflineClipboardRepository>(items);
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        // The configuration is loaded to the end before the persistence holder and the page are
        // given it.
        run(config->loadConfig());
        auto monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>());
        offline = std::make_shared<OfflinePersistanceHolder>(nullptr, repository, monitor, config, "device-1");
        search = std::make_shared<SearchHolder>(repository, std::make_shared<EventHook>());
    }
    void TearDown() override { qunsetenv("QUILLET_DATA_DIR"); }

    // Null in any state but Results, so tests wait for answered() before they follow the pointer.
    // It is read anew each time because a search replaces the state.
    const SearchState::Results *results() const { return search->state().as<SearchState::Results>(); }
    // Says that some answer is there, not which one. Tests that start a search from the bar
    // therefore also compare results()->search with the words they sent.
    bool answered() const { return results() != nullptr; }

    // The page in a shown window of `width`.
    SearchPage *showPage(int width = 1000) {
        // The page gets the same search holder the fixture keeps, so results() shows the state the
        // page itself works from.
        page = std::make_unique<SearchPage>(SearchPage::Services{search, offline, auth.holder, config, nullptr});
        page->resize(width, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // A widget reports hasFocus() only while its window is the active one, and several tests
        // check the focus.
        page->activateWindow();
        // EXPECT is used here since ASSERT needs a function that returns void; a timeout is
        // reported, but the test goes on with the page.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered(); }, 10000));
        return page.get();
    }

    // Members are destroyed in reverse order, so the page, declared last, goes before the holders
    // it was given. Keep it last.
    std::shared_ptr<OfflineClipboardRepository> repository;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<SearchHolder> search;
    frametest::OfflineAuth auth;
    std::unique_ptr<SearchPage> page;
};

TEST_F(SearchPageTest, TheBarListsEverythingFirstAndEnterSearchesItsWords) {
    // The three texts tell the matching rules apart: "beta ALPHA" finds "alpha beta", whatever the
    // order and case of the words, while "Alpha" lacks one word and "beta gamma" lacks the other.
    store({ClipboardItem::fromText("alpha beta"), ClipboardItem::fromText("Alpha"),
           ClipboardItem::fromText("beta gamma")});
    showPage();
    EXPECT_EQ(results()->search, QString()) << "made with the empty text";
    EXPECT_EQ(results()->results.size(), 3);
    ClipSearchBar *bar = page->searchBar();
    EXPECT_EQ(bar->field()->placeholderText(), "Search in clipboard");
    EXPECT_EQ(bar->shortcutHint()->text(), "ctrl + F");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->field()->hasFocus(); }, 10000))
        << "the field has the focus when first shown";

    QTest::keyClicks(bar->field(), "beta ALPHA");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // An ASSERT, because the next line follows the results() pointer, which is null if no answer
    // came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered() && results()->search == "beta ALPHA"; }, 10000));
    EXPECT_EQ(texts(results()->results), QStringList{"alpha beta"});
    // The state and the grid's model are separate, so the model is given its own time to come down
    // from three items to one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->results()->grid()->clipModel()->itemCount() == 1; }, 10000));
}

TEST_F(SearchPageTest, CtrlFsEventFocusesTheFieldAndAPressOutsideMovesTheFocusToTheResults) {
    store({ClipboardItem::fromText("one"), ClipboardItem::fromText("two")});
    showPage();
    ClipSearchBar *bar = page->searchBar();
    ClipboardListView *grid = page->results()->grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->field()->hasFocus(); }, 10000));

    // A press on the header beside the field: the filter button is passed by.
    QTest::mouseClick(bar->shortcutHint(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 10000));
    EXPECT_FALSE(bar->filterButton()->hasFocus());

    // The event bus delivers from the event loop, after fireAppEvent() has returned, which is why
    // the focus is waited for. The press above moved the focus to the grid, so the field has to
    // win it back.
    fireAppEvent(searchFocusEvent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->field()->hasFocus(); }, 10000)) << "SEARCH_FOCUS";
}

// The button shows the filter of the state; only a date range, types or categories fill it.
TEST_F(SearchPageTest, TheFilterButtonIsHighlightedByNarrowingFiltersOnly) {
    store({ClipboardItem::fromText("one"), ClipboardItem::fromUrl("https://example.org")});
    showPage();
    SearchFilterButton *button = page->searchBar()->filterButton();
    EXPECT_EQ(button->toolTip(), "Apply Filter");
    EXPECT_FALSE(button->isHighlighted());
    // One filter to apply, whether the button should then be highlighted, and how many of the two
    // stored items should be listed.
    struct Step {
        const char *name;
        SearchFilter applied;
        bool highlighted;
        qsizetype listed;
    };
    // The steps run in this order on one page, so each also checks that the filter before it is
    // gone. "from" is highlighted although it still lists both items, made long after 2020: what
    // counts is that a narrowing filter is set, not that it removed anything. The empty filter at
    // the end has to take the highlight away.
    const Step steps[] = {
        {"order only", {.order = SortOrder::asc}, false, 2},
        {"sort key only", {.sortBy = ClipboardSortKey::copyCount}, false, 2},
        {"types", {.types = ValueSet<ClipItemType>{ClipItemType::url}}, true, 1},
        {"from", {.from = DateTime::fromFields(2020, 1, 1)}, true, 2},
        {"nothing again", {}, false, 2},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        button->applyFilter(step.applied);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered(); }, 10000));
        // In the "from" step the expected types are empty although the step before set url: a new
        // filter replaces the old one and is not merged into it.
        EXPECT_EQ(button->filter().types, step.applied.types) << "absent filters are cleared";
        EXPECT_EQ(button->isHighlighted(), step.highlighted);
        EXPECT_EQ(results()->results.size(), step.listed);
    }
    // A search that keeps the filter does not change the button.
    const int rebuilds = button->rebuilds();
    // The words are sent by calling searchFromBar() directly, without a key press; the Return key
    // has its own test above.
    page->searchBar()->field()->setText("one");
    page->searchBar()->searchFromBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered() && results()->search == "one"; }, 10000));
    // The count was taken after the last filter step, so an equal number means that the answer for
    // "one" did not make the button rebuild.
    EXPECT_EQ(button->rebuilds(), rebuilds);
}

TEST_F(SearchPageTest, FoundCardsAreDraggedOutWhileDragAndDropIsOn) {
    store({ClipboardItem::fromText("found")});
    // Switched on before the page is made, then off while it is shown, so both the starting value
    // and a later change are covered.
    run(config->setEnableDragNDrop(true));
    showPage();
    auto *drag = page->findChild<DraggableClip *>();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->isEnabled());
    // Index 0 is the single stored card, and the drag has to carry that item alone.
    const QList<ClipboardItem> dragged = drag->dragItemsFrom(0);
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_EQ(dragged[0].text, "found");
    run(config->setEnableDragNDrop(false));
    // Checked without a wait: the change has to have reached the page by the time the setting's
    // task is done.
    EXPECT_FALSE(drag->isEnabled());
}

TEST_F(SearchPageTest, LoadMoreReadsTheNextPage) {
    QList<ClipboardItem> many;
    // Sixty items are more than one page of 50: the first answer lists 50 and offers the button,
    // and the second brings the other 10.
    for (int i = 0; i < 60; ++i) many << ClipboardItem::fromText(QStringLiteral("note %1").arg(i));
    store(many);
    showPage(1000);
    ClipboardListView *grid = page->results()->grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->clipModel()->itemCount() == 50; }, 10000));
    // The button is waited for apart from the count, since the click below needs a widget that
    // exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->loadMoreButton(); }, 10000));
    QTest::mouseClick(grid->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered() && results()->results.size() == 60; }, 10000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid->clipModel()->itemCount() == 60 && !grid->loadMoreButton(); }, 10000));
}

TEST_F(SearchPageTest, NoResultsAreSaid) {
    store({ClipboardItem::fromText("one")});
    showPage();
    page->searchBar()->field()->setText("nowhere");
    page->searchBar()->searchFromBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered() && results()->search == "nowhere"; }, 10000));
    ClipboardListView *grid = page->results()->grid();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->emptyPlaceholder()->isVisible(); }, 10000));
    EXPECT_EQ(grid->emptyPlaceholder()->messageLabel()->text(), "No Results were found");
}

// Deletions and saves reported by the persistence holder reach the shown results.
TEST_F(SearchPageTest, ListenersKeepTheResultsCurrent) {
    // store() returns the items in the order given, while the search lists the newest first:
    // stored[0] is "one", at the end of the results, and stored[2] is "three", at the front.
    const QList<ClipboardItem> stored =
        store({ClipboardItem::fromText("one"), ClipboardItem::fromText("two"), ClipboardItem::fromText("three")});
    // Only the persistence holder is passed as a source; the cloud states further down are handed
    // to onCloudState() by the test itself.
    SearchListeners listeners(search, {offline, nullptr, nullptr});
    run(search->search(QString()));
    ASSERT_TRUE(answered());
    ASSERT_EQ(texts(results()->results), (QStringList{"three", "two", "one"}));
    ASSERT_EQ(results()->offset, 3);

    run(offline->deleteIfNeverSynced(stored[1]));
    EXPECT_EQ(texts(results()->results), (QStringList{"three", "one"})) << "a deleted item leaves";
    // The offset is where the next page starts. With three rows read and one deleted, the row that
    // was at 3 is now at 2, and a start at 3 would skip it.
    EXPECT_EQ(results()->offset, 2) << "a deletion lowers the offset";

    run(offline->saveItem(ClipboardItem::fromText("captured")));
    EXPECT_EQ(texts(results()->results), (QStringList{"three", "one"})) << "a save outside the results adds nothing";

    // A copy of the stored item with another text, so the save concerns a row that is already
    // listed and not a new one.
    ClipboardItem renamed = stored[0];
    renamed.text = QStringLiteral("one, edited");
    run(offline->saveItem(renamed, false, QStringList{"text"}));
    EXPECT_EQ(texts(results()->results), (QStringList{"three", "one, edited"})) << "a save replaces in place";

    // Each of the next three states carries the same card, the first in the list, under a
    // different title. A title left over from the step before would therefore fail the check.
    ClipboardItem uploading = stored[2];
    uploading.title = QStringLiteral("uploading");
    listeners.onCloudState(CloudPersistanceState::UploadingFile{.item = uploading});
    EXPECT_EQ(results()->results.first().title, "uploading");
    ClipboardItem downloading = stored[2];
    downloading.title = QStringLiteral("downloading");
    listeners.onCloudState(CloudPersistanceState::DownloadingFile{.item = downloading});
    EXPECT_EQ(results()->results.first().title, "downloading");
    ClipboardItem failed = stored[2];
    failed.title = QStringLiteral("failed");
    listeners.onCloudState(
        CloudPersistanceState::Error{.failure = Failure(QStringLiteral("drive gone")), .item = failed});
    EXPECT_EQ(results()->results.first().title, "failed") << "a failed transfer's card is brought up to date";
    // The deleted card is in the results, and yet both rows have to stay: this state is not one
    // the listeners act on.
    listeners.onCloudState(CloudPersistanceState::DeletedItem{.item = stored[2]});
    EXPECT_EQ(results()->results.size(), 2) << "other cloud states leave the results alone";
}

// The results view before, during and after answers, over answers given by hand.
class SearchResultsViewTest : public ::testing::Test {
protected:
    // The search and the persistence holder share one repository, so requests from either would
    // land in the same queue. The view is shown at once because isVisible() is false for children
    // of a hidden window.
    SearchResultsViewTest()
        : repository(std::make_shared<AnsweredByHand>()),
          search(std::make_shared<SearchHolder>(repository, std::make_shared<EventHook>())),
          offline(std::make_shared<OfflinePersistanceHolder>(
              nullptr, repository, std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>()),
              nullptr, "device-1")),
          view(search, {offline, nullptr, nullptr}) {
        view.resize(800, 600);
        view.show();
    }
    // Answers the oldest open request, with a page or a Failure. A search has to be started first,
    // or the queue is empty and the assertion fails.
    void answer(Page p) {
        ASSERT_FALSE(repository->asked.empty());
        // Taken out before pop_front() removes the entry that holds it.
        auto promise = repository->asked.front().answer;
        repository->asked.pop_front();
        promise->addResult(std::move(p));
        promise->finish();
        // The search resumes through the event loop. Waiting for the end of Searching covers both
        // outcomes, Results and Error.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !search->state().is<SearchState::Searching>(); }, 10000));
    }
    // Ids are set by hand as no store gives them out: numbered(100, 2) makes items 100 and 101.
    static QList<ClipboardItem> numbered(qint64 first, qint64 count) {
        QList<ClipboardItem> list;
        for (qint64 id = first; id < first + count; ++id) {
            ClipboardItem item = ClipboardItem::fromText(QStringLiteral("item %1").arg(id));
            item.id = id;
            list << item;
        }
        return list;
    }

    // The constructor builds these in the order of declaration, and each one uses those above it,
    // so the order must stay.
    std::shared_ptr<AnsweredByHand> repository;
    std::shared_ptr<SearchHolder> search;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    SearchResultsView view;
    // Holds the searches under way. They cannot be passed to run(), which would wait for an answer
    // that the test gives only afterwards.
    std::vector<QCoro::Task<void>> running;
};

TEST_F(SearchResultsViewTest, SkeletonUntilTheFirstAnswerThenThePreviousGridStaysWhileSearching) {
    ClipboardListView *grid = view.grid();
    running.push_back(search->search(QString()));
    EXPECT_TRUE(grid->skeleton()->isVisible()) << "before the first answer";
    // Rebuilds are compared with this number, so those made while the view was set up do not
    // matter.
    const int atFirst = view.rebuilds();
    answer(page(numbered(1, 50), true));
    EXPECT_FALSE(grid->skeleton()->isVisible());
    EXPECT_EQ(grid->clipModel()->itemCount(), 50);
    EXPECT_EQ(view.rebuilds(), atFirst + 1);

    running.push_back(search->search(QStringLiteral("other")));
    ASSERT_TRUE(search->state().is<SearchState::Searching>());
    EXPECT_EQ(view.rebuilds(), atFirst + 1) << "not rebuilt on searching";
    EXPECT_EQ(grid->clipModel()->itemCount(), 50) << "the previous grid stays in view";
    EXPECT_FALSE(grid->skeleton()->isVisible());
    answer(page(numbered(100, 2), false));
    // Another text starts a new list: the 2 items replace the 50 and are not added to them.
    EXPECT_EQ(grid->clipModel()->itemCount(), 2);
    EXPECT_FALSE(grid->loadMoreButton());
}

TEST_F(SearchResultsViewTest, CellsAreAtMost250Wide) {
    ClipboardListView *grid = view.grid();
    running.push_back(search->search(QString()));
    answer(page(numbered(1, 10), false));
    // Three cells of 250 fit in a row where the home grid's, at most 240, need four.
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid->verticalScrollBar());
    // Three cells of 250 and the two gaps between them; the resize below adds the insets, one more
    // gap and the scroll bar.
    const int threeCells = 250 * 3 + ClipGridGeometry::kCellGap * 2;
    view.resize(threeCells + ClipGridGeometry::kInset * 2 + ClipGridGeometry::kCellGap + bar, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->gridGeometry().columns == 3; }, 10000));
    EXPECT_EQ(grid->gridGeometry().cellSide, 250);
    // From narrow to wide, the number of columns has to grow with the view, or the cells would
    // pass the limit.
    for (int width : {400, 700, 1300, 1900}) {
        view.resize(width, 600);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->width() == width; }, 10000));
        EXPECT_LE(grid->gridGeometry().cellSide, SearchResultsView::kMaxCellWidth) << width;
        EXPECT_GT(grid->gridGeometry().cellSide, 0) << width;
    }
}

TEST_F(SearchResultsViewTest, AFailingNextPageShowsTheFailureInPlaceOfTheGrid) {
    ClipboardListView *grid = view.grid();
    running.push_back(search->search(QString()));
    answer(page(numbered(1, 50), true));
    // A search without a text asks for the next page of the current one.
    running.push_back(search->search(std::nullopt));
    answer(Failure(QStringLiteral("The history could not be read")));
    ASSERT_TRUE(search->state().is<SearchState::Error>());
    // The 50 cards of the first page go as well, although only the second page failed.
    EXPECT_EQ(grid->clipModel()->itemCount(), 0);
    EXPECT_TRUE(grid->messageLabel()->isVisible());
    EXPECT_EQ(grid->messageLabel()->text(), "The history could not be read");
    // Plain text keeps QLabel from reading markup in a failure's message.
    EXPECT_EQ(grid->messageLabel()->textFormat(), Qt::PlainText);
    // An empty grid after a failure must not claim that nothing was found.
    EXPECT_FALSE(grid->emptyPlaceholder()->isVisible());
}

} // namespace
