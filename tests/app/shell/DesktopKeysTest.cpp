// The keys of the main window where the desktop puts them, and the window's own controls, on
// the X server under a window manager without a notification area: the program's own services
// over a fresh data folder and the test backend, its root view in a real window, the keys
// pressed through the window as the keyboard delivers them, and what they press found by name.

#include "app/root/AppRoot.h"
#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "base/router/ShellFrame.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/backend/BackendClient.h"
#include "desktop/DesktopWindow.h"
#include "model/ClipCollection.h"
#include "model/DateTime.h"
#include "servers/backend/TestBackend.h"
#include "store/db/ObjectDatabase.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppRouteTable.h"
#include "support/AwaitTask.h"
#include "support/ResizeWindow.h"
#include "support/WindowManagerProcess.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/TimeField.h"
#include "ui/settings/AppearanceTiles.h"
#include "ui/settings/SettingsPage.h"
#include "ui/vault/VaultHolder.h"
#include "ui/vault/VaultPage.h"
#include "ui/window/WindowActionHolder.h"
#include "ui/window/WindowFrameState.h"
#include "ui/window/WindowModeButtons.h"
#include "ui/window/WindowTitleBar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The upper bound for anything that depends on the window manager or the running program; a wait
// ends as soon as its condition holds.
constexpr std::chrono::milliseconds kDesktopWait(10000);
const QString kAnn = QStringLiteral("ann@example.org");
const QString kAnnPassword = QStringLiteral("right password");

