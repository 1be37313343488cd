// A logout through the settings' header with the program's own registrations, against the
// test backend: what is left of the account afterwards, and where the next start begins.

#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "base/registry/AppRegistry.h"
#include "base/router/Router.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/vault/EncryptorService.h"
#include "servers/backend/TestBackend.h"
#include "servers/drive/TestDrive.h"
#include "store/Paths.h"
#include "store/cache/LocalCache.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AwaitTask.h"
#include "ui/account/AccountRegistration.h"
#include "ui/account/Logout.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/home/HomeRegistration.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/LanguageDropdown.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsRegistration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

const QString kEmail = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("correct horse");

// The servers, the two environment variables for the backend and the one for the drive are ready
// before a test body runs, but the root is not started. Each test decides what exists before the
// start, a backend session, the local mode or nothing, because that settles whether the first page
// is home or login.
class LogoutFlowTest : public ::testing::Test, protected RunningApp {
protected:
    // The order matters: a server has a URL to export only once it has started, and the services
    // are registered last so that they find the variables set. A failed ASSERT leaves SetUp early
    // and gtest then skips the test body, though TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        userId = backend.addUser(kEmail, kPassword, QJsonObject{{"display_name", "Ann"}});
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        ASSERT_TRUE(drive.start());
        qputenv("QUILLET_DRIVE_API_ROOT", drive.url().toString().toUtf8());
        registerServices();
    }
    // The app goes down while its servers and variables still exist. The variables belong to the
    // whole process, so leaving them set would carry this test's addresses into the next one.
    void TearDown() override {
        shutDown();
        qunsetenv("SUPABASE_URL");
        qunsetenv("SUPABASE_KEY");
        qunsetenv("QUILLET_DRIVE_API_ROOT");
    }

    // Without a root the name is empty, so polling it outside the life of the window gives a
    // mismatch instead of a null access.
    QString currentRoute() { return root ? root->view()->router()->current().name : QString(); }
    // Polls for up to 5000 ms and reports a timeout as false, which lets a caller assert it,
    // expect it or turn it into a null result.
    bool waitForRoute(const QString &name) {
        return waitUntil([&] { return currentRoute() == name; }, std::chrono::milliseconds(5000));
    }
    // The app on its home page with its settings loaded and the clipboard watched.
    void startAtHome() {
        startRoot();
        ASSERT_TRUE(waitForRoute(routes::home));
        // Reaching the home route does not yet show that the settings load has ended or that the
        // watching has begun, so both are polled together before a test changes anything.
        auto config = locator.get<AppConfigHolder>();
        auto offline = locator.get<OfflinePersistanceHolder>();
        ASSERT_TRUE(waitUntil([&] { return !config->state().loaded().isLoading && offline->isWatching(); }));
    }
    // Something of every kind the logout removes.
    void storeAccountData() {
        awaitTask(locator.get<OfflinePersistanceHolder>()->saveItem(ClipboardItem::fromText("kept before logout")));
        ClipCollection collection;
        collection.title = QStringLiteral("Work");
        collection.emoji = QStringLiteral("💼");
        // The result is the failure, if there was one, so nullopt means the collection was saved.
        ASSERT_EQ(awaitTask(locator.get<ClipCollectionHolder>()->saveCollection(collection)), std::nullopt);
        ObjectDatabase &db = *locator.get<ObjectDatabase>();
        // The one sync-status row, which the sign-in's first pass may have written already.
        SyncStatus status;
        // Putting the row under the fixed id replaces one that is already there instead of adding
        // a second, and the count of 1 further down relies on that.
        status.id = 1;
        status.lastSync = DateTime::now();
        db.syncStatuses().put(status);
        // The file lies two levels down, in offline/files, while offlineFolderExists() looks at
        // offline itself. The logout therefore has to remove the whole tree, not just the file.
        QFile file(QDir(Paths::subFolder(QStringLiteral("offline/files"))).filePath("report.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("captured");
        file.close();
        // The value 10 differs from the default of 60, so a test can tell settings that were kept
        // from settings that were reset.
        awaitTask(locator.get<AppConfigHolder>()->setAutoSyncInterval(10));
        // These counts are the baseline. Without them a count of 0 after the logout would also
        // pass if nothing had ever been stored.
        ASSERT_EQ(db.clipboardItems().count(), 1);
        ASSERT_EQ(db.clipCollections().count(), 1);
        ASSERT_EQ(db.appConfigs().count(), 1);
        ASSERT_EQ(db.syncStatuses().count(), 1);
    }
    // Walks the user's way: settings page, logout button, dialog. A missing page, button or
    // dialog, or a top panel of another type, gives nullptr, so callers assert the result before
    // clicking. The panel is read directly after the click, so the dialog must open within it.
    ConfirmDialogPanel *openLogoutDialog() {
        root->view()->router()->go(routes::settings);
        if (!waitForRoute(routes::settings)) return nullptr;
        auto *page = window->findChild<SettingsPage *>();
        if (!page || !page->logoutButton()) return nullptr;
        page->logoutButton()->click();
        return dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel());
    }
    // Counts what the backend has logged since the last clearRequests(), so a test clears the log
    // before the logout it wants to measure.
    int signOutRequests() const {
        int count = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.method == "POST" && r.path == "/auth/v1/logout") ++count;
        return count;
    }
    // An empty string stands for both no messenger and no bar on show.
    QString snackbarText() const {
        SnackbarHost *host = appMessengerKey.messenger();
        const Snackbar *bar = host ? host->queue().current() : nullptr;
        return bar ? bar->text : QString();
    }
    // Looks at the folder, not its contents: an empty folder left behind still counts as existing.
    bool offlineFolderExists() const { return QDir(data.filePath("offline")).exists(); }
    // The language as the sign-in page's drop-down shows it.
    QString shownLanguage() {
        auto *dropdown = window->findChild<LanguageDropdown *>(QStringLiteral("LanguageDropdown"));
        // A hidden drop-down counts as showing no language, so a wait on this also waits for the
        // sign-in page to be visible.
        return dropdown && dropdown->isVisible() ? dropdown->currentData().toString() : QString();
    }
    // Picks a language in the sign-in page's drop-down as the user does.
    void pickLanguage(const QString &code) {
        auto *dropdown = window->findChild<LanguageDropdown *>(QStringLiteral("LanguageDropdown"));
        ASSERT_NE(dropdown, nullptr);
        // findData() answers -1 for a code the list does not offer, which the next check turns
        // into a failure instead of an empty selection.
        const int index = dropdown->findData(code);
        ASSERT_GE(index, 0);
        dropdown->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), which Qt reserves for a choice by
        // the user, so it is emitted by hand.
        Q_EMIT dropdown->activated(index);
    }
    // The same data folder started again, as the next start of the program.
    void restart() {
        // The cache is waited for first, so that a write still under way is not lost to the next
        // start. The test servers keep running and the variables still point to them. Services
        // fetched before this call belong to the old run, so tests ask the locator again
        // afterwards.
        awaitTask(locator.get<LocalCache>()->whenIdle());
        shutDown();
        registerServices();
        startRoot();
    }

    testbackend::TestBackend backend;
    testdrive::TestDrive drive;
    QString userId;
};

