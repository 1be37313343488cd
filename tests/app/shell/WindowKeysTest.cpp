// The keyboard of the main window on the X server under a window manager: the program's own
// services over a fresh data folder and its root view, the keys pressed through the window as
// the keyboard delivers them, and where the focus is afterwards.

#include "app/root/AppRoot.h"
#include "app/root/TrayHost.h"
#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "base/router/ShellFrame.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "desktop/DesktopWindow.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppRouteTable.h"
#include "support/AwaitTask.h"
#include "support/WindowManagerProcess.h"
#include "support/X11TestSupport.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/window/WindowFrameState.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The limit given to nearly all waits below; a wait without it falls back on the default of
// waitUntil.
constexpr std::chrono::milliseconds kWait(10000);

// Starts the whole program for each test and leaves it on the home page with the newest card
// focused. The window, the root and the service locator come from RunningApp; the helpers below
// press keys, wait for a result and read back focus, route and stored items.
class WindowKeysTest : public ::testing::Test, protected RunningApp {
protected:
    // The order matters: services first, then the sign-in and the stored items, and only then the
    // root, so that the first page already finds its data. A failed ASSERT ends the setup and
    // keeps the test body from running.
    void SetUp() override {
        // The skip returns from SetUp before a root exists, and TearDown still runs afterwards.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X server";
        ASSERT_TRUE(windowManager.ensureRunning());
        registerServices();
        // Done before the root starts, since the setup then waits for the home route without any
        // sign-in step.
        locator.get<AuthHolder>()->setLocalSignedIn(true);
        auto offline = locator.get<OfflinePersistanceHolder>();
        // Set by WindowKeysWithFileTest before it calls this method; the plain fixture stores
        // texts only.
        if (m_withFile) {
            // A file item older than the texts: its card is the last one.
            ASSERT_TRUE(m_files.isValid());
            const QString path = m_files.filePath(QStringLiteral("report.txt"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("report");
            // Closed before the item is saved, so the bytes are on disk when the item first refers
            // to the path.
            file.close();
            awaitTask(offline->saveItem(ClipboardItem::fromFile(
                path, QStringLiteral("txt"), QStringLiteral("text/plain"), QStringLiteral("report.txt"), 6)));
        }
        // Each save is awaited before the next, so the array order is the order of age. The list
        // shows the newest first: row 0 is "newest card", row 1 "middle card", row 2 "oldest
        // card", and the file item, when there is one, comes after them.
        for (const char *text : {"oldest card", "middle card", "newest card"})
            awaitTask(offline->saveItem(ClipboardItem::fromText(QString::fromUtf8(text))));
        startRoot();
        ASSERT_TRUE(waitForRoute(routes::home));
        auto config = locator.get<AppConfigHolder>();
        // The settings are loaded in the background; the window is shown once they are there.
        ASSERT_TRUE(waitUntil([&] { return !config->state().loaded().isLoading; }));
        window->show();
        DesktopWindow desktopWindow(window.get());
        // The condition has a side effect on purpose: it asks for the focus again at each poll
        // until Qt reports the window as active, because a window manager may ignore a request
        // made too early.
        ASSERT_TRUE(waitUntil(
            [&] {
                if (QApplication::activeWindow() == window.get()) return true;
                desktopWindow.focus();
                return false;
            },
            kWait))
            << "the window manager did not activate the window";
        // Every test may rely on this state: the home route, with the focus on row 0.
        ASSERT_TRUE(waitForFirstCard());
    }
    // Also runs after a skip or a setup that failed early, when there is no root to shut down.
    void TearDown() override {
        if (root) shutDown();
    }

    // Needs a started root. waitForRoute checks for one itself, currentRoute does not.
    Router &router() { return *root->view()->router(); }
    QString currentRoute() { return router().current().name; }
    // Compares the name of the route only, not its parameters, and returns false when the time is
    // up, so that the caller chooses between ASSERT and EXPECT.
    bool waitForRoute(const QString &name) {
        return waitUntil([&] { return root && router().current().name == name; }, kWait);
    }
    // Presses the keys on the window, as the keyboard does: they go to the focused widget.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sent to the window and not to a widget, so Qt picks the receiver. While a popup menu is
        // open that is the menu, which is how the tests below walk through menus with this same
        // method.
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    // For plain ASCII text only: toLatin1 gives 0 for a character outside Latin-1.
    void type(const QString &text) {
        for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
    }
    QWidget *focused() { return QApplication::focusWidget(); }
    // Meant for failure messages as well as checks, so it copes with no widget having the focus.
    QString focusedName() { return focused() ? focused()->objectName() : QStringLiteral("(nothing)"); }
    // Waits for a visible descendant of the main window with this object name and type, and
    // returns null when none appears in time. Separate top-level windows are not searched;
    // topLevel is for those.
    template <typename W = QWidget> W *shown(const QString &name) {
        W *found = nullptr;
        waitUntil(
            [&] {
                // Searched anew at each poll, since the page may not be built yet. Hidden widgets
                // of the same name are passed over, and of several visible ones the last wins.
                for (W *w : window->findChildren<W *>(name))
                    if (w->isVisible()) found = w;
                return found != nullptr;
            },
            kWait);
        return found;
    }
    // Waits like any use of shown, so ASSERT_TRUE(grid()) also serves as a wait for the list to
    // appear.
    ClipboardListView *grid() { return shown<ClipboardListView>(QStringLiteral("clipboardListView")); }
    // The card that has the keyboard focus: its row, -1 when no card has it.
    int focusedCard() {
        // qobject_cast gives null for a null pointer too, so "no focus" and "focus elsewhere" both
        // end as -1.
        auto *list = qobject_cast<ClipboardListView *>(focused());
        return list && list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    }
    // Empty both when no card has the focus and when the focused card has no text, as with a file;
    // use focusedCard to tell these apart.
    QString focusedCardText() {
        auto *list = qobject_cast<ClipboardListView *>(focused());
        if (!list || !list->currentIndex().isValid()) return {};
        // The row of the view's current index is used directly as the row in the clip model.
        const ClipboardItem *item = list->clipModel()->itemAt(list->currentIndex().row());
        return item ? item->text.value_or(QString()) : QString();
    }
    // Checks the text as well as the row, because a copy recorded in the meantime would take row 0
    // from "newest card".
    bool waitForFirstCard() {
        return waitUntil([&] { return focusedCard() == 0 && focusedCardText() == "newest card"; }, kWait);
    }
    // Reads the repository itself, not the list on screen, so it shows what was really saved. A
    // failed read comes back as an empty list.
    QList<ClipboardItem> storedItems() {
        const Result<PagedResult<ClipboardItem>> page =
            awaitTask(locator.get<ClipboardRepository>("offline")->getItems());
        return page.isValue() ? page.value().items : QList<ClipboardItem>{};
    }
    // An item without text is kept as an empty string, so the result has one entry per stored
    // item, in the order of the repository.
    QStringList storedTexts() {
        QStringList texts;
        for (const ClipboardItem &item : storedItems()) texts << item.text.value_or(QString());
        return texts;
    }
    // Returns the confirmation on top of the window's dialogs, or null when none opens in time. An
    // editor or preview shown as a dialog is a panel as well, hence the check of the type.
    ConfirmDialogPanel *openQuestion() {
        ConfirmDialogPanel *panel = nullptr;
        waitUntil(
            [&] {
                panel = dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel());
                return panel != nullptr;
            },
            kWait);
        return panel;
    }
    // Waits for the popup to be visible, not just created, before keys are sent to it.
    QMenu *openMenu() {
        QMenu *menu = nullptr;
        waitUntil(
            [&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            kWait);
        return menu;
    }
    // Finds dialogs that are windows of their own, such as message boxes; those drawn inside the
    // main window are found through DialogHost.
    template <typename W> W *topLevel() {
        W *found = nullptr;
        waitUntil(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *candidate = qobject_cast<W *>(w); candidate && candidate->isVisible()) found = candidate;
                return found != nullptr;
            },
            kWait);
        return found;
    }
    // The window has the keyboard again, with the focus on `widget`.
    bool focusBackOn(QWidget *widget) {
        // Both conditions are needed: another window may be active, or the window may be active
        // with the focus on the wrong widget.
        const bool back =
            waitUntil([&] { return QApplication::activeWindow() == window.get() && focused() == widget; }, kWait);
        // Records where the focus went instead, because the EXPECT_TRUE around a call would only
        // report "false".
        if (!back)
            ADD_FAILURE() << "active window " << (QApplication::activeWindow() ? "ours or another" : "none")
                          << (QApplication::activeWindow() == window.get() ? " (ours)" : "") << ", focus on "
                          << focusedName().toStdString() << " instead of " << widget->objectName().toStdString();
        return back;
    }