// SetUp only registers the services. The root and its window come later, through showOn() or
// startSignedIn(), so a test can save cards or sign in before the program's view exists.
class DesktopKeysTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override {
        // Skipping here leaves out the test body, but TearDown still runs, with no root made.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X server";
        ASSERT_TRUE(windowManager.ensureRunning());
        ASSERT_TRUE(backend.start());
        // A vault made on another device: this one is asked for its key file.
        backend.addUser(kAnn, kAnnPassword, QJsonObject{{"enc1", "c2VhbGVk"}, {"enc2KeyId", "key-of-ann"}});
        // The address is known only once the backend has started, and the variables have to be in
        // place before the services are registered.
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        registerServices();
    }
    void TearDown() override {
        // No root exists when the test was skipped or SetUp stopped early.
        if (root) shutDown();
        // The database has to be closed before the next test opens its own. This is an EXPECT, so
        // the variables below are removed even when it fails: they belong to the whole process and
        // would reach later tests.
        EXPECT_TRUE(waitUntil([] { return ObjectDatabase::findOpen() == nullptr; }));
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY"}) qunsetenv(name);
    }

    // The window shown and active, on `route`.
    void showOn(const QString &route) {
        // startSignedIn() has started the root already; the other paths leave it to this call.
        if (!root) startRoot();
        window->show();
        DesktopWindow desktopWindow(window.get());
        // Activation is up to the window manager and may take a while, so each failed poll asks
        // for the focus again. Without an active window, no widget would have the keyboard focus.
        ASSERT_TRUE(waitUntil(
            [&] {
                if (QApplication::activeWindow() == window.get()) return true;
                desktopWindow.focus();
                return false;
            },
            kDesktopWait))
            << "the window manager did not activate the window";
        // Nothing here navigates: the program has to arrive at the route by itself, from its
        // sign-in state.
        ASSERT_TRUE(waitUntil([&] { return router().current().name == route; }, kDesktopWait))
            << router().current().name.toStdString();
    }
    // Signed in locally on the home grid with `cards` saved oldest first, the newest focused.
    void startLocally(const QStringList &cards = {"oldest card", "middle card", "newest card"}) {
        // Set before showOn() starts the root, so the program comes up signed in.
        locator.get<AuthHolder>()->setLocalSignedIn(true);
        for (const QString &text : cards)
            awaitTask(locator.get<OfflinePersistanceHolder>()->saveItem(ClipboardItem::fromText(text)));
        showOn(routes::home);
        // Row 0 is the newest card. The tests may press keys as soon as this returns, since it
        // means that both the list has the focus and a card is current.
        ASSERT_TRUE(waitUntil([&] { return focusedCard() == 0; }, kDesktopWait)) << focusedName();
    }
    // The client gets its session before the root starts; the holder takes it up only at
    // checkSession(), after which the state and then the home route are waited for.
    void startSignedIn() {
        awaitTask(locator.get<BackendClient>()->signInWithPassword(kAnn, kAnnPassword));
        auto auth = locator.get<AuthHolder>();
        startRoot();
        auth->checkSession();
        ASSERT_TRUE(waitUntil([&] { return auth->state().is<AuthState::Authenticated>(); }, kDesktopWait));
        showOn(routes::home);
    }

    Router &router() { return *root->view()->router(); }
    // The key goes to the native window, not to a chosen widget, so Qt's own routing decides who
    // receives it: the focused widget, a shortcut or an open popup.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    // For Latin-1 text only: toLatin1() gives 0 for any other character.
    void type(const QString &text) {
        for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
    }
    QWidget *focused() { return QApplication::focusWidget(); }
    std::string focusedName() {
        return focused() ? (focused()->metaObject()->className() + (" " + focused()->objectName())).toStdString()
                         : "(nothing)";
    }
    // Waits for a visible widget of that name and type and returns null when the time runs out, so
    // callers have to test the result. Hidden widgets of the same name are passed over; of several
    // visible ones, the last found is returned.
    template <typename W = QWidget> W *shown(const QString &name) {
        W *found = nullptr;
        waitUntil(
            [&] {
                for (W *w : window->findChildren<W *>(name))
                    if (w->isVisible()) found = w;
                return found != nullptr;
            },
            kDesktopWait);
        return found;
    }
    DialogHost *dialogs() { return DialogHost::forWindow(window.get()); }
    // The settings tab that shows the widget named `name`.
    template <typename W = QWidget> W *onSettingsTab(const QString &name) {
        router().go(routes::settings);
        auto *settings = shown<SettingsPage>(QStringLiteral("SettingsPage"));
        if (!settings) return nullptr;
        // A widget on a tab page is visible only while its tab is current, so the tabs are turned
        // one by one. The matching tab stays open, ready for the caller to focus the widget.
        for (int tab = 0; tab < settings->tabs()->count(); ++tab) {
            settings->tabs()->setCurrentIndex(tab);
            for (W *w : settings->findChildren<W *>(name))
                if (w->isVisible()) return w;
        }
        // The search covers the page's descendants, not the page itself, and ends here with the
        // last tab open when nothing matched.
        return nullptr;
    }
    // Returns -1 when the focus is outside the card list or the list has no current card. A
    // comparison with a row thus checks the focus and the current card together.
    int focusedCard() {
        auto *list = qobject_cast<ClipboardListView *>(focused());
        return list && list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    }
    bool resizeTo(QSize size) { return resizeWindow(window.get(), size, kDesktopWait); }

    WindowManagerProcess windowManager;
    testbackend::TestBackend backend;
};

