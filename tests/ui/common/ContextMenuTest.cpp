// The context menu's entries, their scope in the view tree and the two ways of showing them.

#include "ui/common/ContextMenu.h"
#include "base/icons/AppIcon.h"
#include "support/AwaitTask.h"
#include "ui/common/DialogHost.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace quillet;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// Follows a task that is not awaited, as the views start them.
struct Started {
    // Shared with the coroutine, which sets it at the end, so the flag stays valid even if this
    // object goes first. It must stay declared before watcher, whose initializer copies it.
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    QCoro::Task<void> watcher;

    // Static, with both parameters by value: they are kept in the coroutine's own frame, so
    // nothing in it points back to a Started that may already be gone.
    static QCoro::Task<void> watch(QCoro::Task<void> task, std::shared_ptr<bool> done) {
        co_await std::move(task);
        *done = true;
    }
    explicit Started(QCoro::Task<void> task) : watcher(watch(std::move(task), done)) {}
    bool finished() const { return *done; }
};

class ContextMenuTest : public ::testing::Test {
protected:
    // The window is shown and exposed before each test, since popups are placed by its screen
    // position and the dialog form is looked up through it. The card is the view the menus are
    // opened from.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        card = new QWidget(window.get());
        layout->addWidget(card);
        window->resize(800, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        // A menu a failed test left open must not reach the next one.
        while (QWidget *popup = QApplication::activePopupWidget()) popup->close();
    }

    // Copy, a divider, Share, and an entry without an action.
    ContextMenuEntries sampleEntries() {
        QList<ContextMenuEntry> list;
        // The callbacks capture the fixture, so a menu must not outlive the test that opened it.
        // By index the list holds Copy at 0, the divider at 1, Share at 2 and Nothing at 3.
        list << ContextMenuEntry::option("Copy", appIcon(IconId::sync, Qt::black, 18), [this] { record("Copy"); });
        list << ContextMenuEntry::divider();
        list << ContextMenuEntry::option("Share & send", appIcon(IconId::close, Qt::black, 18),
                                         [this] { record("Share & send"); });
        // An empty callback: choosing this entry closes the menu and runs nothing.
        list << ContextMenuEntry::option("Nothing", QIcon(), {});
        // Each call makes a new shared list. Scopes compare lists by identity, so a test that
        // needs the same list twice has to keep the result.
        return makeContextMenuEntries(list);
    }

    // Runs as the entry's action and notes at that very moment whether a menu or a dialog is still
    // up. Afterwards it would be too late to tell, because both are closed by then.
    void record(const QString &what) {
        ran << what;
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        menuOpenWhenRun << (menu != nullptr && menu->isVisible());
        if (DialogHost *host = DialogHost::forWindow(window.get())) dialogOpenWhenRun << (host->topPanel() != nullptr);
    }

    // The predicate stores what it last saw, so when the wait gives up the result can be null.
    // Callers assert on it before they use the menu.
    static QMenu *openMenu() {
        QMenu *menu = nullptr;
        waitUntil([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        });
        return menu;
    }