    // Belongs to the fixture, so a test can ask whether the window manager was started for it and
    // stop it.
    WindowManagerProcess windowManager;
    // Read by SetUp, so a derived fixture has to set it before calling that.
    bool m_withFile = false;
    // Removed with the fixture, after TearDown, so the stored item's file exists as long as the
    // program runs.
    QTemporaryDir m_files;
};

// The same fixture with a fourth card, a file, below the three texts.
class WindowKeysWithFileTest : public WindowKeysTest {
protected:
    void SetUp() override {
        // Must come before the call, because the base setup stores the items.
        m_withFile = true;
        WindowKeysTest::SetUp();
    }
};

// Covers both sides of the division: Ctrl+X and Ctrl+V also have a meaning in the shell but must
// edit here, while Escape and Ctrl+D must get past the field.
TEST_F(WindowKeysTest, TheSearchFieldKeepsItsEditingKeysAndLeavesTheShellKeysToTheWindow) {
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::search));
    auto *field = shown<QLineEdit>(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    // The field gets the focus some time after the route changes; typing earlier would send the
    // letters elsewhere.
    ASSERT_TRUE(waitUntil([&] { return focused() == field; }, kWait)) << focusedName().toStdString();

    // The editing keys edit, as in any text field of the desktop.
    type(QStringLiteral("card"));
    // Select all and cut empties the field and also puts "card" on the clipboard, which the paste
    // below brings back.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    // Without the field's claim on Ctrl+X the shell would have gone to the settings.
    EXPECT_EQ(currentRoute(), routes::search) << "Ctrl+X cut the text";
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "card");
    // The cursor is behind the pasted text, so "card" becomes "car"; as a back key it would have
    // left the page.
    press(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "car") << "Backspace deletes in a field";
    EXPECT_EQ(currentRoute(), routes::search);

    // Escape reaches the shell: nothing to pop, so the window that had the focus before gets
    // it back (the frame forgets it).
    WindowFrameState *frame = findWindowFrameState(root->view());
    ASSERT_NE(frame, nullptr);
    awaitTask(frame->rememberForegroundWindow());
    // A precondition: with nothing remembered, the check after Escape would hold even if the key
    // had done nothing.
    ASSERT_TRUE(frame->lastFocusedWindow().has_value());
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !frame->lastFocusedWindow().has_value(); }, kWait))
        << "the search field swallowed Escape";

    // Ctrl+D goes home, where the first card takes the focus.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.get(); }, kWait));
    // Escape may have moved the focus, and Ctrl+D has to be pressed from inside the field to prove
    // that the field lets it through.
    field->setFocus();
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(waitForRoute(routes::home)) << "the search field swallowed Ctrl+D";
    EXPECT_TRUE(waitForFirstCard()) << focusedName().toStdString();
}

