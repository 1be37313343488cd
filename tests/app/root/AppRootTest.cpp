// The whole shell on the offscreen platform: the real registrations over a fresh data folder,
// the root listeners and the app view, driven like a user would.

#include "app/root/AppRoot.h"
#include "app/ServiceRegistration.h"
#include "app/shell/AppShellFrame.h"
#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "app/view/AppWindow.h"
#include "base/locator/ServiceLocator.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/vault/VaultSecret.h"
#include "desktop/PackageInfo.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "store/cache/LocalCache.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppRouteTable.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "ui/account/LoginPage.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/common/AppEventBus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Builds the real services for each test and, once a test calls startRoot, the root with its
// window, then acts on them through sign-in states, key presses and settings and checks the route
// that results. Starting the root is left to the tests because the state before it decides the
// first page: signed out it is the sign-in page, while setLocalSignedIn(true) beforehand leads
// straight to home. The helpers that reach into the view need a started root; only currentRoute
// and waitForRoute do without one.
class AppRootTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override { registerServices(); }
    void TearDown() override { shutDown(); }

    Router &router() { return *root->view()->router(); }
    // Empty while there is no root, so it can be polled at any time.
    QString currentRoute() { return root ? router().current().name : QString(); }
    bool waitForRoute(const QString &name) {
        return waitUntil([&] { return currentRoute() == name; }, std::chrono::milliseconds(5000));
    }
    // Null when the view has no frame or one of another type; tests assert it before they rely on
    // the shell.
    AppShellFrame *shell() { return qobject_cast<AppShellFrame *>(root->view()->routerView()->shellFrame()); }
    // Sends the key straight to the shell, whatever has the focus. sendEvent delivers before it
    // returns, so the route can be checked on the next line, and the event may live on the stack.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(shell(), &event);
    }
};

TEST_F(AppRootTest, RegistrationsHaveTheirKindsAndTags) {
    // Equal pointers show a shared instance, different ones a new object per request. Both results
    // live until the comparison is done, so a freed address cannot pass for the same object.
    EXPECT_EQ(locator.get<OfflinePersistanceHolder>(), locator.get<OfflinePersistanceHolder>());
    EXPECT_NE(locator.get<ClipboardHolder>(), locator.get<ClipboardHolder>()) << "every home page gets its own list";
    EXPECT_EQ(locator.get<AuthHolder>(), locator.get<AuthHolder>());
    EXPECT_THROW(locator.get<ClipboardRepository>(), ServiceLocatorError) << "the repository needs its tag";
    EXPECT_NE(locator.get<ClipboardRepository>("offline"), nullptr);
    EXPECT_EQ(locator.get<PackageInfo>()->appName, "Quillet Clipboard");
    // The holders built at registration have their first states before any view exists.
    EXPECT_TRUE(locator.get<AuthHolder>()->state().is<AuthState::Unknown>());
    EXPECT_TRUE(locator.get<AppConfigHolder>()->state().loaded().isLoading);
    // Registration alone starts no watching; that comes with the signed-in or local state, as the
    // sign-in test below shows.
    EXPECT_FALSE(locator.get<OfflinePersistanceHolder>()->isWatching());
}

// The machine id must not leave the machine: items carry the derived id instead.
TEST_F(AppRootTest, StoredItemsCarryTheDerivedDeviceIdNotTheMachineId) {
    QStringList rawIds{QString::fromUtf8(QSysInfo::machineUniqueId()).trimmed()};
    QFile machineId(QStringLiteral("/etc/machine-id"));
    // The file may be missing or unreadable, and then the id known to Qt is the only one compared.
    if (machineId.open(QIODevice::ReadOnly)) rawIds << QString::fromLatin1(machineId.read(4096)).trimmed();
    // An empty entry has to go, because every text contains the empty one and the loop at the end
    // would fail on it.
    rawIds.removeAll(QString());
    const QString deviceId = *locator.get<QString>("device_id");
    // The form is checked only where the machine has an id to derive from. A raw machine id can
    // have the same 32 hex digits, so this check alone does not tell the two apart; the loop below
    // does.
    if (!rawIds.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(deviceId).hasMatch())
            << deviceId.toStdString();
    }

    auto offline = locator.get<OfflinePersistanceHolder>();
    // The item is made from its text alone; the device id is expected to be added on the way into
    // the store, so it is read back through the repository.
    awaitTask(offline->saveItem(ClipboardItem::fromText(QStringLiteral("captured"))));
    const Result<PagedResult<ClipboardItem>> page = awaitTask(locator.get<ClipboardRepository>("offline")->getItems());
    ASSERT_TRUE(page.isValue());
    ASSERT_EQ(page.value().items.size(), 1);
    const Opt<QString> stored = page.value().items.first().deviceId;
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, deviceId);
    // Compared without regard to case, so that the raw id in capital letters would be found too.
    for (const QString &raw : rawIds)
        EXPECT_FALSE(stored->contains(raw, Qt::CaseInsensitive)) << "the machine id itself was stored";
}

