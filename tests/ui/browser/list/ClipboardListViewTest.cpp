// The home grid as a widget: its geometry at the compact limit, what it shows while loading
// and when empty, the "Load More" cell, clicks and keys, the focus scroll, and the media
// thumbnails decoded off the main thread.

#include "ui/browser/list/ClipboardListView.h"
#include "clipboard/blurhash/BlurHash.h"
#include "support/AwaitTask.h"
#include "ui/browser/list/CardImageCache.h"
#include "ui/browser/list/ClipCardDelegate.h"
#include "ui/browser/list/ClipGridSkeleton.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/LoadMoreButton.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/WarningCard.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quillet;
using quillet::testsupport::waitUntil;

namespace {

// Ids count up from firstId while the texts always start at "text 0". With the default, the card
// in row n has id n + 1, which the tests below rely on.
QList<ClipboardItem> textItems(int count, qint64 firstId = 1) {
    QList<ClipboardItem> items;
    for (int i = 0; i < count; ++i) {
        ClipboardItem item = ClipboardItem::fromText(QStringLiteral("text %1").arg(i));
        item.id = firstId + i;
        items.append(item);
    }
    return items;
}

// A view in a real, exposed window, because focus, mouse events, layout and painting are tested on
// it. The constructor uses EXPECT_TRUE since the ASSERT macros contain a return statement that a
// constructor does not accept.
struct ShownView {
    ClipboardListView view;
    explicit ShownView(int width = 800, int height = 600) {
        view.resize(width, height);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Forces the item layout now rather than at the next event, then delivers the events still
    // pending, so that rectangles read afterwards are current.
    void layOut() {
        view.doItemsLayout();
        QApplication::processEvents();
    }
};

// The expected values follow from the insets and the gap of 8. At 265 wide, 241 are left after two
// insets of 12, one more than a full cell, so a second column is needed and each side is (241 - 8)
// / 2, rounded down to 116. At 576 compact, 560 less two gaps gives three cells of 181.
TEST(ClipGridGeometry, FitsAsManyCellsOf240AsTheWidthAllows) {
    const struct {
        int width;
        bool compact;
        int columns;
        int side;
        int left;
    } cases[] = {
        {800, false, 4, 188, 12},                         // 776 left: 4 cells of 188 and 3 gaps
        {264, false, 1, 240, 12},                         // exactly one full cell
        {265, false, 2, 116, 12}, {576, true, 3, 181, 8}, // 560 left
        {500, true, 2, 238, 8},
    };
    for (const auto &c : cases) {
        const ClipGridGeometry grid = ClipGridGeometry::forWidth(c.width, c.compact);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_EQ(grid.cellSide, c.side) << c.width;
        EXPECT_EQ(grid.insets, QMargins(c.left, 12, c.left, 12)) << c.width;
        EXPECT_LE(grid.cellSide, ClipGridGeometry::kMaxCellWidth);
        // The index equal to the column count is the first cell of the second row, so its top is
        // the upper inset, one cell and one gap down: 12 + 188 + 8 = 208 at a width of 800.
        EXPECT_EQ(grid.cellRect(c.columns).topLeft(), QPoint(c.left, 12 + c.side + 8)) << "second row";
    }
}

TEST(ClipboardListView, CompactLayoutStartsAt576) {
    // The limit belongs to the compact layout: 576 is still compact and 577 is the first width
    // that is not.
    for (const int width : {576, 577}) {
        ShownView shown(width, 500);
        shown.view.showItems(textItems(8), false, false);
        shown.layOut();
        const bool compact = width == 576;
        EXPECT_EQ(shown.view.isCompactLayout(), compact) << width;
        EXPECT_EQ(shown.view.cardDelegate()->isCompact(), compact) << width;
        const int side = compact ? 8 : 12;
        EXPECT_EQ(shown.view.gridGeometry().insets, QMargins(side, 12, side, 12)) << width;

        // The cards sit where the grid says, relative to the view's area.
        const ClipGridGeometry &grid = shown.view.gridGeometry();
        // The first card, its right neighbour and the first card of the second row together cover
        // the origin, the horizontal step and the vertical step.
        for (int row : {0, 1, grid.columns}) {
            // cardRect is relative to the viewport and the grid's cells to the whole view, so the
            // viewport's offset has to be added before they can be compared.
            const QRect card = shown.view.cardRect(row).translated(shown.view.viewport()->geometry().topLeft());
            EXPECT_EQ(card, grid.cellRect(row)) << width << " row " << row;
        }
        // The delegate computes a layout without painting, from an option filled by hand with the
        // card's rectangle and palette.
        QStyleOptionViewItem option;
        option.rect = shown.view.cardRect(0);
        option.palette = shown.view.palette();
        const auto layout = shown.view.cardDelegate()->cardLayout(option, shown.view.model()->index(0, 0));
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->framed, !compact) << width;

        // Wider again: bigger cells in more columns, the cards laid out anew.
        shown.view.resize(1300, 500);
        shown.layOut();
        EXPECT_FALSE(shown.view.isCompactLayout());
        // At 1300 wide 1276 are left between the insets, while five cells of 240 with four gaps
        // take only 1232, so fewer than five columns would exceed the cell limit.
        EXPECT_GE(shown.view.gridGeometry().columns, 5);
        EXPECT_EQ(shown.view.cardRect(1).translated(shown.view.viewport()->geometry().topLeft()),
                  shown.view.gridGeometry().cellRect(1));
    }
}

TEST(ClipboardListView, ShowsTheSkeletonWhileLoadingAndTheEmptyTextAfter) {
    ShownView shown;
    // The two flags are "has more" and then "loading". Without items the second one decides
    // between the skeleton and the empty text.
    shown.view.showItems({}, true, true);
    EXPECT_TRUE(shown.view.skeleton()->isVisible());
    EXPECT_FALSE(shown.view.emptyPlaceholder()->isVisible());
    EXPECT_EQ(shown.view.skeleton()->cellRects().size(), 15);
    EXPECT_EQ(shown.view.skeleton()->cellRects().first().topLeft(), QPoint(12, 12));

    // Has-more stays true here on purpose: a further page on offer must not add a row to an empty
    // grid.
    shown.view.showItems({}, true, false);
    EXPECT_FALSE(shown.view.skeleton()->isVisible());
    ASSERT_TRUE(shown.view.emptyPlaceholder()->isVisible());
    EXPECT_EQ(shown.view.emptyPlaceholder()->messageLabel()->text(), "Your clipboard is empty");
    EXPECT_EQ(shown.view.model()->rowCount(), 0); // no "Load More" cell without cards

    shown.view.showItems(textItems(3), false, false);
    EXPECT_FALSE(shown.view.skeleton()->isVisible());
    EXPECT_FALSE(shown.view.emptyPlaceholder()->isVisible());
}

TEST(ClipboardListView, AFailureShowsItsMessageAboveTheCardsItCameWith) {
    // A null failure means the load succeeded and an empty notice means there is none. Both
    // sources share one warning card, so shown holds the combined text.
    struct Case {
        int items;
        const char *failure;
        const char *notice;
        const char *shown; // the warning's text; null: no warning
    };
    // The fourth case has both texts: the notice comes first, then the failure on its own line.
    // The third shows that a notice alone is enough to bring up the card, even with a successful
    // load.
    const Case cases[] = {
        {0, "Database statement failed: disk I/O error", "", "Database statement failed: disk I/O error"},
        {3, "Database statement failed: disk I/O error", "", "Database statement failed: disk I/O error"},
        {3, nullptr, "Nothing new is recorded.", "Nothing new is recorded."},
        {0, "Loading failed", "Nothing new is recorded.", "Nothing new is recorded.\nLoading failed"},
        {3, nullptr, "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, failure " << (c.failure ? c.failure : "none")
                                        << ", notice \"" << c.notice << '"');
        ShownView shown;
        shown.view.setNotice(QString::fromUtf8(c.notice));
        ClipboardState::Loaded state;
        state.items = textItems(c.items);
        state.hasMore = false;
        state.loading = false;
        // Set only when there is a message, since the mere presence of a failure is what separates
        // a failed load from an empty one.
        if (c.failure) state.failure = Failure(QString::fromUtf8(c.failure));
        shown.view.showState(state);
        shown.layOut();

        WarningCard *warning = shown.view.warningCard();
        EXPECT_EQ(warning->isVisible(), c.shown != nullptr);
        // A failed load is not reported as an empty history.
        EXPECT_EQ(shown.view.emptyPlaceholder()->isVisible(), c.items == 0 && !c.failure);
        EXPECT_EQ(shown.view.model()->rowCount(), c.items);
        // The remaining checks read the warning's text and position, which mean nothing in the
        // case without a warning.
        if (!c.shown) continue;
        EXPECT_EQ(warning->textLabel()->text(), QString::fromUtf8(c.shown));
        // A QLabel guesses its format by default, so a message containing markup characters could
        // be rendered as rich text. Plain text shows it literally.
        EXPECT_EQ(warning->textLabel()->textFormat(), Qt::PlainText);
        EXPECT_GT(warning->height(), 0);
        if (c.items > 0) {
            // The cards stay, below the warning.
            const QRect firstCard = shown.view.cardRect(0).translated(shown.view.viewport()->geometry().topLeft());
            EXPECT_GE(firstCard.top(), warning->geometry().bottom()) << warning->geometry().bottom();
        }
    }
}

TEST(ClipboardListView, LoadMoreCellFollowsTheLastCardOnlyWhileThereIsMore) {
    ShownView shown;
    QSignalSpy loadMore(&shown.view, &ClipboardListView::loadMoreRequested);
    shown.view.showItems(textItems(5), true, false);
    shown.layOut();
    // Five cards in rows 0 to 4 plus the "Load More" cell in row 5.
    ASSERT_EQ(shown.view.model()->rowCount(), 6);
    LoadMoreButton *button = shown.view.loadMoreButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Load More");
    // The button is a widget of its own placed exactly over the cell of the last row, so it must
    // follow that cell whenever the layout changes.
    EXPECT_EQ(button->geometry(), shown.view.cardRect(5));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(loadMore.count(), 1);

    // A further page: the button moves behind the new last card.
    shown.view.showItems(textItems(10), true, false);
    shown.layOut();
    // Asked for again instead of reusing the earlier pointer, because the view hands out a button
    // only while the cell exists and returns null afterwards.
    ASSERT_NE(shown.view.loadMoreButton(), nullptr);
    EXPECT_EQ(shown.view.loadMoreButton()->geometry(), shown.view.cardRect(10));

    // No layout pass follows here: the button has to be gone as soon as the list is shown without
    // a further page.
    shown.view.showItems(textItems(10), false, false);
    EXPECT_EQ(shown.view.model()->rowCount(), 10);
    EXPECT_EQ(shown.view.loadMoreButton(), nullptr);
}

TEST(ClipboardListView, ClickAndEnterActivateACardAndTheFirstCardTakesTheFocus) {
    ShownView shown;
    QSignalSpy activated(&shown.view, &ClipboardListView::cardActivated);
    shown.view.showItems(textItems(6), false, false);
    shown.layOut();
    // Nothing in the test sets the focus or the current index; showing the cards does both.
    EXPECT_TRUE(shown.view.hasFocus());
    EXPECT_EQ(shown.view.currentIndex().row(), 0);

    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, shown.view.cardRect(2).center());
    ASSERT_EQ(activated.count(), 1);
    // Row 2 holds id 3. takeFirst also empties the spy, so the count of 1 expected after the
    // Return key stands for that key press alone.
    EXPECT_EQ(activated.takeFirst().at(0).value<ClipboardItem>().id, 3);