// Goes to the settings first, so that the focus on the first card comes from the Ctrl+D and not
// from the setup.
TEST_F(WindowKeysTest, AfterATabKeyTheFirstCardHasTheFocusAndTheArrowsAndEnterWork) {
    press(Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::settings));
    // Something on the settings page has the focus, so its keys work too.
    QWidget *tabPage = root->view()->routerView()->shellFrame();
    // Any widget inside the shell frame will do; which one gets the focus is left open.
    EXPECT_TRUE(waitUntil([&] { return focused() && tabPage->isAncestorOf(focused()); }, kWait))
        << focusedName().toStdString();

    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::home));
    ASSERT_TRUE(waitForFirstCard()) << focusedName().toStdString();
    // One step from row 0 to row 1, away from the card that had the focus by itself.
    press(Qt::Key_Right);
    EXPECT_EQ(focusedCardText(), "middle card");

    press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([] { return QApplication::clipboard()->text() == "middle card"; }, kWait))
        << "Enter copies the focused card";
}

TEST_F(WindowKeysTest, CtrlCOnACardGoesToTheCollectionsAndCopiesNothing) {
    // The text of an X11 clipboard is served by the process that owns it, so this object has to
    // live until the last check.
    OwnerProcess before;
    ASSERT_TRUE(before.startXclip("on the clipboard before"));
    // Three texts from the setup plus the copy just recorded make 4. Waiting for it here keeps
    // that recording from being mistaken for an effect of Ctrl+C.
    ASSERT_TRUE(waitUntil([&] { return grid() && grid()->clipModel()->itemCount() == 4; }, kWait));
    ASSERT_TRUE(waitUntil([] { return QApplication::clipboard()->text() == "on the clipboard before"; }, kWait));
    // A card whose text is not the one on the clipboard, so that a copy of it would show.
    ASSERT_TRUE(waitUntil([&] { return focusedCard() >= 0; }, kWait)) << focusedName().toStdString();
    // The new copy is now row 0 and "middle card" row 2, so it takes two steps from the top, or
    // one if the focus stayed on "newest card". The limit ends the loop if the card is never
    // reached.
    for (int i = 0; i < 4 && focusedCardText() != "middle card"; ++i) press(Qt::Key_Right);
    ASSERT_EQ(focusedCardText(), "middle card");

    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitForRoute(routes::collections));
    // The other program still serves the clipboard: the card's text did not take its place.
    EXPECT_FALSE(QApplication::clipboard()->ownsClipboard()) << "Ctrl+C put the card on the clipboard";
    // Checks the content besides the owner, so a change by any other route shows too.
    EXPECT_EQ(QApplication::clipboard()->text(), "on the clipboard before");

    // A copy made after it is recorded, and it is the only new item: no card was recorded again.
    OwnerProcess after;
    // A real copy gives the test something to wait for; waiting for "nothing was recorded" has no
    // moment at which it is done.
    ASSERT_TRUE(after.startXclip("copied afterwards"));
    ASSERT_TRUE(waitUntil([&] { return storedTexts().contains("copied afterwards"); }, kWait));
    // The whole list is compared, order included, so a card recorded twice or moved to the front
    // fails the test as well.
    const QStringList expected{QStringLiteral("copied afterwards"), QStringLiteral("on the clipboard before"),
                               QStringLiteral("newest card"), QStringLiteral("middle card"),
                               QStringLiteral("oldest card")};
    EXPECT_EQ(storedTexts(), expected) << storedTexts().join(", ").toStdString();
}

TEST_F(WindowKeysTest, ACopyFromATextFieldOfTheProgramIsNotRecorded) {
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::search));
    auto *field = shown<QLineEdit>(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitUntil([&] { return focused() == field; }, kWait));
    type(QStringLiteral("typed here"));
    press(Qt::Key_A, Qt::ControlModifier);
    // In the field this copies the selection; on a card the same keys go to the collections, as
    // the test above shows.
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return QApplication::clipboard()->text() == "typed here"; }, kWait));
    // A precondition: the rest is about copies that the program itself owns.
    ASSERT_TRUE(QApplication::clipboard()->ownsClipboard()) << "the field's copy is not the program's own";

    // The read a change of the clipboard asks for, awaited while the field's copy is still on
    // the clipboard: whatever it takes for a new copy is stored by the time it ends. A copy of
    // another program made at once would take the field's place before the change's own read.
    auto monitor = locator.get<ClipboardMonitorService>();
    ASSERT_TRUE(monitor);
    awaitTask(monitor->read(false));
    // Confirms that the read just awaited really had the field's text before it.
    EXPECT_EQ(QApplication::clipboard()->text(), "typed here");
    EXPECT_FALSE(storedTexts().contains("typed here")) << storedTexts().join(", ").toStdString();

    // A copy made by another program afterwards is recorded, and it is the only new item.
    OwnerProcess after;
    ASSERT_TRUE(after.startXclip("copied afterwards"));
    ASSERT_TRUE(waitUntil([&] { return storedTexts().contains("copied afterwards"); }, kWait));
    // The setup's three texts with the later copy in front; "typed here" would appear as a fifth
    // entry.
    const QStringList expected{QStringLiteral("copied afterwards"), QStringLiteral("newest card"),
                               QStringLiteral("middle card"), QStringLiteral("oldest card")};
    EXPECT_EQ(storedTexts(), expected) << storedTexts().join(", ").toStdString();
}

