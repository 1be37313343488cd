// The emoji picker as the collection editor opens it: a sheet along the window's bottom with
// the emojis in 10 columns at every window width, "No Recents" before anything was chosen, and
// a choice that closes it with the emoji and remembers it.

#include "store/cache/LocalCache.h"
#include "support/AwaitTask.h"
#include "ui/common/DialogHost.h"
#include "ui/common/emoji/EmojiPickerDialog.h"
#include "ui/common/emoji/EmojiRecents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace quillet;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// Each test gets a cache in a folder of its own, and the recents share that cache with the
// fixture. Members are destroyed from the last to the first, so a window with a picker still in it
// goes before the recents and the cache, and the folder goes last.
class EmojiPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cache = awaitTask(createLocalCache(dir.filePath(QStringLiteral("cache"))));
        recents = std::make_shared<EmojiRecents>(cache);
    }
    void TearDown() override {
        // The cache is awaited and closed while its folder still exists; dir deletes the folder
        // only when the fixture is destroyed, after this method.
        awaitTask(cache->whenIdle());
        cache->close();
    }

    // Gives null both when the window has no dialog host and when the top panel is something other
    // than a picker, so callers assert on the result before using it.
    EmojiPickerDialog *openedPicker() const {
        DialogHost *host = DialogHost::forWindow(window.get());
        return host ? qobject_cast<EmojiPickerDialog *>(host->topPanel()) : nullptr;
    }

    void showWindow(int width) {
        // Assigning a new window destroys the one before it with its child widgets, so each width
        // in the loop starts without a panel left over from the last.
        window = std::make_unique<QWidget>();
        window->resize(width, 640);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The columns of the grid's first row as it is laid out now.
    static int columns(QListWidget *grid) {
        // Counts the distinct left edges among the cells whose top equals that of item 0. With 23
        // cells in rows of 10, the tops differ from cell 11 on, so 10 edges are counted. The grid
        // must hold at least one item, as item 0 sets the row.
        QSet<int> lefts;
        const int top = grid->visualItemRect(grid->item(0)).top();
        for (int i = 0; i < grid->count(); ++i) {
            const QRect cell = grid->visualItemRect(grid->item(i));
            if (cell.top() == top) lefts.insert(cell.left());
        }
        return int(lefts.size());
    }

    QTemporaryDir dir;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<EmojiRecents> recents;
    std::unique_ptr<QWidget> window;
};

} // namespace

// At every window width the sheet shows 10 columns, and its category indicator is a line along
// the bottom of the shown category's tab that moves under a tab that is chosen.
TEST_F(EmojiPickerTest, TenColumnsAndTheIndicatorUnderItsTabAtEveryWidth) {
    for (const int width : {420, 800, 1280}) {
        SCOPED_TRACE(width);
        showWindow(width);
        auto picked = showEmojiPicker(window.get(), recents, QStringLiteral("en"));
        EmojiPickerDialog *picker = openedPicker();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        // The expected indicator is a strip 2 pixels high at the bottom of the tab's parent: in a
        // parent 40 high it starts at y 38 and fills rows 38 and 39. It is worked out anew on each
        // call, so a late layout of the tabs is followed.
        const auto under = [picker](int category) {
            const QToolButton *tab = picker->categoryTab(category);
            return QRect(tab->x(), tab->parentWidget()->height() - 2, tab->width(), 2);
        };
        EXPECT_GT(picker->categoryTab(0)->width(), picker->width() / 20) << "the tabs share the sheet's width";
        EXPECT_TRUE(waitUntil([&] { return picker->indicator()->geometry() == under(0); }))
            << "at " << picker->indicator()->x() << "," << picker->indicator()->y() << " "
            << picker->indicator()->width() << "x" << picker->indicator()->height();

        QTest::mouseClick(picker->categoryTab(1), Qt::LeftButton);
        EXPECT_EQ(picker->currentCategory(), 1);
        EXPECT_TRUE(waitUntil([&] { return picker->indicator()->geometry() == under(1); }));
        QListWidget *grid = picker->grid();
        // A first row can only show all its columns if there are more emojis than columns; with
        // fewer, the wait below could not succeed.
        ASSERT_GT(grid->count(), EmojiPickerDialog::kColumns);
        EXPECT_TRUE(waitUntil([&] { return columns(grid) == EmojiPickerDialog::kColumns; }))
            << columns(grid) << " columns in a sheet " << picker->width() << " wide";
        // Escape ends the picker without a choice. Its task is awaited here, before the next round
        // replaces the window.
        QTest::keyClick(picker, Qt::Key_Escape);
        EXPECT_EQ(awaitTask(std::move(picked)), std::nullopt);
    }
}

TEST_F(EmojiPickerTest, OpensOnNoRecentsAndAChoiceClosesItAndIsRemembered) {
    showWindow(800);
    auto picked = showEmojiPicker(window.get(), recents, QStringLiteral("en"));
    EmojiPickerDialog *picker = openedPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_EQ(picker->currentCategory(), 0);
    EXPECT_TRUE(picker->noRecentsLabel()->isVisible());
    EXPECT_EQ(picker->noRecentsLabel()->text(), QStringLiteral("No Recents"));
    EXPECT_TRUE(picker->shownEmojis().isEmpty());

    picker->showCategory(1);
    QListWidget *grid = picker->grid();
    // The third item is used next, so the grid has to be filled, and it has to be visible for the
    // click to land on a cell.
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->count() > 3; }));
    QListWidgetItem *third = grid->item(2);
    // The text is copied before the click, because the choice closes the picker and its items may
    // go with it.
    const QString emoji = third->text();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(third).center());
    EXPECT_EQ(awaitTask(std::move(picked)), Opt<QString>(emoji));
    EXPECT_TRUE(DialogHost::forWindow(window.get())->panels().isEmpty());
    EXPECT_EQ(recents->list(), QStringList{emoji});

    // Opened again, it shows the recents.
    auto again = showEmojiPicker(window.get(), recents, QStringLiteral("en"));
    EmojiPickerDialog *second = openedPicker();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->noRecentsLabel()->isVisible());
    EXPECT_EQ(second->shownEmojis(), QStringList{emoji});
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_EQ(awaitTask(std::move(again)), std::nullopt);
}