    // The click made row 2 current, so the arrow key moves on from there to row 3 and Return
    // activates id 4.
    QTest::keyClick(&shown.view, Qt::Key_Right);
    EXPECT_EQ(shown.view.currentIndex().row(), 3);
    QTest::keyClick(&shown.view, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).value<ClipboardItem>().id, 4);
}

TEST(ClipboardListView, CardButtonsAskForTheirActionInsteadOfActivating) {
    ShownView shown;
    shown.view.setSignedIn(true);
    ClipboardItem link = ClipboardItem::fromUrl(QStringLiteral("https://example.com"));
    link.id = 1;
    shown.view.showItems({link}, false, false);
    shown.layOut();
    QSignalSpy activated(&shown.view, &ClipboardListView::cardActivated);
    QSignalSpy open(&shown.view, &ClipboardListView::openUrlRequested);
    QSignalSpy sync(&shown.view, &ClipboardListView::syncRequested);

    // The card's buttons are areas of the delegate's layout, not widgets. The test asks for the
    // same layout with the view's own rectangle, palette and font and clicks the viewport at the
    // resulting positions.
    QStyleOptionViewItem option;
    option.rect = shown.view.cardRect(0);
    option.palette = shown.view.palette();
    option.font = shown.view.font();
    const auto layout = shown.view.cardDelegate()->cardLayout(option, shown.view.model()->index(0, 0));
    ASSERT_TRUE(layout);
    // Asserted rather than expected, as the clicks below index the first quick action and use the
    // strip's button rectangle.
    ASSERT_EQ(layout->quickActions.size(), 1);
    ASSERT_TRUE(layout->hasStrip);

    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, layout->quickActions[0].rect.center().toPoint());
    EXPECT_EQ(open.count(), 1);
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, layout->stripButton.center().toPoint());
    ASSERT_EQ(sync.count(), 1);
    const ClipboardItem asked = sync.takeFirst().at(0).value<ClipboardItem>();
    // The item passed on for syncing carries the mark that the user asked for it, along with the
    // id that identifies the card.
    EXPECT_TRUE(asked.userIntent);
    EXPECT_EQ(asked.id, 1);
    // Checked after both button clicks: a click taken by a button must not also count as a click
    // on the card beneath it.
    EXPECT_EQ(activated.count(), 0);

    QSignalSpy menu(&shown.view, &ClipboardListView::contextMenuRequested);
    // The right click hits the middle of the card, where a left click would activate it, so it
    // also shows that only the left button activates.
    QTest::mouseClick(shown.view.viewport(), Qt::RightButton, {}, shown.view.cardRect(0).center());
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.takeFirst().at(0).value<ClipboardItem>().id, 1);
    EXPECT_EQ(activated.count(), 0);
}