// Runs six rounds, three keys on each of two pages, and each must end on the settings page that
// lies beneath.
TEST_F(WindowKeysTest, TheBackKeysLeaveTheAccountPages) {
    AuthUser user;
    user.userId = QStringLiteral("user-1");
    user.email = QStringLiteral("ann@example.org");
    // The setup set only the local sign-in; here an account with an id and an e-mail address is
    // signed in before its pages are opened.
    locator.get<AuthHolder>()->emitAuthenticated(user, QStringLiteral("token-1"));
    struct Back {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Back keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier},
                         {"Alt+Left", Qt::Key_Left, Qt::AltModifier},
                         {"Backspace", Qt::Key_Backspace, Qt::NoModifier}};
    for (const QString &page : {routes::accountDetails, routes::resetPassword}) {
        for (const Back &back : keys) {
            // Each round starts over with go, so a failure in one does not carry into the next.
            // The page is then pushed on top, which gives the back keys something to return to.
            router().go(routes::settings);
            ASSERT_TRUE(waitForRoute(routes::settings));
            router().push(page);
            ASSERT_TRUE(waitForRoute(page));
            // Kept so that the focus can later be moved off the password field and onto the page
            // itself.
            QWidget *shownPage = root->view()->routerView()->visibleWidget();
            if (page == routes::resetPassword) {
                // Backspace deletes in the password field and leaves the page alone.
                auto *password = shown<QLineEdit>(QStringLiteral("newPassword"));
                ASSERT_NE(password, nullptr);
                // Set by hand and then awaited, so the test does not depend on where the page puts
                // the focus at first.
                password->setFocus();
                ASSERT_TRUE(waitUntil([&] { return focused() == password; }, kWait));
                type(QStringLiteral("abc"));
                press(Qt::Key_Backspace);
                EXPECT_EQ(password->text(), "ab");
                ASSERT_EQ(currentRoute(), page);
                // Backspace is a back key only outside a text field, so the field must lose the
                // focus before the keys are tried.
                shownPage->setFocus();
            }
            press(back.key, back.modifiers);
            EXPECT_TRUE(waitForRoute(routes::settings)) << back.what << " on " << page.toStdString();
        }
    }
}

// Opens the menu twice, once with each key, starting from the same card both times.
TEST_F(WindowKeysTest, TheMenuKeyAndShiftF10OpenTheFocusedCardsMenu) {
    ASSERT_TRUE(grid());
    // Moves off row 0, so that a focus falling back to the first card would be noticed.
    press(Qt::Key_Right);
    ASSERT_EQ(focusedCardText(), "middle card");
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        press(key, modifiers);
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr) << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
        QStringList entries;
        // All entries are collected, so a failed check prints what the menu did contain.
        for (QAction *action : menu->actions()) entries << action->text();
        EXPECT_TRUE(entries.contains("Copy to Clipboard")) << entries.join(", ").toStdString();
        // The open popup gets this key, not the window; the route checked below shows that the
        // shell did not act on it too.
        press(Qt::Key_Escape);
        // The menu has to be gone before the next round, or the next key would go to it.
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, kWait));
        EXPECT_EQ(focusedCardText(), "middle card") << "the card keeps the focus when the menu closes";
        EXPECT_EQ(currentRoute(), routes::home) << "Escape closed the menu only";
    }
}

// Walks through two questions, one about deleting a card and one about dropping edits; in both the
// cancel button has the focus, so a hasty Enter does no harm.
TEST_F(WindowKeysTest, EnterOnADestructiveQuestionKeepsWhatItWouldDestroy) {
    ASSERT_TRUE(grid());
    // The card's menu from the keyboard, its last entry "Delete", and Enter on the question.
    press(Qt::Key_Menu);
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // In a menu that has just opened, with no entry active, Up goes to the last one.
    press(Qt::Key_Up);
    ASSERT_TRUE(menu->activeAction());
    // Fatal on purpose: with another entry active, the Enter that follows would trigger something
    // else.
    ASSERT_EQ(menu->activeAction()->text(), "Delete");
    press(Qt::Key_Return);
    ConfirmDialogPanel *question = openQuestion();
    ASSERT_NE(question, nullptr);
    // Enter presses the focused button, so this is the reason the next key cancels.
    EXPECT_EQ(focused(), question->cancelButton());
    press(Qt::Key_Return);
    // The count is taken only after the question has closed, when the answer has been acted on.
    ASSERT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }, kWait));
    EXPECT_EQ(storedItems().size(), 3) << "Enter deleted the item";
    // Also prepares the second half, whose Menu key must reach a card again.
    EXPECT_TRUE(waitForFirstCard()) << "the card has the focus again: " << focusedName().toStdString();

    // "Discard changes?" over the preview with an edited title: Enter keeps the edits.
    press(Qt::Key_Menu);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction *preview = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().contains("Preview")) preview = action;
    ASSERT_NE(preview, nullptr);
    // Chosen directly instead of with the arrows, so the test does not depend on the entry's place
    // in the menu.
    menu->setActiveAction(preview);
    press(Qt::Key_Return);
    auto *title = shown<QLineEdit>(QStringLiteral("titleField"));
    ASSERT_NE(title, nullptr);
    title->setFocus();
    ASSERT_TRUE(waitUntil([&] { return focused() == title; }, kWait));
    // Any typed text counts as an edit; without one, Escape would close the preview with no
    // question.
    type(QStringLiteral("Work"));
    press(Qt::Key_Escape);
    // Waits for the title as well as the type, so that the right question is answered and not
    // merely some confirmation.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *top = dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel());
            return top && top->titleLabel()->text() == "Discard changes?";
        },
        kWait));
    // Returns at once, since the panel was seen just before; this only fetches the pointer.
    question = openQuestion();
    EXPECT_EQ(focused(), question->cancelButton());
    press(Qt::Key_Return);
    // The focus coming back to the field shows that the question closed and the preview stayed.
    ASSERT_TRUE(waitUntil([&] { return focused() == title; }, kWait)) << focusedName().toStdString();
    EXPECT_EQ(title->text(), "Work");
    EXPECT_TRUE(title->isVisible()) << "Enter discarded the edits";
}