    // Compares with the text stored in the action, where an ampersand is doubled: callers must ask
    // for "Share && send". Returns null when no action matches.
    static QAction *actionNamed(QMenu *menu, const QString &text) {
        for (QAction *action : menu->actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window, so the pointer dangles once a test resets the window.
    QWidget *card = nullptr;
    QStringList ran;
    QList<bool> menuOpenWhenRun;
    QList<bool> dialogOpenWhenRun;
};

} // namespace

TEST_F(ContextMenuTest, ViewsFindTheNearestScopeAndHearOnlyOfANewList) {
    // A child of the card, which is a child of the window: a lookup from here passes the card
    // first and then the window.
    auto *inner = new QWidget(card);
    auto outsider = std::make_unique<QWidget>();
    EXPECT_EQ(ContextMenuScope::of(inner), nullptr);
    // The two lookups differ in a tree without a scope: of() returns null, require() throws.
    EXPECT_THROW(ContextMenuScope::require(inner), std::logic_error);

    const ContextMenuEntries windowEntries = makeContextMenuEntries({ContextMenuEntry::divider()});
    ContextMenuScope *outer = ContextMenuScope::provide(window.get(), windowEntries);
    EXPECT_EQ(ContextMenuScope::of(inner), outer);
    // The search begins at the view itself, so the view that provides a scope finds its own.
    EXPECT_EQ(&ContextMenuScope::require(window.get()), outer);
    EXPECT_EQ(ContextMenuScope::of(outsider.get()), nullptr);

    const ContextMenuEntries cardEntries = sampleEntries();
    ContextMenuScope *nearest = ContextMenuScope::provide(card, cardEntries);
    EXPECT_EQ(ContextMenuScope::of(inner), nearest);
    EXPECT_EQ(ContextMenuScope::require(inner).entries(), cardEntries);
    // A scope reaches downwards only: the one on the card leaves the window's lookup as it was.
    EXPECT_EQ(ContextMenuScope::of(window.get()), outer);

    // Provided again on the same view: the same scope, and a change only for a new list,
    // even when that list holds the same entries.
    QSignalSpy changes(nearest, &ContextMenuScope::entriesChanged);
    EXPECT_EQ(ContextMenuScope::provide(card, cardEntries), nearest);
    EXPECT_EQ(changes.count(), 0);
    // Copies the entries into a second shared list: equal contents at another address, which is
    // what counts as a new list.
    const ContextMenuEntries sameContents = std::make_shared<const QList<ContextMenuEntry>>(*cardEntries);
    nearest->setEntries(sameContents);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(nearest->entries(), sameContents);
    nearest->setEntries(sameContents);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ContextMenuTest, ThePopupShowsRowsAndDividersAtThePointer) {
    // QMenu shifts a popup that would leave the screen, so the position check below needs free
    // room to the right of this point and beneath it.
    const QPoint pointer = window->mapToGlobal(QPoint(200, 150));
    Started shown(showContextMenu(sampleEntries(), card, pointer));
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "contextMenu");
    EXPECT_EQ(menu->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(menu->pos(), pointer);

    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    // QMenu takes a single ampersand as the mark of a shortcut, hence the doubling here. The rows
    // of the dialog form keep the plain "Share & send".
    EXPECT_EQ(actions[2]->text(), "Share && send") << "an ampersand is shown, not taken as a shortcut";
    for (QAction *action : actions) {
        const int height = menu->actionGeometry(action).height();
        EXPECT_EQ(height, action->isSeparator() ? kContextMenuDividerHeight : kContextMenuRowHeight)
            << action->text().toStdString();
    }
    EXPECT_FALSE(shown.finished()) << "the task waits for the menu";
    // Closing without a choice must also end the task; otherwise whoever awaits it would hang.
    menu->close();
    EXPECT_TRUE(waitUntil([&] { return shown.finished(); }));
}

TEST_F(ContextMenuTest, AChosenEntryRunsAfterTheMenuClosedAndADismissalRunsNothing) {
    struct Case {
        const char *what;
        // Acts as the user would. An ASSERT inside ends just the lambda, not the test, so the loop
        // still goes on to its own checks.
        std::function<void(QMenu *)> answer;
        QStringList runs;
    };
    const Case cases[] = {
        {"a click on Share",
         [](QMenu *menu) {
             QAction *share = actionNamed(menu, "Share && send");
             ASSERT_NE(share, nullptr);
             // Menu rows are not widgets, so the click goes to the menu at the centre of the
             // action's rectangle.
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(share).center());
         },
         {"Share & send"}},
        {"Enter on the first row",
         [](QMenu *menu) {
             // Down selects the first row; Return then triggers it, so Copy must run.
             QTest::keyClick(menu, Qt::Key_Down);
             QTest::keyClick(menu, Qt::Key_Return);
         },
         {"Copy"}},
        {"a click on an entry without an action",
         [](QMenu *menu) {
             QAction *nothing = actionNamed(menu, "Nothing");
             ASSERT_NE(nothing, nullptr);
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(nothing).center());
         },
         {}},
        {"Escape", [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); }, {}},
        {"a click on the divider",
         [](QMenu *menu) {
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
             // A click on a separator may leave the menu open. Escape then ends it, because the
             // task below finishes only once the menu is closed.
             if (menu->isVisible()) QTest::keyClick(menu, Qt::Key_Escape);
         },
         {}},
    };
    for (const Case &c : cases) {
        // The records belong to the fixture and would otherwise carry over from the previous case.
        ran.clear();
        menuOpenWhenRun.clear();
        Started shown(showContextMenu(sampleEntries(), card, window->mapToGlobal(QPoint(100, 100))));
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr) << c.what;
        // Taken before the answer, while the pointer is still valid; it turns null when the menu
        // is deleted.
        QPointer<QMenu> guard(menu);
        c.answer(menu);
        // The records are read only after the task has ended, when the chosen action has had its
        // turn.
        ASSERT_TRUE(waitUntil([&] { return shown.finished(); })) << c.what;
        EXPECT_EQ(ran, c.runs) << c.what;
        // A dismissal leaves this list empty and the loop checks nothing; that no action ran is
        // then shown by the comparison of ran.
        for (bool open : menuOpenWhenRun) EXPECT_FALSE(open) << c.what << ": the action ran while the menu was open";
        // Deletion may come later than the end of the task, so it is waited for.
        EXPECT_TRUE(waitUntil([&] { return guard.isNull(); })) << c.what << ": the menu is not left behind";
    }
}