TEST(ClipboardListView, AFocusedCardIsScrolledToTheMiddle) {
    ShownView shown(800, 600);
    shown.view.showItems(textItems(200), false, false);
    shown.layOut();
    // Four columns fit at a width of 800, so row 80 of the model starts the 21st line of cards.
    const int row = 4 * 20; // far below the first screen
    shown.view.setCurrentIndex(shown.view.model()->index(row, 0));
    auto *animation = shown.view.findChild<QPropertyAnimation *>();
    ASSERT_NE(animation, nullptr);
    // Stopped is also the state of an animation that never ran, so this wait only lets a running
    // scroll finish. The position check afterwards is what shows that the view scrolled.
    ASSERT_TRUE(waitUntil([&] { return animation->state() == QAbstractAnimation::Stopped; }));
    const QRect card = shown.view.cardRect(row);
    // Two pixels of tolerance cover the rounding of the halved heights.
    EXPECT_NEAR(card.center().y(), shown.view.viewport()->height() / 2, 2);
}

// Centring is for the keyboard: a click (left or right) on a card at the top or half hidden
// at the bottom leaves the grid where it is, so the next click lands where the user aims.
TEST(ClipboardListView, AClickNeverScrollsTheGrid) {
    ShownView shown(800, 600);
    shown.view.showItems(textItems(200), false, false);
    shown.layOut();
    auto *animation = shown.view.findChild<QPropertyAnimation *>();
    ASSERT_NE(animation, nullptr);
    QScrollBar *bar = shown.view.verticalScrollBar();
    // The middle leaves room to scroll both ways, so an unwanted centring would show up in the
    // bar's value. The odd offset keeps the position from lining up neatly with a line of cards.
    bar->setValue(bar->maximum() / 2 + 37);
    const int scrolled = bar->value();
    const int viewportHeight = shown.view.viewport()->height();
    QSignalSpy menu(&shown.view, &ClipboardListView::contextMenuRequested);

    // Finds the first model row whose current viewport rectangle meets the condition, or -1, which
    // the assertions below turn into a failure before any click.
    auto firstRowWhere = [&](const std::function<bool(const QRect &)> &pick) {
        for (int row = 0; row < 200; ++row)
            if (pick(shown.view.cardRect(row))) return row;
        return -1;
    };
    // The first card whose upper edge is in sight; cards scrolled partly or fully above the
    // viewport have a negative top.
    const int top = firstRowWhere([](const QRect &card) { return card.top() >= 0; });
    // A card cut off by the lower edge, with more than 20 pixels still visible so that there is a
    // place to click.
    const int cut = firstRowWhere(
        [&](const QRect &card) { return card.top() < viewportHeight - 20 && card.bottom() >= viewportHeight; });
    ASSERT_GE(top, 0);
    ASSERT_GE(cut, 0);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Alternating between the two cards makes every click change the current card, which is
        // the moment when the centring would otherwise start.
        for (const int row : {cut, top}) {
            SCOPED_TRACE(testing::Message() << "button " << int(button) << ", row " << row);
            const QRect card = shown.view.cardRect(row);
            // Ten pixels below the card's upper edge, kept inside the viewport. The centre of the
            // cut card might lie outside it and could not be clicked.
            const QPoint at(card.center().x(), std::min(card.top() + 10, viewportHeight - 5));
            QTest::mouseClick(shown.view.viewport(), button, {}, at);
            EXPECT_EQ(shown.view.currentIndex().row(), row);
            EXPECT_NE(animation->state(), QAbstractAnimation::Running);
            // Compared with the value from before the first click, so a drift adding up over the
            // four clicks would be noticed as well.
            EXPECT_EQ(bar->value(), scrolled);
            if (button == Qt::RightButton) {
                ASSERT_EQ(menu.count(), 1);
                // The menu signal's second argument is the click position in global coordinates,
                // so the viewport point is mapped before comparing.
                EXPECT_EQ(menu.takeFirst().at(1).toPoint(), shown.view.viewport()->mapToGlobal(at));
            }
        }
    }
    // The keyboard still brings the card it moves to into the middle.
    QTest::keyClick(&shown.view, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return animation->state() == QAbstractAnimation::Stopped; }));
    EXPECT_NE(bar->value(), scrolled);
}