// Fills in the form with the keyboard alone, then compares what was saved with what was typed.
TEST_F(WindowKeysTest, TheCollectionEditorMovesOnWithTabAndSavesWithEnter) {
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::collections));
    // The id "new" opens the editor with an empty form instead of an existing collection.
    router().go(routes::createEditCollection, {{QStringLiteral("id"), QStringLiteral("new")}});
    auto *title = shown<QLineEdit>(QStringLiteral("collectionTitleField"));
    auto *description = shown<QPlainTextEdit>(QStringLiteral("collectionDescriptionField"));
    auto *cancel = shown<QPushButton>(QStringLiteral("collectionCancelButton"));
    auto *save = shown<QPushButton>(QStringLiteral("collectionSaveButton"));
    // Fatal if any is missing, since all four are dereferenced below.
    ASSERT_TRUE(title && description && cancel && save);
    title->setFocus();
    ASSERT_TRUE(waitUntil([&] { return focused() == title; }, kWait));
    type(QStringLiteral("Work"));
    press(Qt::Key_Tab);
    // Checked before typing, because the letters go to whatever widget has the focus.
    ASSERT_EQ(focused(), description);
    type(QStringLiteral("notes"));
    press(Qt::Key_Tab);
    // A QPlainTextEdit takes Tab as text by default, which would leave "notes" followed by a tab
    // character here.
    EXPECT_EQ(description->toPlainText(), "notes") << "Tab typed into the description";
    EXPECT_EQ(focused(), cancel) << focusedName().toStdString();

    // The focused button shows it: a ring the unfocused one lacks.
    for (QPushButton *button : {cancel, save}) {
        button->setFocus();
        ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }, kWait));
        // The button is drawn into an image with the focus and again without; equal images would
        // mean that the focus cannot be seen.
        const QImage withFocus = button->grab().toImage();
        // Besides taking the focus from the button, this leaves it in the title after the last
        // round, where the Enter below is pressed.
        title->setFocus();
        ASSERT_TRUE(waitUntil([&] { return title->hasFocus(); }, kWait));
        EXPECT_NE(button->grab().toImage(), withFocus) << button->text().toStdString() << " shows no focus ring";
    }

    // Enter in the title saves.
    press(Qt::Key_Return);
    auto collections = locator.get<ClipCollectionHolder>();
    EXPECT_TRUE(waitUntil(
        [&] {
            // Null while the holder is in another state, so the condition stays false until the
            // collections are loaded.
            const auto *loaded = collections->state().as<ClipCollectionState::Loaded>();
            return loaded && loaded->collections.size() == 1 && loaded->collections.first().title == "Work" &&
                   loaded->collections.first().description == QStringLiteral("notes");
        },
        kWait))
        << "Enter in the title did not save";
    // Saving must close the editor too, not just store the collection.
    EXPECT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }, kWait));
}

// The ways out of an edited form, each pressed on the real window.
struct WayOut {
    const char *what;
    Qt::Key key; // Qt::Key_unknown: the button named `button` is clicked instead
    Qt::KeyboardModifiers modifiers;
    // The widget that has the focus when the key is pressed: the title field, or a button
    // (Backspace outside a text field).
    const char *focusOn;
    // Null for a way out by key. This field, not the key, decides which of the two is used.
    const char *button;
};