TEST_F(AppRootTest, SignedOutStartShowsTheSignInPageAndLocalModeOpensTheShell) {
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::login));
    EXPECT_TRUE(window->isVisible()) << "the signed-out states show the window";
    auto *login = window->findChild<LoginPage *>();
    ASSERT_NE(login, nullptr);

    login->localModeButton()->click();
    ASSERT_TRUE(waitForRoute(routes::home));
    auto offline = locator.get<OfflinePersistanceHolder>();
    auto config = locator.get<AppConfigHolder>();
    // The home route can show before the settings are loaded and the watching has begun, so both
    // are waited for.
    EXPECT_TRUE(waitUntil([&] { return offline->isWatching() && !config->state().loaded().isLoading; }));
    // The choice of local mode is written to the cache, not just held in the state of the running
    // program.
    EXPECT_TRUE(locator.get<LocalCache>()->value(LocalCache::userLocalSignedInKey).toBool());
    ASSERT_NE(shell(), nullptr);
}

// A refreshed token or updated metadata of the signed-in account (the vault set-up re-emits
// the account with its new keys) leaves the user where they are; another account starts over.
TEST_F(AppRootTest, TheSameAccountSignedInAgainStaysOnItsPage) {
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::login));
    auto auth = locator.get<AuthHolder>();
    AuthUser user;
    user.userId = QStringLiteral("user-1");
    user.email = QStringLiteral("ann@example.org");
    // The state is set on the holder directly, so no backend takes part; the listeners of the root
    // see it like a real sign-in.
    auth->emitAuthenticated(user, QStringLiteral("token-1"));
    ASSERT_TRUE(waitForRoute(routes::home));
    router().go(routes::settings);
    ASSERT_EQ(currentRoute(), routes::settings);

    // Two changes with the same user id follow: first new key data under the old token, then a new
    // token. Neither may navigate.
    user.enc1 = QStringLiteral("enc1");
    user.enc2KeyId = QStringLiteral("key-id");
    auth->emitAuthenticated(user, QStringLiteral("token-1"));
    auth->emitAuthenticated(user, QStringLiteral("token-2"));
    // Staying put cannot be waited for, so the queued work is run to its end; a navigation still
    // pending would have happened by then.
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(currentRoute(), routes::settings);

    AuthUser other;
    other.userId = QStringLiteral("user-2");
    auth->emitAuthenticated(other, QStringLiteral("token-3"));
    // The user id went from "user-1" to "user-2", so the settings page is left for home.
    EXPECT_TRUE(waitForRoute(routes::home));

    router().go(routes::settings);
    // Going from an account to local mode counts as a change of user and leads home; the same call
    // repeated below changes nothing and keeps the page.
    auth->continueWithoutAccount();
    ASSERT_TRUE(waitForRoute(routes::home));
    router().go(routes::settings);
    auth->continueWithoutAccount();
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(currentRoute(), routes::settings);
}

TEST_F(AppRootTest, ViewsFollowTheLanguageSetting) {
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::login));
    auto *login = window->findChild<LoginPage *>();
    ASSERT_NE(login, nullptr);
    auto config = locator.get<AppConfigHolder>();
    // Polls the label, as the views may follow the setting a little later. The same LoginPage is
    // asked throughout, so its texts must change in place and not by building a new page.
    const auto shows = [&](const QString &text) {
        return waitUntil([&] { return login->localModeButton()->text() == text; }, std::chrono::milliseconds(3000));
    };
    awaitTask(config->setLocale("de"));
    EXPECT_TRUE(shows("Lokal verwenden")) << login->localModeButton()->text().toStdString();
    // The toolkit's own texts in the window (a date picker's month and day names) too.
    EXPECT_EQ(window->locale().language(), QLocale::German);
    EXPECT_EQ(login->locale().language(), QLocale::German);
    awaitTask(config->setLocale("it")); // no Italian texts: German shows
    EXPECT_TRUE(shows("Lokal verwenden")) << login->localModeButton()->text().toStdString();
    EXPECT_EQ(window->locale().language(), QLocale::German);
    awaitTask(config->setLocale("fr"));
    EXPECT_TRUE(shows("Utiliser en local")) << login->localModeButton()->text().toStdString();
    EXPECT_EQ(window->locale().language(), QLocale::French);
    awaitTask(config->setLocale(""));
    EXPECT_TRUE(shows("Use Locally")) << login->localModeButton()->text().toStdString();
    EXPECT_EQ(window->locale().language(), QLocale::English);
}

