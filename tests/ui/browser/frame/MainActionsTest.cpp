// The main action buttons: their column per tab and layout, the paste button, the sync
// button following the pull sync state, and the switch between the account and local modes.

#include "FrameTestSupport.h"
#include "ui/browser/frame/AccountModeSwitch.h"
#include "ui/browser/frame/CreateCollectionFab.h"
#include "ui/browser/frame/MainActionButtons.h"
#include "ui/browser/frame/PasteFab.h"
#include "ui/browser/frame/SyncFab.h"
#include "ui/common/SpinningSyncIcon.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

namespace quillet {
namespace {

using frametest::OfflineAuth;
using frametest::SyncStateSource;

// The column top to bottom by name: "logo", "paste", "create", "gap", "sync".
QStringList columnNames(const MainActionButtons &buttons) {
    // Widgets are matched by address, and one that is none of the four known ones counts as a gap,
    // so an unexpected widget would show up as a surplus "gap".
    QStringList names;
    for (QWidget *widget : buttons.shownColumn()) {
        if (widget == buttons.logoSpot())
            names << QStringLiteral("logo");
        else if (widget == buttons.pasteFab())
            names << QStringLiteral("paste");
        else if (widget == buttons.createCollectionFab())
            names << QStringLiteral("create");
        else if (widget == buttons.syncFab())
            names << QStringLiteral("sync");
        else
            names << QStringLiteral("gap");
    }
    return names;
}

TEST(MainActionButtonsColumn, OrderPerTabAndLayout) {
    struct Case {
        ShellTab tab;
        bool reversed;
        bool logoShown;
        QStringList column;
    };
    // The reversed column is the same order upside down, here without the logo because `logoShown`
    // is false. Search and settings have no column in either layout.
    const QList<Case> cases = {
        {ShellTab::home, false, true, {"logo", "paste", "gap", "sync"}},
        {ShellTab::home, true, false, {"sync", "gap", "paste"}},
        {ShellTab::collections, false, true, {"logo", "create", "gap", "sync"}},
        {ShellTab::collections, true, false, {"sync", "gap", "create"}},
        {ShellTab::search, false, false, {}},
        {ShellTab::search, true, false, {}},
        {ShellTab::settings, false, false, {}},
        {ShellTab::settings, true, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << int(c.tab) << (c.reversed ? " reversed" : ""));
        // The empty `FrameActions` hold no auth holder, so local mode plays no part and the sync
        // button stays in the column.
        MainActionButtons buttons(c.tab, c.reversed, c.logoShown, FrameActions{});
        EXPECT_EQ(columnNames(buttons), c.column);
        // Compares two truth values: a column with widgets has to ask for room, and an empty one
        // for none.
        EXPECT_EQ(buttons.sizeHint().isEmpty() || buttons.sizeHint().height() == 0, c.column.isEmpty());
    }
}

TEST(MainActionButtonsColumn, LocalModeLeavesThePasteButtonAlone) {
    OfflineAuth auth;
    auth.signInWithAccount();
    FrameActions actions;
    actions.auth = auth.holder;
    // Both are built once and not rebuilt, so the later expectations show that they follow the
    // auth holder.
    MainActionButtons wide(ShellTab::home, false, true, actions);
    MainActionButtons compact(ShellTab::home, true, false, actions);
    EXPECT_EQ(columnNames(wide), QStringList({"logo", "paste", "gap", "sync"}));

    // Local mode takes away the sync button together with its gap; the order of the rest stays.
    auth.holder->continueWithoutAccount();
    EXPECT_EQ(columnNames(wide), QStringList({"logo", "paste"}));
    EXPECT_EQ(columnNames(compact), QStringList({"paste"}));
    EXPECT_TRUE(wide.syncFab()->isLocalMode());

    // Being signed out is not local mode, so the sync button and its gap come back without a
    // sign-in.
    auth.holder->emitUnauthenticated();
    EXPECT_EQ(columnNames(compact), QStringList({"sync", "gap", "paste"}));
}

TEST(PasteButton, PressingRunsThePasteActionWithItsTooltip) {
    int pasted = 0;
    // The counter is captured by reference and has to outlive the button.
    PasteFab paste([&pasted] { ++pasted; });
    EXPECT_EQ(paste.toolTip(), QStringLiteral("Paste • ctrl + V"));
    EXPECT_EQ(paste.objectName(), QStringLiteral("paste-fab"));
    paste.click();
    paste.click();
    EXPECT_EQ(pasted, 2);

    // Without an action the button does nothing.
    PasteFab idle({});
    idle.click();
}

// `Checking` has two texts, chosen by `needDbRebuilding`; the button is busy with both.
SyncManagerState checking(bool rebuilding) {
    SyncManagerState::Checking state;
    state.needDbRebuilding = rebuilding;
    return state;
}

TEST(SyncButton, TextBusyAndPressingPerSyncState) {
    const Failure offline(QStringLiteral("No internet connection"), QStringLiteral("no_internet"));
    SyncManagerState::Failed failed;
    failed.failure = offline;
    SyncManagerState::ClipboardSynced clipboardSynced;
    // The count must not show in the text: the states from partlySynced to collectionSynced read
    // just like checking.
    clipboardSynced.added = 3;

    struct Case {
        const char *name;
        SyncManagerState state;
        QString text;
        bool busy;
    };
    const QList<Case> cases = {
        {"unknown", SyncManagerState::Unknown{}, QStringLiteral("Sync Not Available"), false},
        {"failed", failed, QStringLiteral("Syncing Check Failed: No internet connection"), false},
        {"synced", SyncManagerState::Synced{}, QStringLiteral("✅ Changes Synced"), false},
        {"rebuilding", checking(true), QStringLiteral("⏱️ Rebuilding Database\nPlease Wait..."), true},
        {"checking", checking(false), QStringLiteral("Checking for Records"), true},
        {"partlySynced", SyncManagerState::PartlySynced{}, QStringLiteral("Checking for Records"), true},
        {"clipboardSynced", clipboardSynced, QStringLiteral("Checking for Records"), true},
        {"collectionSynced", SyncManagerState::CollectionSynced{}, QStringLiteral("Checking for Records"), true},
    };
    auto source = std::make_shared<SyncStateSource>();
    int syncs = 0;
    // One button goes through all the states in turn, so leftovers would show, such as a second
    // spinning icon during the five busy states in a row.
    SyncFab sync(
        source, [&syncs] { ++syncs; }, nullptr);
    sync.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The checks follow without running the event loop, so the new state has to reach the
        // button before `set` returns.
        source->set(c.state);
        EXPECT_EQ(sync.look().text, c.text);
        EXPECT_EQ(sync.toolTip(), c.text + QStringLiteral(" • ctrl + R"));
        EXPECT_EQ(sync.isBusy(), c.busy);
        EXPECT_EQ(sync.isEnabled(), !c.busy);
        // The busy indicator is the spinning sync icon, turning while shown.
        EXPECT_EQ(sync.findChildren<SpinningSyncIcon *>().size(), c.busy ? 1 : 0);
        if (c.busy) {
            EXPECT_TRUE(sync.busyIcon()->isSpinning());
        }

        const int before = syncs;
        // `click` does nothing on a disabled button, so the busy states leave the counter alone:
        // of the eight clicks, three run a sync.
        sync.click();
        EXPECT_EQ(syncs, before + (c.busy ? 0 : 1));
    }
}

TEST(SyncButton, WithoutStateOrActionShowsNotAvailableAndDoesNothing) {
    // With no state source, no action and no auth holder, the button has to show the text of the
    // unknown state, stay enabled and take a click without effect.
    SyncFab sync(nullptr, {}, nullptr);
    EXPECT_EQ(sync.toolTip(), QStringLiteral("Sync Not Available • ctrl + R"));
    EXPECT_TRUE(sync.isEnabled());
    sync.click();
}

TEST(SyncButton, StartsFromTheCurrentStateAndIsAbsentInLocalMode) {
    auto source = std::make_shared<SyncStateSource>();
    // The sync state and the local mode are both set before the button exists, so it has to read
    // the current values when built and not just wait for changes.
    source->set(checking(false));
    OfflineAuth auth;
    auth.holder->continueWithoutAccount();
    SyncFab sync(source, {}, auth.holder);
    // Busy and hidden are independent: the button follows the sync state even while local mode
    // hides it.
    EXPECT_TRUE(sync.isBusy());
    EXPECT_TRUE(sync.isHidden());
    auth.signInWithAccount();
    EXPECT_FALSE(sync.isHidden());
}

TEST(AccountModeSwitchTest, ShowsTheChildUnlessLocalAndSwitchesOnlyWhenThatChanges) {
    OfflineAuth auth;
    auto *account = new QLabel(QStringLiteral("account"));
    auto *local = new QLabel(QStringLiteral("local"));
    AccountModeSwitch withSecond(auth.holder, account, local);
    AccountModeSwitch childOnly(auth.holder, new QLabel(QStringLiteral("only")));
    // The spies start after construction, so the first choice of a child is not counted.
    QSignalSpy switches(&withSecond, &AccountModeSwitch::switched);
    QSignalSpy childOnlySwitches(&childOnly, &AccountModeSwitch::switched);

    // Not signed in at all counts as not local.
    EXPECT_EQ(withSecond.shownChild(), account);
    // `isHidden` reports the widget's own flag, whereas `isVisible` would also depend on its
    // parents being shown.
    EXPECT_FALSE(account->isHidden());
    EXPECT_TRUE(local->isHidden());

    // Auth states that keep the test as it is switch nothing.
    auth.holder->emitUnauthenticated();
    auth.signInWithAccount();
    auth.holder->emitUnauthenticated(Failure(QStringLiteral("Session expired")));
    // Three auth events, among them a sign-in and an expired session, but none of them local mode:
    // the signal tells of a changed mode, not of each auth event.
    EXPECT_EQ(switches.size(), 0);

    auth.holder->continueWithoutAccount();
    ASSERT_EQ(switches.size(), 1);
    // The signal carries the new mode: true on entering local mode, false on leaving it.
    EXPECT_TRUE(switches.at(0).at(0).toBool());
    EXPECT_EQ(withSecond.shownChild(), local);
    EXPECT_TRUE(account->isHidden());
    EXPECT_FALSE(local->isHidden());
    // Without a second child the switch shows nothing and takes no room.
    EXPECT_EQ(childOnly.shownChild(), nullptr);
    EXPECT_TRUE(childOnly.isHidden());
    EXPECT_EQ(childOnlySwitches.size(), 1);

    // Leaving the local mode (a logout goes through authenticating) switches back once.
    auth.holder->emitUnauthenticated();
    auth.signInWithAccount();
    // The first of the two events already left local mode, so the sign-in adds nothing: 2 in all,
    // not 3.
    ASSERT_EQ(switches.size(), 2);
    EXPECT_FALSE(switches.at(1).at(0).toBool());
    EXPECT_EQ(withSecond.shownChild(), account);
    EXPECT_FALSE(childOnly.isHidden());
    EXPECT_EQ(childOnlySwitches.size(), 2);
}

TEST(AccountModeSwitchTest, BuiltInLocalModeShowsTheSecondChildAtOnce) {
    OfflineAuth auth;
    // Local mode is on before the view is built and no change follows, so the constructor alone
    // has to pick the second child.
    auth.holder->continueWithoutAccount();
    auto *local = new QLabel(QStringLiteral("local"));
    AccountModeSwitch view(auth.holder, new QLabel(QStringLiteral("account")), local);
    EXPECT_TRUE(view.isLocalMode());
    EXPECT_EQ(view.shownChild(), local);
}

} // namespace
} // namespace quillet