// Asks for every way out of a narrow window's edited "Preview" page; "Cancel" keeps the page
// with the typed title, "Confirm" closes it, and without an edit it closes at once.
TEST_F(WindowKeysTest, EveryWayOutOfAnEditedNarrowPreviewAsksFirst) {
    // Narrow enough for the preview to open as a page of the router; the check for an empty dialog
    // host below confirms it.
    window->resize(400, 720);
    ASSERT_TRUE(waitUntil([&] { return window->width() == 400; }, kWait));
    // The route takes the item's id, which is known only after the item has been stored.
    Opt<qint64> newest;
    for (const ClipboardItem &item : storedItems())
        if (item.text == QStringLiteral("newest card")) newest = item.id;
    ASSERT_TRUE(newest);
    // Counts confirmations only, not other panels. It is set to 0 right before each attempt to
    // leave, so the opening of the page cannot affect it.
    int questions = 0;
    QObject::connect(DialogHost::forWindow(window.get()), &DialogHost::dialogOpened, window.get(), [&](QWidget *panel) {
        if (dynamic_cast<ConfirmDialogPanel *>(panel)) ++questions;
    });
    // The back key Backspace is tried from the save button, since in the title field it would
    // delete a letter.
    const WayOut ways[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "titleField", nullptr},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, "titleField", nullptr},
        {"Backspace outside a text field", Qt::Key_Backspace, Qt::NoModifier, "saveButton", nullptr},
        {"the close button", Qt::Key_unknown, Qt::NoModifier, "titleField", "closeButton"},
    };
    // Two passes over the four ways: the first expects a question each time, the second none.
    for (const bool edited : {true, false}) {
        for (const WayOut &way : ways) {
            SCOPED_TRACE(testing::Message() << way.what << (edited ? ", edited" : ", unchanged"));
            // Pushed on top of home, so home is where leaving must lead.
            router().push(routes::preview, {{QStringLiteral("id"), QString::number(*newest)}});
            ASSERT_TRUE(waitForRoute(routes::preview));
            auto *title = shown<QLineEdit>(QStringLiteral("titleField"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(DialogHost::forWindow(window.get())->topPanel(), nullptr) << "the narrow preview is a page";
            title->setFocus();
            ASSERT_TRUE(waitUntil([&] { return focused() == title; }, kWait));
            // Typed while the title has the focus; only afterwards does the focus move to the
            // widget from which the page is left.
            if (edited) type(QStringLiteral("Work"));
            auto *target = shown<QWidget>(QString::fromLatin1(way.focusOn));
            ASSERT_NE(target, nullptr);
            target->setFocus();
            ASSERT_TRUE(waitUntil([&] { return focused() == target; }, kWait));
            // Used twice in an edited round, first to cancel and then to confirm. The ASSERT
            // inside returns from the lambda only, not from the test.
            const auto leave = [&] {
                if (way.button) {
                    auto *button = shown<QAbstractButton>(QString::fromLatin1(way.button));
                    ASSERT_NE(button, nullptr);
                    button->click();
                } else {
                    press(way.key, way.modifiers);
                }
            };
            questions = 0;
            leave();
            if (!edited) {
                EXPECT_TRUE(waitForRoute(routes::home)) << "an unchanged preview closes at once";
                // Checked once the route is home, when a question would already have been counted.
                EXPECT_EQ(questions, 0);
                continue;
            }
            ConfirmDialogPanel *question = openQuestion();
            ASSERT_NE(question, nullptr) << "the preview closed without asking";
            EXPECT_EQ(question->titleLabel()->text(), "Discard changes?");
            EXPECT_EQ(focused(), question->cancelButton());
            // Clicked directly, as the question's own keys have their own test above.
            question->cancelButton()->click();
            ASSERT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }, kWait));
            // Cancel must leave both the page and the typed text as they were.
            EXPECT_EQ(currentRoute(), routes::preview);
            EXPECT_EQ(title->text(), "Work");

            // The question took the focus; the second attempt has to start from the same widget as
            // the first. It must ask again, although the first question was cancelled.
            target->setFocus();
            ASSERT_TRUE(waitUntil([&] { return focused() == target; }, kWait));
            leave();
            question = openQuestion();
            ASSERT_NE(question, nullptr);
            question->confirmButton()->click();
            EXPECT_TRUE(waitForRoute(routes::home));
        }
    }
    // Neither leaving nor confirming may add, remove or reorder an item.
    EXPECT_EQ(storedTexts(), (QStringList{"newest card", "middle card", "oldest card"}));
    // "Work" was typed in four of the rounds, so any way out that saved would leave a title here.
    for (const ClipboardItem &item : storedItems()) EXPECT_EQ(item.title, std::nullopt) << "nothing was saved";
}

