// The window frame, the tray host and the show/hide hotkey as the root view builds them, with
// the real registrations on the offscreen platform.

#include "app/root/AppRoot.h"
#include "app/root/HotkeyListener.h"
#include "app/root/TrayHost.h"
#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "base/router/Router.h"
#include "cloud/auth/AuthHolder.h"
#include "desktop/DesktopWindow.h"
#include "model/hotkey/HotkeyText.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppRouteTable.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/browser/home/HomePage.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/browser/list/LoadMoreButton.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"
#include "ui/common/SnackbarView.h"
#include "ui/window/WindowActionHolder.h"
#include "ui/window/WindowFrameState.h"
#include "ui/window/WindowTitleBar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

QString hotkeyText(const QString &identifier, quint32 usage, const QString &scope = QStringLiteral("inapp")) {
    return QStringLiteral(R"({"identifier":"%1","key":{"usageCode":%2},"modifiers":["alt","control"],"scope":"%3"})")
        .arg(identifier)
        .arg(usage)
        .arg(scope);
}

const QString kFirstHotkey = hotkeyText(QStringLiteral("11111111-1111-4111-8111-111111111111"), 0x70014);  // Q
const QString kSecondHotkey = hotkeyText(QStringLiteral("22222222-2222-4222-8222-222222222222"), 0x70019); // V

class WindowRootTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override {
        registerServices();
        locator.get<AuthHolder>()->setLocalSignedIn(true);
        startRoot();
        ASSERT_TRUE(waitUntil([&] { return root->view()->router()->current().name == routes::home; }));
        config = locator.get<AppConfigHolder>();
        ASSERT_TRUE(waitUntil([&] { return !config->state().loaded().isLoading; }));
    }
    void TearDown() override { shutDown(); }

    QMessageBox *openMessageBox() {
        QMessageBox *box = nullptr;
        waitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<QMessageBox *>(widget); found && found->isVisible()) box = found;
            return box != nullptr;
        });
        return box;
    }

    std::shared_ptr<AppConfigHolder> config;
};

TEST_F(WindowRootTest, TrayMenuHasItsHeadingASeparatorAndQuit) {
    const QList<TrayMenuEntry> entries = root->trayHost()->tray().contextMenu();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].label, "Quillet Clipboard");
    EXPECT_FALSE(entries[0].enabled);
    EXPECT_EQ(entries[1].kind, TrayMenuEntry::Kind::separator);
    EXPECT_EQ(entries[2].key, "quit_app");
    EXPECT_EQ(entries[2].label, "Quit");
    EXPECT_TRUE(entries[2].enabled);
    EXPECT_NE(entries[0].id, entries[2].id);

    // The menu the desktop shows: the first two rows cannot be chosen.
    const QList<QAction *> actions = root->trayHost()->tray().menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_EQ(actions[2]->text(), "Quit");
}

TEST_F(WindowRootTest, LeftPressOnTheTrayIconTogglesTheWindow) {
    window->show();
    ASSERT_TRUE(window->isVisible());
    Q_EMIT root->trayHost()->tray().leftButtonPressed();
    EXPECT_FALSE(window->isVisible());
    Q_EMIT root->trayHost()->tray().leftButtonPressed();
    EXPECT_TRUE(window->isVisible());
    // The tray does not touch the Smart Paste target.
    EXPECT_FALSE(root->windowFrame()->lastFocusedWindow().has_value());
}

TEST_F(WindowRootTest, QuitAsksFirstAndNoKeepsTheProgramRunning) {
    LogCapture log("quillet.app");
    root->trayHost()->tray().menu()->actions().at(2)->trigger();
    QPointer<QMessageBox> box = openMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Quillet Clipboard");
    EXPECT_EQ(box->text(), "Are you sure you want to quit?");
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    QStringList buttons;
    for (QAbstractButton *button : box->buttons()) buttons << button->text();
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"No", "Yes"}));
    for (QAbstractButton *button : box->buttons())
        if (button->text() == "No") button->click();
    EXPECT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
    QTest::qWait(100);
    EXPECT_FALSE(log.joined().contains("Shutting down")) << log.joined().toStdString();
}