TEST_F(LogoutFlowTest, ASignedInLogoutLeavesNothingOfTheAccountAndTheNextStartSignsIn) {
    // Signing in before the start is what brings the root to the home page instead of the login
    // page.
    awaitTask(locator.get<BackendClient>()->signInWithPassword(kEmail, kPassword));
    startAtHome();
    storeAccountData();
    ASSERT_TRUE(offlineFolderExists());
    // Drops the requests of the sign-in and the set-up, so that the later count covers the logout
    // alone.
    backend.clearRequests();

    ConfirmDialogPanel *dialog = openLogoutDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitForRoute(routes::login));
    // The route and the auth state are waited for separately, as seeing the login page does not by
    // itself prove that the state has changed.
    auto auth = locator.get<AuthHolder>();
    ASSERT_TRUE(waitUntil([&] { return auth->state().is<AuthState::Unauthenticated>(); }));

    ObjectDatabase &db = *locator.get<ObjectDatabase>();
    EXPECT_EQ(db.clipboardItems().count(), 0);
    EXPECT_EQ(db.clipCollections().count(), 0);
    ASSERT_EQ(db.appConfigs().count(), 1) << "the language the sign-in page shows stays";
    // One settings row stays, but its interval has gone from 10 back to the default. The row was
    // reset and not simply spared.
    const Opt<AppConfig> kept = db.appConfigs().get(1);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->autoSyncInterval, AppConfig().autoSyncInterval) << "nothing else";
    EXPECT_EQ(db.syncStatuses().count(), 0);
    EXPECT_FALSE(offlineFolderExists());
    EXPECT_FALSE(locator.get<OfflinePersistanceHolder>()->isWatching());
    EXPECT_TRUE(locator.get<ClipCollectionHolder>()->state().is<ClipCollectionState::Initial>());
    // The holder's copy in memory is checked apart from the stored row: a reset of the database
    // alone would leave 10 here.
    const AppConfig &config = locator.get<AppConfigHolder>()->config();
    EXPECT_EQ(config.autoSyncInterval, 60);
    EXPECT_EQ(config.enc2, std::nullopt);
    EXPECT_EQ(signOutRequests(), 1);
    EXPECT_EQ(locator.get<BackendClient>()->session(), std::nullopt);
    // The flag must be stored as false. A missing entry would not compare equal to it.
    EXPECT_EQ(locator.get<LocalCache>()->value(LocalCache::userLocalSignedInKey), QJsonValue(false));
    EXPECT_EQ(snackbarText(), "Logged out successfully");

    // Shows that the signed-out state was written to disk and does not live only in the holders of
    // the first run.
    restart();
    EXPECT_TRUE(waitForRoute(routes::login));
    EXPECT_EQ(locator.get<LocalCache>()->value(LocalCache::userLocalSignedInKey), QJsonValue(false));
}