// Asks for every way out of the edited collection editor: in a narrow window a page inside
// the shell (the back keys, its back arrow, a shell key to another tab), in a wide one a
// dialog (Escape). "Cancel" keeps what was typed; "Confirm" leaves without saving.
TEST_F(WindowKeysTest, EveryWayOutOfAnEditedCollectionEditorAsksFirst) {
    // Adds the window width, which decides between page and dialog, and the name of the route on
    // which the way out must end.
    struct Case {
        WayOut way;
        int width;
        const char *leadsTo;
    };
    // Seven cases. Ctrl+X starts from the save button because in the title field it would cut
    // text; Ctrl+D is no editing key and works from the field. The back keys lead to the
    // collections, the shell keys to their own tab.
    const Case cases[] = {
        {{"Escape", Qt::Key_Escape, Qt::NoModifier, "collectionTitleField", nullptr}, 400, "collections"},
        {{"Alt+Left", Qt::Key_Left, Qt::AltModifier, "collectionTitleField", nullptr}, 400, "collections"},
        {{"Backspace outside a text field", Qt::Key_Backspace, Qt::NoModifier, "collectionSaveButton", nullptr},
         400,
         "collections"},
        {{"the back arrow", Qt::Key_unknown, Qt::NoModifier, "collectionTitleField", "back"}, 400, "collections"},
        {{"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "collectionTitleField", nullptr}, 400, "home"},
        {{"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "collectionSaveButton", nullptr}, 400, "settings"},
        {{"Escape", Qt::Key_Escape, Qt::NoModifier, "collectionTitleField", nullptr}, 1280, "collections"},
    };
    // Counts confirmations only: at 1280 the editor itself opens as a dialog panel and must not be
    // counted.
    int questions = 0;
    QObject::connect(DialogHost::forWindow(window.get()), &DialogHost::dialogOpened, window.get(), [&](QWidget *panel) {
        if (dynamic_cast<ConfirmDialogPanel *>(panel)) ++questions;
    });
    auto editorShown = [&] { return shown<QLineEdit>(QStringLiteral("collectionTitleField")) != nullptr; };
    for (const bool edited : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.way.what << " at " << c.width << (edited ? ", edited" : ", unchanged"));
            // Set in each round before the editor opens, since the cases differ in width.
            window->resize(c.width, 720);
            ASSERT_TRUE(waitUntil([&] { return window->width() == c.width; }, kWait));
            // Returns to the collections whatever tab the previous round ended on, and the editor
            // is then pushed on top.
            router().go(routes::collections);
            ASSERT_TRUE(waitForRoute(routes::collections));
            router().push(routes::createEditCollection, {{QStringLiteral("id"), QStringLiteral("new")}});
            ASSERT_TRUE(waitForRoute(routes::createEditCollection));
            ASSERT_TRUE(editorShown());
            auto *title = shown<QLineEdit>(QStringLiteral("collectionTitleField"));
            // At 400 the editor is a page and no panel is open; at 1280, above the limit of 576,
            // it is a dialog and a panel is.
            EXPECT_EQ(DialogHost::forWindow(window.get())->topPanel() != nullptr, c.width > 576);
            title->setFocus();
            ASSERT_TRUE(waitUntil([&] { return focused() == title; }, kWait));
            if (edited) type(QStringLiteral("Work"));
            auto *target = shown<QWidget>(QString::fromLatin1(c.way.focusOn));
            ASSERT_NE(target, nullptr);
            target->setFocus();
            ASSERT_TRUE(waitUntil([&] { return focused() == target; }, kWait));
            // Clicks the named button or presses the key, as the case says; it runs a second time
            // after the question has been cancelled.
            const auto leave = [&] {
                if (c.way.button) {
                    auto *button = shown<QAbstractButton>(QString::fromLatin1(c.way.button));
                    ASSERT_NE(button, nullptr);
                    button->click();
                } else {
                    press(c.way.key, c.way.modifiers);
                }
            };
            questions = 0;
            leave();
            if (!edited) {
                EXPECT_TRUE(waitForRoute(QString::fromLatin1(c.leadsTo))) << "an unchanged editor closes at once";
                // An editor left without typing must not have opened a question on the way.
                EXPECT_EQ(questions, 0);
                continue;
            }
            ConfirmDialogPanel *question = openQuestion();
            ASSERT_NE(question, nullptr) << "the editor closed without asking";
            EXPECT_EQ(question->titleLabel()->text(), "Discard changes?");
            question->cancelButton()->click();
            // Cannot wait for an empty dialog host as the preview test does: at 1280 the editor is
            // still the top panel after the question closes. So it waits until the top panel is no
            // longer a question.
            ASSERT_TRUE(waitUntil(
                [&] {
                    return dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel()) ==
                           nullptr;
                },
                kWait));
            EXPECT_EQ(currentRoute(), routes::createEditCollection);
            EXPECT_EQ(title->text(), "Work");

            // Cancelling must not use up the question: the same way out is tried again from the
            // same widget.
            target->setFocus();
            ASSERT_TRUE(waitUntil([&] { return focused() == target; }, kWait));
            leave();
            question = openQuestion();
            ASSERT_NE(question, nullptr);
            question->confirmButton()->click();
            EXPECT_TRUE(waitForRoute(QString::fromLatin1(c.leadsTo)));
            // At 1280 this means that the editor's own dialog has gone along with the question.
            EXPECT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }, kWait));
        }
    }
    // The holder may not be in its loaded state at all; if it is, it must hold no collection.
    const auto *loaded = locator.get<ClipCollectionHolder>()->state().as<ClipCollectionState::Loaded>();
    EXPECT_TRUE(!loaded || loaded->collections.isEmpty()) << "nothing was saved";
}

// Needs two collections, so that one tile is left to take the focus when the other is deleted.
TEST_F(WindowKeysTest, DeletingTheFocusedCollectionLeavesTheFocusOnTheNextTile) {
    auto collections = locator.get<ClipCollectionHolder>();
    for (const char *name : {"First", "Second"}) {
        ClipCollection c;
        c.title = QString::fromUtf8(name);
        c.emoji = QStringLiteral("🏆");
        c.created = DateTime::now();
        c.modified = c.created;
        // The awaited value is set only when the save failed, so an empty one is the success.
        ASSERT_FALSE(awaitTask(collections->saveCollection(c)).has_value());
    }
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::collections));
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "CollectionTile"; }, kWait)) << focusedName().toStdString();
    // Kept for comparing the address only: the tile may be destroyed by the delete, so it must not
    // be dereferenced after that.
    QWidget *first = focused();

    press(Qt::Key_Menu);
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Up picks the last entry of the menu, as with the card's menu, and the text is checked before
    // Enter is pressed.
    press(Qt::Key_Up);
    ASSERT_TRUE(menu->activeAction());
    ASSERT_EQ(menu->activeAction()->text(), "Delete");
    // Takes effect at once: no question has to be answered here, unlike with a card.
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto *loaded = collections->state().as<ClipCollectionState::Loaded>();
            return loaded && loaded->collections.size() == 1;
        },
        kWait));
    // Asks for a different tile, because the old one could still have the focus for a moment after
    // the collection is gone.
    EXPECT_TRUE(waitUntil([&] { return focusedName() == "CollectionTile" && focused() != first; }, kWait))
        << focusedName().toStdString();
    // A last check through the keyboard: if no widget of the window had the focus, the shortcut
    // would not arrive.
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(waitForRoute(routes::home)) << "the shortcuts are dead after the delete";
}