// The menu is set at start, before the settings tell the language: it follows the language
// the program shows, and so does the question "Quit" asks.
TEST_F(WindowRootTest, TheTrayMenuAndTheQuitQuestionFollowTheLanguage) {
    struct LanguageCase {
        const char *locale;
        const char *quit;
        const char *question;
        QStringList buttons; // sorted
        const char *no;
    };
    const LanguageCase cases[] = {
        {"de", "Beenden", "Möchtest du das Programm wirklich beenden?", {"Ja", "Nein"}, "Nein"},
        {"fr", "Quitter", "Voulez-vous vraiment quitter\u00a0?", {"Non", "Oui"}, "Non"},
        {"es", "Salir", "¿Seguro que quieres salir?", {"No", "Sí"}, "No"},
        {"en", "Quit", "Are you sure you want to quit?", {"No", "Yes"}, "No"},
    };
    for (const LanguageCase &c : cases) {
        SCOPED_TRACE(c.locale);
        awaitTask(config->setLocale(QString::fromLatin1(c.locale)));
        const auto quitAction = [&] { return root->trayHost()->tray().menu()->actions().value(2); };
        ASSERT_TRUE(waitUntil([&] { return quitAction() && quitAction()->text() == QString::fromUtf8(c.quit); }))
            << (quitAction() ? quitAction()->text().toStdString() : "no entry");
        const QList<TrayMenuEntry> entries = root->trayHost()->tray().contextMenu();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0].label, "Quillet Clipboard");
        EXPECT_EQ(entries[2].key, "quit_app");

        quitAction()->trigger();
        QPointer<QMessageBox> box = openMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Quillet Clipboard");
        EXPECT_EQ(box->text(), QString::fromUtf8(c.question));
        QStringList buttons;
        for (QAbstractButton *button : box->buttons()) buttons << button->text();
        buttons.sort();
        EXPECT_EQ(buttons, c.buttons);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QString::fromUtf8(c.no)) button->click();
        ASSERT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
    }
}

// This display has no notification area: hidden, the window could come back only by the
// hotkey, so closing minimises it, and says why once, where it can be read: when the window is
// back and has the focus again, not inside the minimised window, also where the platform
// reports the window as normal while it is still away (Wayland's window protocol has no
// minimised state: the toolkit reports a normal window right after minimising it). The bar
// stays until its "OK".
TEST_F(WindowRootTest, WithoutATrayIconClosingMinimisesTheWindowAndSaysWhyOnceItIsBackAndFocused) {
    ASSERT_FALSE(root->trayHost()->tray().isShown());
    SnackbarHost *messenger = appMessengerKey.messenger();
    ASSERT_NE(messenger, nullptr);
    QStringList shown;
    QObject::connect(&messenger->queue(), &SnackbarQueue::currentChanged, messenger, [&] {
        if (const Snackbar *current = messenger->queue().current()) shown << current->text;
    });
    // What came up and what waits.
    const auto told = [&] {
        return shown.count(WindowFrameState::minimizedInsteadText()) + messenger->queue().waitingCount();
    };
    ASSERT_NE(root->view()->titleBar(), nullptr) << "the view puts the title bar above the pages";
    // The offscreen platform has no window manager: the test moves the focus as one would, away
    // from a minimised window and onto one brought back.
    const auto focus = [&](QWidget *active) {
        QApplication::setActiveWindow(active);
        return waitUntil([&] { return window->isActiveWindow() == (active != nullptr); });
    };
    window->show();
    ASSERT_TRUE(focus(window.get()));

    QTest::mouseClick(root->view()->titleBar()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    ASSERT_NE(root->view(), nullptr) << "the views stay";
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(told(), 0) << "nobody would read it in the minimised window";
    // As Wayland's platform does: normal again at once, still active, the focus lost after.
    window->windowHandle()->setWindowStates(Qt::WindowNoState);
    ASSERT_TRUE(waitUntil([&] { return !window->isMinimized(); }));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(told(), 0) << "reported normal right after the minimise, but never away";
    ASSERT_TRUE(focus(nullptr));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(told(), 0) << "away";

    ASSERT_TRUE(focus(window.get()));
    ASSERT_TRUE(waitUntil([&] { return told() == 1; }));
    ASSERT_NE(messenger->queue().current(), nullptr);
    EXPECT_EQ(messenger->queue().current()->text, WindowFrameState::minimizedInsteadText());
    EXPECT_EQ(messenger->queue().scheduledDuration(), std::nullopt) << "it stays until acted on";
    ASSERT_NE(messenger->currentView(), nullptr);
    QAbstractButton *ok = messenger->currentView()->actionButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return messenger->queue().current() == nullptr; }));

    // Said once.
    QTest::mouseClick(root->view()->titleBar()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isMinimized());
    ASSERT_TRUE(focus(nullptr));
    window->showNormal();
    ASSERT_TRUE(focus(window.get()));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(told(), 1) << "said once";
    EXPECT_EQ(messenger->queue().current(), nullptr);
}