// What is under way at the logout: a sync pass and a push whose answers the backend holds back
// until the logout is over, a file upload whose chunk the drive never answers, and a running
// encryptor. None of it writes after the logout.
TEST_F(LogoutFlowTest, WhatRunsAtTheLogoutIsStoppedBeforeTheDataGoes) {
    // The drive was connected earlier.
    const QJsonObject token = backend.seedDriveToken(userId, DateTime::nowUtc().toIso8601(), 3600);
    // The drive gets the same token that the backend keeps for this user, so both servers agree on
    // it before the app connects.
    drive.setAccessToken(token.value("access_token").toString());
    awaitTask(locator.get<BackendClient>()->signInWithPassword(kEmail, kPassword));
    startAtHome();
    auto sync = locator.get<SyncManagerHolder>();
    // The sign-in's own first pass is over once it has recorded itself.
    ASSERT_TRUE(waitUntil([&] { return sync->readSyncStatus() && !sync->isSyncing(); }));
    // The first pass has to be over by now, or its requests would run into the holds set below and
    // spoil the count of held requests.
    auto setup = locator.get<DriveSetupHolder>();
    ASSERT_TRUE(waitUntil([&] { return setup->state().is<DriveSetupState::SetupDone>(); }));
    // Rows of another device, added after the first pass, give the next pass something to fetch.
    // If its answer were still applied after the logout, the item count at the end would not be 0.
    for (const QString &text : {QStringLiteral("from elsewhere 1"), QStringLiteral("from elsewhere 2")}) {
        ClipboardItem row = ClipboardItem::fromText(text, std::nullopt, userId);
        row.deviceId = QStringLiteral("other-device");
        row.modified = DateTime::nowUtc();
        backend.insertRow(kItemsTable, row.toJson().toQJsonObject());
    }
    // The path works as a prefix: it catches the GET for clipboard_items and the one for
    // clip_collections. With the held POST that makes the 3 requests waited for below.
    backend.injectFault(testbackend::BackendFault::hold("GET", "/rest/v1/clip"));
    backend.injectFault(testbackend::BackendFault::hold("POST", "/rest/v1/clipboard_items"));
    // The task is kept and not awaited, because it cannot end while its answers are held. It is
    // forced because a pass has just run, and one that follows too soon is refused.
    QCoro::Task<Opt<Failure>> passing = sync->syncNow(SyncFlags{.force = true});
    auto cloud = locator.get<CloudPersistanceHolder>();
    QCoro::Task<void> pushing = cloud->syncItem(ClipboardItem::fromText("pushed"));
    // Both tables' pages and the insert wait.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 3; }));
    // Set before the upload begins, so that its first chunk already goes unanswered.
    drive.stallChunk(1);
    // A file, not an image: an image's blur hash would start a worker that lives for the process.
    const QString path = data.filePath("notes.txt");
    QFile notes(path);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes on their way to the drive");
    notes.close();
    ClipboardItem file =
        ClipboardItem::fromFile(path, ".txt", "text/plain", QStringLiteral("notes"), QFileInfo(path).size());
    // This item is never stored in the local database, so it gets its id by hand.
    file.id = 7;
    QCoro::Task<void> uploading = cloud->syncItem(file);
    // A logged PUT with status 0 has arrived but has no answer yet, which proves the upload is in
    // the middle of its chunk when the logout begins.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : drive.requests())
            if (r.method == "PUT" && r.status == 0) return true;
        return false;
    }));
    auto encryptor = locator.get<EncryptorService>();
    awaitTask(encryptor->startEncryptor(QStringLiteral("Zy0(aB1)cD2_eF3=gH4?iJ5:kL6;mN7~-+-//79/Pv6+fj39vX08/Lx8A==")));
    // Makes sure there is something to stop, or the later check that it is not running would prove
    // nothing.
    ASSERT_TRUE(encryptor->isRunning());

    QList<CloudPersistanceState> fromTheLogout;
    // Listening starts only now, so states from the set-up are not collected. The subscription is
    // declared after the list its callback writes to and so is destroyed before it.
    Subscription listening =
        cloud->listen([&](const CloudPersistanceState &, const CloudPersistanceState &s) { fromTheLogout << s; });
    ConfirmDialogPanel *dialog = openLogoutDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitForRoute(routes::login));
    ASSERT_TRUE(waitUntil([&] { return locator.get<AuthHolder>()->state().is<AuthState::Unauthenticated>(); }));
    // The backend still holds the answers at this point, so the pass cannot have ended by itself:
    // the logout stopped it.
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_FALSE(encryptor->isRunning());
    EXPECT_THROW(awaitTask(encryptor->decryptText(QStringLiteral("YMrLlQB0NFc="))), EncryptorError)
        << "the data secret is forgotten";

    // The late answers arrive only now, with the account already gone. Awaiting the three tasks
    // shows that each one ends, the upload even without its answer, and that the stopped pass
    // reports no failure. The database is looked at after that, when none of them can write any
    // more.
    backend.releaseHeld();
    EXPECT_EQ(awaitTask(std::move(passing)), std::nullopt);
    awaitTask(std::move(pushing));
    awaitTask(std::move(uploading));
    // The text after << is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(fromTheLogout.isEmpty()) << fromTheLogout.first().toString().toStdString();
    ObjectDatabase &db = *locator.get<ObjectDatabase>();
    EXPECT_EQ(db.clipboardItems().count(), 0);
    EXPECT_EQ(db.syncStatuses().count(), 0);
    EXPECT_FALSE(offlineFolderExists());
}