// Closes three dialogs in turn, the licences over About, then About itself, then the quit
// question, and checks after each who has the focus.
TEST_F(WindowKeysTest, TheWindowHasTheFocusAgainAfterAboutTheLicencesAndTheQuitQuestion) {
    // openbox gives the focus to the window focused last when one closes, whatever the program
    // does; other window managers leave it with the desktop, as X does when none runs. The
    // dialogs are closed without one, so only the program can bring the focus back.
    if (windowManager.startedOwn()) {
        // Only a window manager started for this test is ended; one that was already running is
        // left alone.
        windowManager.stop();
        ASSERT_FALSE(WindowManagerProcess::ewmhWindowManagerRuns());
    }
    // Asked of the X server, which knows best: Qt may not have heard yet that the window
    // manager took the focus away as it ended.
    DesktopWindow desktopWindow(window.get());
    // Repeats until the X server and Qt agree, since either may learn of a change of focus before
    // the other.
    const auto giveTheWindowTheFocus = [&] {
        return waitUntil(
            [&] {
                if (desktopWindow.isFocused() && QApplication::activeWindow() == window.get()) return true;
                // Asks again only if the server says the focus is elsewhere; otherwise Qt merely
                // has to catch up.
                if (!desktopWindow.isFocused()) desktopWindow.focus();
                return false;
            },
            kWait);
    };
    ASSERT_TRUE(giveTheWindowTheFocus());

    press(Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(waitForRoute(routes::settings));
    QWidget *about = shown(QStringLiteral("AboutTile"));
    ASSERT_NE(about, nullptr);
    // This widget stands for the place the user was at; the focus must come back to it and not
    // just to the window.
    QWidget *before = shown(QStringLiteral("generalTab"));
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return focused() == before; }, kWait)) << focusedName().toStdString();

    QTest::mouseClick(about, Qt::LeftButton);
    // The click has returned while the box is open, so About does not block its caller.
    QMessageBox *box = topLevel<QMessageBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == box; }, kWait));
    auto *licences = box->findChild<QPushButton *>(QStringLiteral("viewLicences"));
    ASSERT_NE(licences, nullptr);
    licences->click();
    QDialog *licencesDialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Looked up as a child of the About box, and accepted only once it is the active
            // window.
            licencesDialog = box->findChild<QDialog *>(QStringLiteral("LicencesDialog"));
            return licencesDialog && QApplication::activeWindow() == licencesDialog;
        },
        kWait));
    // Sent to the dialog's own window; press would send it to the main window.
    QTest::keyClick(licencesDialog->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == box; }, kWait))
        << "closing the licences left the focus with the desktop";
    // About has the focus when it is closed, whoever gave it back.
    if (QApplication::activeWindow() != box) box->activateWindow();
    // Fatal, because the Escape that follows is meant for About as the active window.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == box; }, kWait));
    QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(focusBackOn(before)) << "closing About left the focus with the desktop";

    // The tray's quit question answered "No", asked while the window has the focus.
    ASSERT_TRUE(giveTheWindowTheFocus());
    // The starting point for the second half: unless this widget has the focus now, its return
    // would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return focused() == before; }, kWait)) << focusedName().toStdString();
    TrayHost *tray = root->trayHost();
    ASSERT_NE(tray, nullptr);
    // Calls the tray's handler directly with the last menu entry, which asks before quitting, so
    // no tray icon is needed.
    tray->onTrayMenuItemClick(TrayHost::trayMenuEntries().last());
    QMessageBox *question = topLevel<QMessageBox>();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == question; }, kWait));
    QPushButton *no = nullptr;
    // The button is found by its text and clicked; "Yes" would quit the program in the middle of
    // the test.
    for (QAbstractButton *button : question->buttons())
        if (button->text() == "No") no = qobject_cast<QPushButton *>(button);
    ASSERT_NE(no, nullptr);
    no->click();
    EXPECT_TRUE(focusBackOn(before)) << "answering No left the focus with the desktop";
}

// The exported card is deliberately not the first, so that a focus falling back to row 0 is told
// apart from one that stayed.
TEST_F(WindowKeysWithFileTest, AfterExportTheCardItCameFromKeepsTheFocus) {
    // Three texts and the file make 4.
    ASSERT_TRUE(waitUntil([&] { return grid() && grid()->clipModel()->itemCount() == 4; }, kWait));
    // Row -1, when no card has the focus, gives a null item and so false.
    const auto isFileCard = [&] {
        const int row = focusedCard();
        const ClipboardItem *card = row >= 0 ? grid()->clipModel()->itemAt(row) : nullptr;
        return card && card->type == ClipItemType::file;
    };
    // The file is the oldest item, so it is at row 3 and takes three steps from row 0; the limit
    // of 4 ends the loop if it is not found.
    for (int i = 0; i < 4 && !isFileCard(); ++i) press(Qt::Key_Right);
    ASSERT_TRUE(isFileCard()) << focusedCard();
    const int fileRow = focusedCard();
    ASSERT_GT(fileRow, 0);
    // The list widget itself holds the focus, and the card is its current index; both are checked
    // at the end.
    QWidget *list = focused();

    press(Qt::Key_Menu);
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction *exportEntry = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == "Export") exportEntry = action;
    ASSERT_NE(exportEntry, nullptr);
    // Makes "Export" the entry that the Return below triggers, wherever it stands in the menu.
    menu->setActiveAction(exportEntry);
    // "Save to" runs its own event loop until it is answered: it is dismissed with Escape from
    // a timer, once it is shown and has the keyboard.
    bool dismissed = false;
    // Runs inside the dialog's event loop, while the test's own code is held up in press.
    QTimer dismisser;
    dismisser.setInterval(20);
    QObject::connect(&dismisser, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            // Skips a dialog that is not yet active, since Escape should arrive only when it has
            // the keyboard; the next tick tries again.
            if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog) continue;
            dismissed = true;
            // Stopped before the key is sent, so that no further tick acts while the dialog is
            // closing.
            dismisser.stop();
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            return;
        }
    });
    // Started before the Return, which does not come back until the dialog is closed.
    dismisser.start();
    press(Qt::Key_Return);
    // Tells a dialog that never appeared from one that was dismissed; only after the second do the
    // focus checks mean anything.
    ASSERT_TRUE(waitUntil([&] { return dismissed; }, kWait)) << "no save dialog";
    EXPECT_TRUE(focusBackOn(list));
    // The list having the focus is not enough: its current row must still be that of the file.
    EXPECT_EQ(focusedCard(), fileRow) << "the focus jumped to another card";
}

} // namespace