TEST_F(DesktopKeysTest, EnterAndTheKeypadEnterPressTheFocusedButton) {
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    struct Case {
        const char *button;
        bool onSettings;
        // What the press opened: a route, or a dialog's panel by name.
        const char *route;
        const char *dialog;
    };
    // Each row names either a route or a dialog and leaves the other null; the loop picks its
    // check by that.
    const Case cases[] = {
        {"collection-fab", false, "create-edit-collection", nullptr},
        {"myAccount", true, "account-details", nullptr},
        {"changeThemeColor", true, nullptr, "ThemeColorPickerDialog"},
        {"logoutButton", true, nullptr, "confirmDialog"},
    };
    // Qt reports the main Enter as Key_Return and the keypad's as Key_Enter, so a button that
    // handles one need not handle the other. With four buttons, that makes eight presses.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Case &c : cases) {
        for (const auto &[key, modifiers] : keys) {
            SCOPED_TRACE(std::string(c.button) + (key == Qt::Key_Enter ? " keypad Enter" : " Enter"));
            QWidget *button = nullptr;
            if (c.onSettings) {
                button = onSettingsTab(QString::fromLatin1(c.button));
            } else {
                router().go(routes::collections);
                button = shown(QString::fromLatin1(c.button));
            }
            ASSERT_NE(button, nullptr);
            // Given as if by Tab, since the test is about a button reached from the keyboard.
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return focused() == button; }, kDesktopWait)) << focusedName();
            press(key, modifiers);
            if (c.route) {
                // Afterwards the opened pages are popped until none is left, so the next key
                // starts from the same place.
                EXPECT_TRUE(waitUntil([&] { return router().current().name == QLatin1String(c.route); }, kDesktopWait))
                    << router().current().name.toStdString();
                while (router().canPop()) router().pop();
            } else {
                QWidget *panel = shown(QString::fromLatin1(c.dialog));
                ASSERT_NE(panel, nullptr) << "the button was not pressed";
                // Closed without pressing any of its buttons; the next press has to find no panel
                // left over from this one.
                DialogHost::closeDialogOf(panel);
                EXPECT_TRUE(waitUntil([&] { return !dialogs()->topPanel(); }, kDesktopWait));
                // What waited for the answer has taken it.
                ASSERT_TRUE(runQueuedWork());
            }
        }
    }

    // A switch toggles by Space only: a stray Enter leaves the setting as it was.
    auto *smartPaste = onSettingsTab<QWidget>(QStringLiteral("SmartPasteTile"));
    ASSERT_NE(smartPaste, nullptr);
    auto *toggle = smartPaste->findChild<QAbstractButton *>(QStringLiteral("tileSwitch"));
    ASSERT_NE(toggle, nullptr);
    const bool before = locator.get<AppConfigHolder>()->config().smartPaste;
    toggle->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return focused() == toggle; }, kDesktopWait)) << focusedName();
    press(Qt::Key_Return);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(locator.get<AppConfigHolder>()->config().smartPaste, before);
    EXPECT_EQ(toggle->isChecked(), before);

    // A card keeps its own Enter: it copies the card back, and opens nothing.
    router().go(routes::home);
    awaitTask(locator.get<OfflinePersistanceHolder>()->saveItem(ClipboardItem::fromText("a card for Enter")));
    // Leaving the home page and coming back puts the focus on the newest card, the one just saved,
    // instead of on whatever had it before.
    router().go(routes::collections);
    router().go(routes::home);
    ASSERT_TRUE(waitUntil([&] { return focusedCard() == 0; }, kDesktopWait)) << focusedName();
    press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == "a card for Enter"; }, kDesktopWait));
    EXPECT_EQ(router().current().name, routes::home);
}