// The notice counts as told only once its bar has been on screen: one that waited behind
// another bar comes up after it, one cleared away before it came up is told at the next return.
TEST_F(WindowRootTest, TheMinimisedNoticeCountsAsToldOnlyOnceItWasOnScreen) {
    SnackbarHost *messenger = appMessengerKey.messenger();
    ASSERT_NE(messenger, nullptr);
    ASSERT_NE(root->view()->titleBar(), nullptr);
    const auto focus = [&](QWidget *active) {
        QApplication::setActiveWindow(active);
        return waitUntil([&] { return window->isActiveWindow() == (active != nullptr); });
    };
    const auto closeAndReturn = [&] {
        QTest::mouseClick(root->view()->titleBar()->closeButton(), Qt::LeftButton);
        EXPECT_TRUE(window->isMinimized());
        EXPECT_TRUE(focus(nullptr));
        window->showNormal();
        EXPECT_TRUE(focus(window.get()));
    };
    const auto notice = [&]() -> const Snackbar * {
        const Snackbar *current = messenger->queue().current();
        return current && current->text == WindowFrameState::minimizedInsteadText() ? current : nullptr;
    };
    window->show();
    ASSERT_TRUE(focus(window.get()));

    // Behind a bar of work under way, cleared away with it before it came up.
    showAppSnackbar(QStringLiteral("Syncing"), {.loading = true});
    closeAndReturn();
    ASSERT_TRUE(waitUntil([&] { return messenger->queue().waitingCount() == 1; }));
    EXPECT_EQ(notice(), nullptr);
    messenger->queue().clear();
    ASSERT_TRUE(runQueuedWork());

    // Told at the next return, behind another such bar: it comes up when that one ends.
    const SnackbarHandle busy = showAppSnackbar(QStringLiteral("Syncing"), {.loading = true});
    closeAndReturn();
    ASSERT_TRUE(waitUntil([&] { return messenger->queue().waitingCount() == 1; }));
    busy.close();
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }));
    ASSERT_NE(messenger->currentView(), nullptr);
    ASSERT_NE(messenger->currentView()->actionButton(), nullptr);
    QTest::mouseClick(messenger->currentView()->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return messenger->queue().current() == nullptr; }));

    closeAndReturn();
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(messenger->queue().current(), nullptr) << "told once it was on screen";
}

TEST_F(WindowRootTest, TheWindowModesAreReadBackAtStart) {
    std::shared_ptr<WindowActionHolder> actions = root->windowActions();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !actions->state().loaded().loading; }));
    EXPECT_EQ(actions->compactSize(), QSize(368, 720));
    EXPECT_NE(locator.get<WindowActionHolder>(), locator.get<WindowActionHolder>()) << "a factory";
}

TEST_F(WindowRootTest, ToggleShowsAHiddenWindowAndHidesAFocusedOne) {
    WindowFrameState *frame = root->windowFrame();
    ASSERT_NE(frame, nullptr);
    window->hide();
    EXPECT_FALSE(awaitTask(frame->toggleWindow())) << "shown, not hidden";
    EXPECT_TRUE(window->isVisible());
    // The offscreen platform has no window manager to hand the focus over.
    if (!window->isActiveWindow()) QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    EXPECT_TRUE(awaitTask(frame->toggleWindow())) << "hidden";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(findWindowFrameState(root->view()), frame) << "views below find the frame";
}