TEST_F(LogoutFlowTest, ALocalLogoutEndsTheLocalModeAndAFailedStepStillSignsOut) {
    // Nobody signs in at the backend here; this flag alone makes the start lead to the home page.
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    // A step that fails, as one of any feature may.
    locator.get<AppRegistry>()->addSignOutStep(SignOutStage::reset, QStringLiteral("test"),
                                               [] { throw Failure(QStringLiteral("The drive could not be reset")); });
    startAtHome();
    awaitTask(locator.get<OfflinePersistanceHolder>()->saveItem(ClipboardItem::fromText("local only")));

    ConfirmDialogPanel *dialog = openLogoutDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitForRoute(routes::login));
    ASSERT_TRUE(waitUntil([&] { return locator.get<AuthHolder>()->state().is<AuthState::Unauthenticated>(); }));
    // The failure's message takes the place of "Logged out successfully", while the logout itself
    // still goes through to the login page.
    EXPECT_EQ(snackbarText(), "The drive could not be reset");
    EXPECT_EQ(locator.get<ObjectDatabase>()->clipboardItems().count(), 0) << "the other steps ran";

    // A flag cleared only in memory would bring the local mode back at this start.
    restart();
    EXPECT_TRUE(waitForRoute(routes::login)) << "not the home page of the local mode";
}