// The pause's time picker: Enter in its field presses "OK", and a paste takes only a time.
TEST_F(DesktopKeysTest, TheTimePickerTakesEnterAndAPasteOfATimeOnly) {
    ASSERT_NO_FATAL_FAILURE(startLocally());
    // The clipboard takes ownership of the QMimeData it is given, so a case holds a function that
    // makes a new one; the cases are run twice, once for each Enter key.
    const auto image = [] {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        auto *data = new QMimeData;
        data->setImageData(picture);
        return data;
    };
    const auto text = [](const char *value) {
        return [value] {
            auto *data = new QMimeData;
            data->setText(QString::fromUtf8(value));
            return data;
        };
    };
    struct Case {
        const char *clipboard;
        std::function<QMimeData *()> content;
        QDateTimeEdit::Section section;
        QTime expected;
    };
    const QTime before(10, 15);
    // From 10:15, a lone number fills the selected section: "45" in the minutes gives 10:45, and "
    // 7 " in the hours gives 07:15, its blanks ignored. "18:30" sets both parts although only the
    // minutes are selected. 75 is no minute and 24 no hour, so the time stays 10:15.
    const Case cases[] = {
        {"45", text("45"), QDateTimeEdit::MinuteSection, QTime(10, 45)},
        {" 7 ", text(" 7 "), QDateTimeEdit::HourSection, QTime(7, 15)},
        {"18:30", text("18:30"), QDateTimeEdit::MinuteSection, QTime(18, 30)},
        {"an image", image, QDateTimeEdit::MinuteSection, before},
        {"no text", text(""), QDateTimeEdit::MinuteSection, before},
        {"words", text("soon"), QDateTimeEdit::MinuteSection, before},
        {"75", text("75"), QDateTimeEdit::MinuteSection, before},
        {"24", text("24"), QDateTimeEdit::HourSection, before},
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto &[key, modifiers] : keys) {
        // The task is kept and not awaited yet: the dialog is open while the test works in it, and
        // the answer is collected further down.
        QCoro::Task<std::optional<QTime>> picking = showTimePicker(window.get(), before);
        auto *picker = shown<TimePickerDialog>(QStringLiteral("TimePickerDialog"));
        ASSERT_NE(picker, nullptr);
        TimeField *field = picker->timeEdit();
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }, kDesktopWait)) << focusedName();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.clipboard);
            // Every case starts from 10:15 again, so a result cannot come from the paste before
            // it.
            field->setTime(before);
            field->setSelectedSection(c.section);
            QGuiApplication::clipboard()->setMimeData(c.content());
            press(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->time().toString("HH:mm"), c.expected.toString("HH:mm")) << focusedName();
            // A refused paste must also leave no half-valid text behind.
            EXPECT_TRUE(field->hasAcceptableInput()) << field->text().toStdString();
        }
        // Differs from the starting time and from every paste result, so getting 21:05 back shows
        // that Enter accepted what stood in the field.
        field->setTime(QTime(21, 5));
        press(key, modifiers);
        // An empty result would mean that the dialog ended without a time.
        const std::optional<QTime> picked = awaitTask(std::move(picking));
        ASSERT_TRUE(picked.has_value()) << "Enter did not press OK";
        EXPECT_EQ(picked->toString("HH:mm"), "21:05");
    }
}

TEST_F(DesktopKeysTest, EscapeClosesTheVaultDialogWhereverTheFocusIs) {
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    QWidget *settings = onSettingsTab(QStringLiteral("SettingsPage"));
    // The first call opens the settings but looks only below the page, so it normally finds no
    // widget with the page's own name; this one then fetches the page itself.
    if (!settings) settings = shown(QStringLiteral("SettingsPage"));
    ASSERT_NE(settings, nullptr);
    // A key file that is not one.
    const QString keyFile = data.filePath("not-a-key.enc2");
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no key in here");
    // Closing writes the text out, so the import reads the whole file.
    file.close();
    VaultHolder::Services services;
    services.auth = locator.get<AuthHolder>();
    services.config = locator.get<AppConfigHolder>();
    services.offline = locator.get<OfflinePersistanceHolder>();
    // The system's file choosers are replaced by ready answers: saving returns no path, opening
    // returns the bad key file at once.
    services.saveFile = [](QString, QString) -> QCoro::Task<Opt<QString>> { co_return std::nullopt; };
    services.openFile = [keyFile](QString) -> QCoro::Task<Opt<QString>> {
        const Opt<QString> path = keyFile;
        co_return path;
    };
    services.showWindow = [] {};
    struct Case {
        const char *name;
        std::function<void(VaultPage &)> before;
    };
    // Each entry moves the focus in its own way with the dialog already open; Escape is pressed
    // after it. The last one runs a failing import through the page's button and goes on only when
    // the refusal is known and its banner is there.
    const Case cases[] = {
        {"on opening", [](VaultPage &) {}},
        {"after Tab", [this](VaultPage &) { press(Qt::Key_Tab); }},
        {"after Tab and Backtab",
         [this](VaultPage &) {
             press(Qt::Key_Tab);
             press(Qt::Key_Backtab);
         }},
        {"after an import",
         [this](VaultPage &page) {
             page.actionButton()->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Return);
             ASSERT_TRUE(waitUntil([&] { return page.holder().importInvalid(); }, kDesktopWait));
             ASSERT_NE(page.bannerLabel(), nullptr);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new holder for each case, so the refused import of one is not carried into another.
        openVaultDialog(settings, std::make_shared<VaultHolder>(services));
        auto *page = shown<VaultPage>(QStringLiteral("VaultPage"));
        ASSERT_NE(page, nullptr);
        // The account already has a key id on the backend while this data folder is new, so the
        // dialog asks for the key file.
        ASSERT_EQ(page->shownView(), VaultHolder::View::import);
        // An ASSERT inside the lambda leaves only the lambda; the wrapper is what stops the test.
        ASSERT_NO_FATAL_FAILURE(c.before(*page));
        ASSERT_NE(dialogs()->topPanel(), nullptr);
        // Checked before Escape, so that a lost focus is reported as such and not just as a dialog
        // that stayed open.
        EXPECT_TRUE(focused() && page->isAncestorOf(focused())) << "the focus left the dialog: " << focusedName();
        press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !dialogs()->topPanel(); }, kDesktopWait));
        // The same key must not also take the page below back to another route.
        EXPECT_EQ(router().current().name, routes::settings) << "Escape closed the dialog only";
    }
}