TEST_F(ContextMenuTest, TheMenuEndsWhenItsWindowGoes) {
    Started shown(showContextMenu(sampleEntries(), card, window->mapToGlobal(QPoint(50, 50))));
    ASSERT_NE(openMenu(), nullptr);
    // Deletes the card the menu was opened from while the task is still waiting. The task has to
    // end all the same, without running an entry.
    window.reset();
    EXPECT_TRUE(waitUntil([&] { return shown.finished(); }));
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(ContextMenuTest, TheDialogFormListsTheEntriesAndClosesBeforeTheAction) {
    DialogHost *host = DialogHost::forWindow(window.get());
    struct Case {
        const char *what;
        std::function<void(QWidget *panel)> answer;
        QStringList runs;
    };
    const Case cases[] = {
        {"a tap on Share",
         [](QWidget *panel) {
             const QList<QAbstractButton *> rows = panel->findChildren<QAbstractButton *>("contextMenuDialogRow");
             // Three rows for four entries: the divider is a frame, not a button. Share is
             // therefore row 1 here, though it is action 2 in the popup.
             ASSERT_EQ(rows.size(), 3);
             QTest::mouseClick(rows[1], Qt::LeftButton);
         },
         {"Share & send"}},
        {"Enter on the first row, which has the focus",
         [](QWidget *panel) {
             // Nothing is clicked or tabbed first: the dialog itself must have put the focus on
             // its first row.
             QWidget *focused = QApplication::focusWidget();
             ASSERT_NE(focused, nullptr);
             EXPECT_EQ(focused->objectName(), "contextMenuDialogRow");
             EXPECT_TRUE(panel->isAncestorOf(focused));
             QTest::keyClick(focused, Qt::Key_Return);
         },
         {"Copy"}},
        {"a tap on the row without an action",
         [](QWidget *panel) {
             QTest::mouseClick(panel->findChildren<QAbstractButton *>("contextMenuDialogRow").value(2), Qt::LeftButton);
         },
         {}},
        {"Escape", [host](QWidget *) { QTest::keyClick(host->barrierOf(host->topPanel()), Qt::Key_Escape); }, {}},
        {"a tap beside the panel",
         [host](QWidget *) { QTest::mouseClick(host->barrierOf(host->topPanel()), Qt::LeftButton, {}, QPoint(5, 5)); },
         {}},
    };
    for (const Case &c : cases) {
        ran.clear();
        dialogOpenWhenRun.clear();
        Started shown(showContextMenuDialog(sampleEntries(), card));
        // The panel is fetched anew for every case, and the check at the end of the loop that none
        // is left keeps this wait from finding the previous dialog.
        ASSERT_TRUE(waitUntil([&] { return host->topPanel() != nullptr; })) << c.what;
        QWidget *panel = host->topPanel();
        EXPECT_EQ(panel->objectName(), "contextMenuDialog");

        auto *title = panel->findChild<QLabel *>("contextMenuDialogTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Select an option");
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(title->font().pointSizeF(), 20);
        QStringList rows;
        // findChildren() returns the children in the order they were added, so the comparison also
        // checks the order of the rows.
        for (QAbstractButton *row : panel->findChildren<QAbstractButton *>("contextMenuDialogRow")) rows << row->text();
        EXPECT_EQ(rows, (QStringList{"Copy", "Share & send", "Nothing"}));
        const QList<QFrame *> dividers = panel->findChildren<QFrame *>("contextMenuDialogDivider");
        ASSERT_EQ(dividers.size(), 1);
        EXPECT_EQ(dividers[0]->frameShape(), QFrame::HLine);

        c.answer(panel);
        ASSERT_TRUE(waitUntil([&] { return shown.finished(); })) << c.what;
        // An action that ran leaves one false in dialogOpenWhenRun and a dismissal leaves nothing,
        // so the expected list has as many items as c.runs.
        EXPECT_EQ(ran, c.runs) << c.what;
        // As a std::vector: Qt's comparison of two empty QLists passes memcmp a null pointer.
        EXPECT_EQ(std::vector<bool>(dialogOpenWhenRun.begin(), dialogOpenWhenRun.end()),
                  std::vector<bool>(c.runs.size(), false))
            << c.what << ": the dialog closes first";
        EXPECT_EQ(host->topPanel(), nullptr) << c.what;
    }
}