// The counterpart of the first test: the same data and the same checks, with the dialog cancelled,
// so that the opposite result is expected.
TEST_F(LogoutFlowTest, CancellingKeepsTheAccountAndItsData) {
    awaitTask(locator.get<BackendClient>()->signInWithPassword(kEmail, kPassword));
    startAtHome();
    storeAccountData();
    backend.clearRequests();

    ConfirmDialogPanel *dialog = openLogoutDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->cancelButton()->click();
    // Waits until the dialog has gone, so the checks below see the state after the cancel and not
    // one from before it took effect.
    ASSERT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }));

    EXPECT_EQ(currentRoute(), routes::settings);
    EXPECT_TRUE(locator.get<AuthHolder>()->state().is<AuthState::Authenticated>());
    ObjectDatabase &db = *locator.get<ObjectDatabase>();
    EXPECT_EQ(db.clipboardItems().count(), 1);
    EXPECT_EQ(db.clipCollections().count(), 1);
    EXPECT_EQ(db.syncStatuses().count(), 1);
    EXPECT_TRUE(offlineFolderExists());
    EXPECT_TRUE(locator.get<OfflinePersistanceHolder>()->isWatching());
    // Still the 10 set by storeAccountData(), not the default of 60.
    EXPECT_EQ(locator.get<AppConfigHolder>()->config().autoSyncInterval, 10);
    EXPECT_EQ(signOutRequests(), 0);
}

// The language the sign-in page shows, or one picked there, is the language after the next
// sign-in: after a logout, which empties the settings, and on a first start. The settings load
// of the next sign-in reads what the logout left.
TEST_F(LogoutFlowTest, TheLanguageOfTheSignInPageAfterALogoutIsTheLanguageTheNextSignInLoads) {
    awaitTask(locator.get<BackendClient>()->signInWithPassword(kEmail, kPassword));
    startAtHome();
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->setLocale(QStringLiteral("de")));
    ConfirmDialogPanel *dialog = openLogoutDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitForRoute(routes::login));
    ASSERT_TRUE(waitUntil([&] { return locator.get<AuthHolder>()->state().is<AuthState::Unauthenticated>(); }));
    EXPECT_TRUE(waitUntil([&] { return shownLanguage() == "de"; }));

    struct Case {
        const char *name;
        QString picked; // picked on the sign-in page; empty: none
        QString loaded;
    };
    // The cases build on each other in the same running app: the first needs the language the
    // logout left, so it has to come before a pick replaces it.
    const Case cases[] = {
        {"nothing picked", "", "de"},
        {"French picked", "fr", "fr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.picked.isEmpty()) pickLanguage(c.picked);
        // Runs the settings load directly instead of a whole sign-in, so the login page stays open
        // and its drop-down can be compared with the loaded language.
        awaitTask(config->loadConfig());
        EXPECT_EQ(config->config().effectiveLocale(), c.loaded);
        EXPECT_EQ(shownLanguage(), c.loaded);
    }
}

// No account and no logout this time: the pick is made over a data folder without stored settings,
// and the load must return it and not fall back to a default.
TEST_F(LogoutFlowTest, ALanguagePickedOnTheFirstStartIsTheLanguageTheSignInLoads) {
    startRoot();
    ASSERT_TRUE(waitForRoute(routes::login));
    pickLanguage(QStringLiteral("es"));
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->loadConfig());
    EXPECT_EQ(config->config().effectiveLocale(), "es");
}

} // namespace