// The compact button of the window's strip switches the frame of the home page: its rail or its
// bottom bar is built anew around the card grid. The card that had the focus has it again once
// the switch is done, and the grid's keys act on it at once, to compact and back; a click on the
// strip takes the focus from no card.
TEST_F(DesktopKeysTest, SwitchingCompactModeLeavesTheFocusOnTheCardThatHadIt) {
    QStringList cards;
    // Enough for a second row of cards in either layout; the newest comes first.
    for (int i = 1; i <= 12; ++i) cards << QStringLiteral("card %1").arg(i);
    ASSERT_NO_FATAL_FAILURE(startLocally(cards));
    // One step from row 0 to row 1. The cards are saved as 1 to 12 and listed newest first, so row
    // 0 is "card 12" and row 1 is "card 11", the text expected on the clipboard later.
    press(Qt::Key_Right);
    ASSERT_EQ(focusedCard(), 1) << focusedName();
    const QString focusedText = QStringLiteral("card 11");
    // Clicks the button and returns only when the switch is complete, so that callers can check
    // the focus without waiting.
    const auto switchTo = [&](bool compact) {
        auto *button = shown<WindowModeButton>(QStringLiteral("CompactModeButton"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        const int width = compact ? WindowActionHolder::kCompactWidth : 1280;
        // The window's width and the page's frame need not change at the same moment, so both have
        // to match. The frame is looked up anew on every poll because the switch builds another
        // one.
        ASSERT_TRUE(waitUntil(
            [&] {
                auto *frame = shown<AppScaffold>(QStringLiteral("appScaffold"));
                return window->width() == width && frame && frame->isCompactLayout() == compact;
            },
            kDesktopWait))
            << window->width();
        // Done with the switch: nothing more is to come that gives the focus.
        ASSERT_TRUE(runQueuedWork());
    };

    auto *pin = shown<WindowModeButton>(QStringLiteral("PinToTopButton"));
    ASSERT_NE(pin, nullptr);
    // Two clicks, so the window ends unpinned as it began. The focus is checked right after each
    // one, since a click on the strip should never take it.
    for (const char *state : {"pinned", "unpinned"}) {
        SCOPED_TRACE(state);
        QTest::mouseClick(pin, Qt::LeftButton);
        EXPECT_EQ(focusedCard(), 1) << focusedName();
    }

    // Compact first, then wide, so the loop ends in the layout it started from.
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "to compact" : "to wide");
        ASSERT_NO_FATAL_FAILURE(switchTo(compact));
        EXPECT_EQ(focusedCard(), 1) << focusedName();

        // The arrows move to the card below and back.
        press(Qt::Key_Down);
        // Only "further than 1" is asked: how many cards a row holds, and so which index lies
        // below, depends on the layout.
        EXPECT_GT(focusedCard(), 1) << focusedName();
        press(Qt::Key_Up);
        EXPECT_EQ(focusedCard(), 1) << focusedName();
        // The Menu key opens the card's menu.
        press(Qt::Key_Menu);
        QMenu *menu = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            kDesktopWait))
            << "no menu for the card";
        if (menu) {
            QStringList entries;
            for (QAction *action : menu->actions()) entries << action->text();
            EXPECT_TRUE(entries.contains("Copy to Clipboard")) << entries.join(", ").toStdString();
            press(Qt::Key_Escape);
            // The popup has to be gone first, or the Return below would go to the menu instead of
            // the card.
            ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, kDesktopWait));
        }
        // Enter copies the card back.
        QGuiApplication::clipboard()->setText(QStringLiteral("before Enter"));
        // The marker has to be in place before Return is pressed: in the second round the
        // clipboard still holds "card 11" from the first, and the check would pass without any
        // copying.
        ASSERT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == "before Enter"; }, kDesktopWait));
        press(Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == focusedText; }, kDesktopWait))
            << QGuiApplication::clipboard()->text().toStdString();
        // Copying leaves the focus on the same row, so the next round starts from card 1 again.
        EXPECT_TRUE(waitUntil([&] { return focusedCard() == 1; }, kDesktopWait)) << focusedName();
    }

    // A floating button of the compact layout that had the focus goes with it: the current card
    // takes the focus.
    ASSERT_NO_FATAL_FAILURE(switchTo(true));
    auto *paste = shown(QStringLiteral("paste-fab"));
    ASSERT_NE(paste, nullptr);
    paste->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return focused() == paste; }, kDesktopWait)) << focusedName();
    // The button belongs to the compact frame, so the pointer to it is not used after this switch.
    ASSERT_NO_FATAL_FAILURE(switchTo(false));
    // The list kept its current card while the button had the focus, so it is row 1 that takes
    // over, not the first card.
    EXPECT_EQ(focusedCard(), 1) << focusedName();
    press(Qt::Key_Down);
    EXPECT_GT(focusedCard(), 1) << focusedName();
}