// Whatever had the focus while the window was away (a card further on, the "Load More" cell
// after a click on it), the summoned window has the newest card focused, so the first Enter
// picks it.
TEST_F(WindowRootTest, EachSummonFocusesTheNewestCard) {
    auto *home = window->findChild<HomePage *>();
    ASSERT_NE(home, nullptr);
    // The page starts reading its first page as it is built. Read from the empty history and
    // answered after the refresh below, that page would come last (a load applies its page to
    // the list as it is then) and take "Load More" away: the items are stored once it is in.
    ASSERT_TRUE(waitUntil([&] { return !home->list().current().loading; }));
    QList<ClipboardItem> items;
    for (int i = 0; i < 55; ++i) items.append(ClipboardItem::fromText(QStringLiteral("item %1").arg(i)));
    locator.get<ObjectDatabase>()->clipboardItems().putAll(items);
    awaitTask(home->list().load(true));
    ClipboardListView *grid = home->listView();
    ASSERT_TRUE(waitUntil([&] { return grid->loadMoreButton() != nullptr; }));
    const qint64 newest = home->list().current().items.first().id;

    struct Summon {
        const char *name;
        std::function<void()> away;
        std::function<void()> summon;
    };
    WindowFrameState *frame = root->windowFrame();
    TrayHost *tray = root->trayHost();
    const std::function<void()> elsewhere = [&] { grid->setCurrentIndex(grid->model()->index(3, 0)); };
    const std::function<void()> loadMore = [&] {
        LoadMoreButton *button = grid->loadMoreButton();
        ASSERT_NE(button, nullptr) << "the second page is still to come";
        button->setFocus();
        button->click();
        waitUntil([&] { return home->list().current().items.size() == 55; });
    };
    const std::function<void()> hotkey = [&] { awaitTask(frame->toggleWindow()); };
    const std::function<void()> trayIcon = [&] { Q_EMIT tray->tray().leftButtonPressed(); };
    const std::function<void()> trayShow = [&] {
        TrayMenuEntry show;
        show.key = QStringLiteral("show_window");
        tray->onTrayMenuItemClick(show);
    };
    for (const Summon &c : {Summon{"hotkey after another card", elsewhere, hotkey},
                            Summon{"tray icon after another card", elsewhere, trayIcon},
                            Summon{"tray show after another card", elsewhere, trayShow},
                            Summon{"hotkey after Load More", loadMore, hotkey}}) {
        SCOPED_TRACE(c.name);
        window->show();
        c.away();
        window->hide();
        c.summon();
        ASSERT_TRUE(window->isVisible());
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == grid; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(grid->currentIndex().data(ClipListModel::LocalIdRole).toLongLong(), newest);
    }
}

TEST_F(WindowRootTest, HotkeyConditionComparesTheStoredTexts) {
    struct Case {
        Opt<QString> before;
        Opt<QString> after;
        bool changed;
    };
    const Case cases[] = {
        {std::nullopt, kFirstHotkey, true},  // the first load of a stored hotkey
        {kFirstHotkey, kFirstHotkey, false}, // the same text again registers nothing new
        {kFirstHotkey, kSecondHotkey, true}, {kFirstHotkey, std::nullopt, true}, // cleared
        {std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        AppConfig before;
        before.toggleHotkey = c.before;
        AppConfig after;
        after.toggleHotkey = c.after;
        AppConfigState::Loaded a;
        a.config = before;
        AppConfigState::Loaded b;
        b.config = after;
        EXPECT_EQ(HotkeyListener::hotkeyChanged(AppConfigState(a), AppConfigState(b)), c.changed)
            << c.before.value_or("none").toStdString() << " -> " << c.after.value_or("none").toStdString();
    }
}

TEST_F(WindowRootTest, StoredHotkeyIsRegisteredReplacedAndCleared) {
    HotkeyListener *listener = root->hotkeyListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(listener->registeredHotkey().has_value()) << "nothing stored yet";

    awaitTask(config->setToggleHotkey(kFirstHotkey));
    ASSERT_TRUE(listener->registeredHotkey().has_value());
    const Hotkey first = *listener->registeredHotkey();
    EXPECT_EQ(first.identifier, "11111111-1111-4111-8111-111111111111");

    // A text that cannot be read leaves the registration as it was.
    {
        LogCapture log("quillet.app");
        awaitTask(config->setToggleHotkey(QStringLiteral(R"({"identifier":"x","key":{}})")));
        EXPECT_TRUE(log.joined().contains("cannot be read")) << log.joined().toStdString();
    }
    ASSERT_TRUE(listener->registeredHotkey().has_value());
    EXPECT_EQ(*listener->registeredHotkey(), first);

    awaitTask(config->setToggleHotkey(kSecondHotkey));
    ASSERT_TRUE(listener->registeredHotkey().has_value());
    EXPECT_EQ(listener->registeredHotkey()->identifier, "22222222-2222-4222-8222-222222222222");

    // A late press of the replaced hotkey does nothing; the new one toggles the window.
    window->hide();
    listener->onHotkeyPressed(first);
    QTest::qWait(300);
    EXPECT_FALSE(window->isVisible());
    listener->onHotkeyPressed(*listener->registeredHotkey());
    EXPECT_TRUE(waitUntil([&] { return window->isVisible(); }));

    awaitTask(config->setToggleHotkey(std::nullopt));
    EXPECT_FALSE(listener->registeredHotkey().has_value());
    // The toggle's settling wait ends within the test, so no coroutine is left waiting (and
    // reported as a leak) when the program exits.
    QTest::qWait(WindowFrameState::kSettleMilliseconds * 4);
}

} // namespace