TEST_F(AppRootTest, ShellShortcutsMoveBetweenTabsAndFocusTheSearch) {
    // Set before the root starts, so that it opens on home without passing the sign-in page.
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::home));
    ASSERT_NE(shell(), nullptr);

    press(Qt::Key_F);
    EXPECT_EQ(currentRoute(), routes::search);
    press(Qt::Key_C);
    EXPECT_EQ(currentRoute(), routes::collections);
    press(Qt::Key_X);
    EXPECT_EQ(currentRoute(), routes::settings);
    press(Qt::Key_R); // nothing to do on the settings tab
    EXPECT_EQ(currentRoute(), routes::settings);
    press(Qt::Key_D);
    EXPECT_EQ(currentRoute(), routes::home);
    press(Qt::Key_Escape, Qt::NoModifier); // nothing to pop: the shell stays
    EXPECT_EQ(currentRoute(), routes::home);

    // Ctrl+F on the search tab keeps the tab and asks the search field for the focus.
    press(Qt::Key_F);
    ASSERT_EQ(currentRoute(), routes::search);
    int focusRequests = 0;
    // Subscribed after the search tab was opened, so that only the second Ctrl+F is counted.
    AppEventSubscription subscription(searchFocusEventKey, {[&] { ++focusRequests; }});
    press(Qt::Key_F);
    // Waited for, since the request need not arrive within the key press itself.
    EXPECT_TRUE(waitUntil([&] { return focusRequests == 1; }));
    EXPECT_EQ(currentRoute(), routes::search);
}

TEST_F(AppRootTest, TextFieldsKeepTheirEditingKeysAndTheShellCannotBePopped) {
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::home));
    window->show();
    // A child of the tab page, so a key the field does not use travels up its parents to the
    // shell. The parent also deletes it.
    auto *field = new QLineEdit(shell()->tabPage());
    field->setText("some text");
    field->show();
    field->setFocus();
    // Ctrl+X cuts only what is selected; with the whole text selected the field ends up empty and
    // the clipboard holds what the paste below brings back.
    field->selectAll();

    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier); // cut, not "settings"
    EXPECT_EQ(currentRoute(), routes::home);
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); // paste back, not a capture
    EXPECT_EQ(field->text(), "some text");
    // QLineEdit has no use for Ctrl+F and ignores the event, which then goes on to the shell.
    QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier); // the field leaves it to the shell
    EXPECT_EQ(currentRoute(), routes::search);

    testsupport::LogCapture log("quillet.app");
    // Ctrl+F left the view on the search tab; the back button is to be tried on home.
    router().go(routes::home);
    QTest::mouseClick(shell(), Qt::BackButton);
    EXPECT_EQ(currentRoute(), routes::home);
    // The route alone would look the same if the click had gone unnoticed; the log line shows that
    // a pop was tried and refused.
    EXPECT_TRUE(log.all().contains("DID POP: false")) << log.joined().toStdString();
}

TEST_F(AppRootTest, OnlyAWatchedSettingChangeReachesTheServices) {
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::home));
    auto config = locator.get<AppConfigHolder>();
    auto offline = locator.get<OfflinePersistanceHolder>();
    // Waited for so that the first loading of the settings is over before the states are recorded
    // and is not taken for a change.
    ASSERT_TRUE(waitUntil([&] { return !config->state().loaded().isLoading; }));
    QStringList states;
    // The listener holds `states` by reference. The subscription is declared after the list and so
    // ends before it when the test returns.
    const Subscription listening = offline->listen(
        [&](const OfflinePersistanceState &, const OfflinePersistanceState &now) { states << now.toString(); });

    // Both settings change and are stored, yet neither moves the offline holder to a new state.
    awaitTask(config->setEnableSync(false));
    awaitTask(config->setSmartPaste(true));
    EXPECT_TRUE(states.isEmpty()) << states.join("; ").toStdString();

    // A vault key opens the stored texts.
    offline->setDecryptDelay(std::chrono::milliseconds(0));
    awaitTask(config->setVaultKey(serializeVaultSecret(generateVaultSecret())));
    // Searches the whole list instead of its last entry, as the holder may already have moved on
    // to the decrypted state.
    EXPECT_TRUE(waitUntil([&] { return states.contains("OfflinePersistanceState.decrypting()"); }))
        << states.join("; ").toStdString();
    // The decryption keeps the holder past the test: its end is waited for here, so that it
    // reports to `states` while they are there and not during a later test.
    EXPECT_TRUE(waitUntil([&] { return states.contains("OfflinePersistanceState.decrypted(failed: 0)"); },
                          std::chrono::milliseconds(10000)))
        << states.join("; ").toStdString();
}

} // namespace