TEST_F(DesktopKeysTest, AFailedSignInLeavesTheFocusInThePasswordFieldReadyToTypeAgain) {
    // Nobody has signed in and no root runs yet, so the program starts on the login page by
    // itself.
    ASSERT_NO_FATAL_FAILURE(showOn(routes::login));
    auto *email = shown<QLineEdit>(QStringLiteral("email"));
    auto *password = shown<QLineEdit>(QStringLiteral("password"));
    auto *submit = shown<QPushButton>(QStringLiteral("submit"));
    ASSERT_TRUE(email && password && submit);
    struct Case {
        const char *name;
        QWidget *pressedIn;
    };
    // The second case is the harder one: the sign-in button is disabled while the request runs,
    // and a disabled widget cannot keep the focus, so the form has to place it in the password
    // field.
    const Case cases[] = {{"Enter in the password field", password}, {"Enter on the sign-in button", submit}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        email->setFocus(Qt::TabFocusReason);
        // The fields still hold the text of the round before, so both are cleared before typing.
        email->clear();
        type(kAnn);
        password->setFocus(Qt::TabFocusReason);
        password->clear();
        type("wrong password");
        c.pressedIn->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return focused() == c.pressedIn; }, kDesktopWait));
        press(Qt::Key_Return);
        // The disabled button marks a running sign-in. Seeing it first matters: the button is
        // enabled before the press too, so waiting only for the enabled state would pass before
        // anything had started.
        ASSERT_TRUE(waitUntil([&] { return !submit->isEnabled(); }, kDesktopWait)) << "no sign-in started";
        ASSERT_TRUE(waitUntil([&] { return submit->isEnabled(); }, kDesktopWait));
        EXPECT_EQ(router().current().name, routes::login);
        // Holds for both cases, wherever Enter was pressed.
        EXPECT_EQ(focused(), password) << focusedName();
        // Typing again replaces the refused password.
        type("x");
        // The refused password is still there but selected, so one letter replaces it all; with
        // the cursor merely at its end, the field would read "wrong passwordx".
        EXPECT_EQ(password->text(), "x");
    }
}

} // namespace