TEST(ClipboardListView, ModelChangesKeepTheFocusedCard) {
    ShownView shown;
    shown.view.showItems(textItems(20), false, false);
    shown.layOut();
    shown.view.setCurrentIndex(shown.view.model()->index(5, 0)); // id 6
    // Id 100 pushes id 6 from row 5 to row 6. Row 3 of the combined list is id 3, so removing it
    // moves id 6 back to row 5 and the focus has to follow both shifts.
    QList<ClipboardItem> items = textItems(1, 100) + textItems(20);
    items.removeAt(3);
    shown.view.showItems(items, false, false);
    EXPECT_EQ(shown.view.currentIndex().data(ClipListModel::LocalIdRole).toLongLong(), 6);
}

// The changes a list holder makes, applied to the shown grid one after another as row
// operations: the model stays consistent, the current card keeps its item and the view
// does not scroll.
TEST(ClipboardListView, PagesCapturesEditsAndRemovalsKeepTheCurrentCardAndTheScrollPosition) {
    ShownView shown(800, 600);
    ClipListModel &model = *shown.view.clipModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    ClipItemList list;
    list.append(textItems(50, 1));
    shown.view.showItems(list, true, false);
    shown.layOut();
    shown.view.setCurrentIndex(model.index(30)); // id 31
    auto *animation = shown.view.findChild<QPropertyAnimation *>();
    // The scroll started by the new current card must be over before the bar is set by hand, or
    // the running animation would overwrite the position.
    ASSERT_TRUE(waitUntil([&] { return animation->state() == QAbstractAnimation::Stopped; }));
    QScrollBar *bar = shown.view.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // The three numbers count signals, not rows: a page of 50 cards arrives as a single insertion.
    struct Step {
        const char *what;
        std::function<void(ClipItemList &)> change;
        int inserts, removals, changes; // signals of each kind the step causes
        int currentRow;                 // where the card with id 31 is then
    };
    // The steps build on each other, since each one changes the list left by the one before. Id 31
    // starts in row 30, moves to 31 when id 1000 is put first, returns to 30 when id 10 above it
    // goes, and stays there when id 70 below it is removed.
    const Step steps[] = {
        {"a page appended", [](ClipItemList &l) { l.append(textItems(50, 51)); }, 1, 0, 0, 30},
        {"a capture put first", [](ClipItemList &l) { l.prepend(textItems(1, 1000).first()); }, 1, 0, 0, 31},
        {"a card above edited",
         [](ClipItemList &l) {
             // The capture in front shifted the list by one, so position 5 now holds id 5, which
             // lies above the current card.
             ClipboardItem edited = l.at(5);
             edited.title = QStringLiteral("renamed");
             l.replace(5, edited);
         },
         0, 0, 1, 31},
        {"a card above removed", [](ClipItemList &l) { l.remove(l.indexOfId(10)); }, 0, 1, 0, 30},
        {"a card below removed", [](ClipItemList &l) { l.remove(l.indexOfId(70)); }, 0, 1, 0, 30},
        {"the current card edited",
         [](ClipItemList &l) {
             // Looked up by id because the earlier steps have moved the card. Editing must report
             // a change in place; removing and inserting the item would lose the current index.
             ClipboardItem edited = l.at(l.indexOfId(31));
             edited.text = QStringLiteral("edited text");
             l.replace(l.indexOfId(31), edited);
         },
         0, 0, 1, 30},
    };
    for (const Step &step : steps) {
        // Cleared before every step so that the counts belong to that step alone. The reset spy is
        // left running and checked once at the end for the whole sequence.
        inserted.clear();
        removed.clear();
        changed.clear();
        step.change(list);
        shown.view.showItems(list, true, false);
        shown.layOut();
        EXPECT_EQ(inserted.count(), step.inserts) << step.what;
        EXPECT_EQ(removed.count(), step.removals) << step.what;
        EXPECT_EQ(changed.count(), step.changes) << step.what;
        EXPECT_EQ(shown.view.currentIndex().data(ClipListModel::LocalIdRole).toLongLong(), 31) << step.what;
        EXPECT_EQ(shown.view.currentIndex().row(), step.currentRow) << step.what;
        // The view must not move even when rows are inserted or removed above the current card,
        // although its row number changes.
        EXPECT_EQ(bar->value(), scrolled) << step.what;
        EXPECT_EQ(model.items(), list) << step.what;
        EXPECT_EQ(ClipItemList::sharedEnds(model.items(), list).first, list.size())
            << step.what << ": the model keeps the list it is shown, not a copy";
    }
    EXPECT_EQ(resets.count(), 0);
    // 50 cards, 50 from the second page and one capture make 101, less the two removed.
    // itemCount() leaves out the "Load More" row.
    EXPECT_EQ(model.itemCount(), 99);
    EXPECT_EQ(model.itemAt(shown.view.currentIndex().row())->text, "edited text");
}

// ---- images ----

QString writeImage(const QTemporaryDir &dir, const QString &name, QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

TEST(CardImageCache, DecodesFilesOffTheMainThreadAtMost240WideAndCachesThem) {
    QTemporaryDir dir;
    const QString big = writeImage(dir, QStringLiteral("big.png"), QSize(1200, 600), Qt::red);
    const QString small = writeImage(dir, QStringLiteral("small.png"), QSize(100, 50), Qt::blue);
    CardImageCache cache;
    QSignalSpy ready(&cache, &CardImageCache::imageReady);

    // The first lookup queues a decode and answers at once with pending; the caller has to ask
    // again after imageReady. A repeated lookup in the meantime must not queue a second job, so
    // two files give two jobs after three lookups.
    EXPECT_EQ(cache.fileImage(big, 240).status, CardImageCache::Status::pending);
    EXPECT_EQ(cache.fileImage(big, 240).status, CardImageCache::Status::pending); // one job per image
    EXPECT_EQ(cache.fileImage(small, 240).status, CardImageCache::Status::pending);
    EXPECT_EQ(cache.decodeJobCount(), 2);
    // The results arrive through the event loop, so the test has to keep it running until both
    // images have been announced.
    ASSERT_TRUE(waitUntil([&] { return ready.count() == 2; }));

    const CardImageCache::Lookup bigImage = cache.fileImage(big, 240);
    ASSERT_EQ(bigImage.status, CardImageCache::Status::ready);
    // The width is limited to 240 and the height follows the proportions: 1200 by 600 becomes 240
    // by 120.
    EXPECT_EQ(bigImage.image.size(), QSize(240, 120));
    EXPECT_EQ(bigImage.image.pixelColor(10, 10).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(cache.fileImage(small, 240).image.size(), QSize(100, 50)); // never scaled up
    // The key is made from the path and the requested width, so a lookup has to use the same width
    // to find the image.
    EXPECT_TRUE(cache.isCached(CardImageCache::fileKey(big, 240)));
    EXPECT_EQ(cache.decodeJobCount(), 2);
    EXPECT_EQ(cache.mainThreadDecodeCount(), 0);

    // A missing file is not noticed by the lookup itself: it starts out as pending like any other
    // and turns into failed once the job has run.
    EXPECT_EQ(cache.fileImage(dir.filePath(QStringLiteral("missing.png")), 240).status,
              CardImageCache::Status::pending);
    // imageReady is emitted for failures too, which makes the count go from 2 to 3 and tells a
    // waiting card to look again.
    ASSERT_TRUE(waitUntil([&] { return ready.count() == 3; }));
    EXPECT_EQ(cache.fileImage(dir.filePath(QStringLiteral("missing.png")), 240).status, CardImageCache::Status::failed);
}

TEST(CardImageCache, PaintingAMediaCardStartsTheDecodeAndPaintsTheImageOnceReady) {
    QTemporaryDir dir;
    const QString path = writeImage(dir, QStringLiteral("green.png"), QSize(900, 900), QColor(0, 200, 0));
    ShownView shown;
    ClipboardItem media = ClipboardItem::fromMedia(path, QStringLiteral(".png"), QStringLiteral("image/png"),
                                                   QStringLiteral("green.png"), 1000);
    media.id = 1;
    shown.view.showItems({media}, false, false);
    // The test never calls fileImage here. Laying out and painting the card is what has to request
    // the thumbnail.
    shown.layOut();
    CardImageCache *cache = shown.view.imageCache();
    // The width in the key must match the one the card asks for, or the wait would look for an
    // entry that never appears.
    const QString key = CardImageCache::fileKey(path, 240);
    ASSERT_TRUE(waitUntil([&] { return cache->isCached(key); }));
    EXPECT_EQ(cache->decodeJobCount(), 1);
    EXPECT_EQ(cache->mainThreadDecodeCount(), 0);

    // grab() paints the viewport anew, this time with the decoded image in the cache.
    const QImage grabbed = shown.view.viewport()->grab().toImage();
    const QRect card = shown.view.cardRect(0);
    // Any point inside the picture will do as it has a single colour; this one lies on the
    // vertical centre line, 40 pixels above the card's lower edge.
    const QColor centre = grabbed.pixelColor(card.center().x(), card.bottom() - 40);
    EXPECT_EQ(centre.rgb(), QColor(0, 200, 0).rgb());
    EXPECT_EQ(cache->decodeJobCount(), 1); // painting again decodes nothing
}

TEST(CardImageCache, BlurHashesAreDecodedByTheWorkerAndABadOneFails) {
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 220));
    // The hash is encoded here from a plain picture with 4 by 3 components, so the test needs no
    // fixed hash string.
    const QString hash = encodeBlurHash(picture, 4, 3);
    CardImageCache cache;
    QSignalSpy ready(&cache, &CardImageCache::imageReady);
    EXPECT_EQ(cache.blurHashImage(hash).status, CardImageCache::Status::pending);
    // The malformed string is not rejected by the lookup either. It becomes pending, and its
    // failure is announced by the second imageReady the test waits for.
    EXPECT_EQ(cache.blurHashImage(QStringLiteral("not a hash")).status, CardImageCache::Status::pending);
    ASSERT_TRUE(waitUntil([&] { return ready.count() == 2; }));
    const CardImageCache::Lookup decoded = cache.blurHashImage(hash);
    ASSERT_EQ(decoded.status, CardImageCache::Status::ready);
    // The decoded size is fixed and does not depend on the 32 by 32 source, whose dimensions a
    // hash does not carry.
    EXPECT_EQ(decoded.image.size(), QSize(35, 20));
    EXPECT_EQ(cache.blurHashImage(QStringLiteral("not a hash")).status, CardImageCache::Status::failed);
}

} // namespace
