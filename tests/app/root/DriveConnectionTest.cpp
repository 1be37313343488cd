// The drive connection as the program's own registrations wire it, against the test backend and
// the test drive: a signed-in account's stored connection is loaded and carries uploads, a
// returned network connection loads it again, and a logout forgets it.

#include "app/shell/ConnectivityWatcher.h"
#include "app/support/RunningApp.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "servers/backend/TestBackend.h"
#include "servers/drive/TestDrive.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Runs the registered services against a local backend and a local drive, which they find through
// environment variables. SetUp starts both servers, sets the variables and registers the services;
// startConnected() then stores a drive token, signs in and waits until the drive set-up is done.
// From there one test sends an image through the cloud holder and looks for it on the drive, while
// the other calls the reconnect tasks and then a sign-out step and watches the set-up state
// change.
const QString kEmail = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("pw-1");

// "fetching", "setupDone", ...: the variant's name without its fields, which hold the token.
QString kind(const DriveSetupState &state) {
    // Takes what follows the first dot, so a typeName ending in ".setupDone" gives "setupDone".
    // The visitor receives a const reference, which has to be stripped before the static member
    // can be named.
    return state.visit(
        [](const auto &v) { return QString::fromLatin1(std::remove_cvref_t<decltype(v)>::typeName).section('.', 1); });
}

class DriveConnectionTest : public ::testing::Test, protected RunningApp {
protected:
    // The variables are set before registerServices(), so that nothing it builds can miss the test
    // addresses and key.
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        ASSERT_TRUE(drive.start());
        userId = backend.addUser(kEmail, kPassword);
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        qputenv("QUILLET_DRIVE_API_ROOT", drive.url().toString().toUtf8());
        registerServices();
    }
    // The environment belongs to the whole process, so the variables are removed, after the
    // shutdown, to keep them from later tests.
    void TearDown() override {
        shutDown();
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY", "QUILLET_DRIVE_API_ROOT"}) qunsetenv(name);
    }

    // Signed in with a drive connected earlier, on the home page once the set-up settled.
    void startConnected() {
        // The token is stored before the sign-in so that the set-up finds it, and the test drive
        // is given the same one so that both sides agree.
        const QJsonObject token = backend.seedDriveToken(userId, DateTime::nowUtc().toIso8601(), 3600);
        drive.setAccessToken(token.value("access_token").toString());
        awaitTask(locator.get<BackendClient>()->signInWithPassword(kEmail, kPassword));
        startRoot();
        setup = locator.get<DriveSetupHolder>();
        // A failure here returns from this helper but not from the calling test.
        ASSERT_TRUE(waitUntil([&] { return setup->state().is<DriveSetupState::SetupDone>(); }))
            << kind(setup->state()).toStdString();
    }
    // Uses EXPECT because the fatal macros cannot be used in a function that returns a value. The
    // picture is written before its size is read, and the id is set by hand since the item is
    // never put into a database.
    ClipboardItem image() {
        const QString path = data.filePath("shot.png");
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        EXPECT_TRUE(picture.save(path, "PNG"));
        ClipboardItem item =
            ClipboardItem::fromMedia(path, ".png", "image/png", QStringLiteral("shot"), QFileInfo(path).size());
        item.id = 7;
        return item;
    }
    // Counts from the last clearRequests(), or from the start of the backend if there was none.
    int credentialReads() const {
        int reads = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.method == "GET" && r.path == "/rest/v1/drive_credentials") ++reads;
        return reads;
    }

    testbackend::TestBackend backend;
    testdrive::TestDrive drive;
    QString userId;
    // Keeps the holder alive past shutDown(); as the last member it is released before the two
    // servers are destroyed.
    std::shared_ptr<DriveSetupHolder> setup;
};

TEST_F(DriveConnectionTest, TheStoredConnectionIsLoadedAfterSignInAndCarriesUploads) {
    startConnected();
    auto cloud = locator.get<CloudPersistanceHolder>();
    Opt<ClipboardItem> saved;
    Opt<Failure> failed;
    const Subscription listening =
        cloud->listen([&](const CloudPersistanceState &, const CloudPersistanceState &state) {
            // Copies the item out, because the pointer belongs to a state that may be replaced
            // after the callback.
            if (const auto *s = state.as<CloudPersistanceState::Saved>()) saved = s->item;
            if (const auto *e = state.as<CloudPersistanceState::Error>()) failed = e->failure;
        });
    awaitTask(cloud->syncItem(image()));
    // Looked at first, so a failed upload reports its own message and not just a missing item.
    ASSERT_FALSE(failed) << failed->message().toStdString();
    ASSERT_TRUE(saved && saved->driveFileId);
    // Asks the drive itself for the id, which shows that the upload arrived and was not merely
    // reported.
    ASSERT_TRUE(drive.file(*saved->driveFileId).has_value());
    EXPECT_FALSE(drive.file(*saved->driveFileId)->bytes.isEmpty());
}

TEST_F(DriveConnectionTest, AReturnedNetworkLoadsTheConnectionAgainAndALogoutForgetsIt) {
    startConnected();
    auto *watcher = window->findChild<ConnectivityWatcher *>();
    ASSERT_NE(watcher, nullptr);
    // Drops the read made while signing in, so the count below covers the reconnect alone.
    backend.clearRequests();
    std::vector<QString> seen;
    const Subscription listening =
        setup->listen([&](const DriveSetupState &, const DriveSetupState &state) { seen.push_back(kind(state)); });
    awaitTask(watcher->onReconnectTasks());
    EXPECT_EQ(credentialReads(), 1);
    // The exact list also rules out a second load, which would add another pair of states.
    EXPECT_EQ(seen, (std::vector<QString>{"fetching", "setupDone"}));

    // The drive client holds the token of the last transfer.
    locator.get<DriveService>(tags::googleDrive)->setAccessToken(QStringLiteral("old account's token"));
    // Runs one step by name instead of a whole logout. If no step matched, the state would stay at
    // setupDone and the next assertion would fail.
    for (const SignOutStep &step : locator.get<AppRegistry>()->signOutSteps()->inStage(SignOutStage::stop))
        if (step.name == QLatin1String("drive set-up")) awaitTask(step.run());
    const auto *unknown = setup->state().as<DriveSetupState::Unknown>();
    ASSERT_NE(unknown, nullptr) << kind(setup->state()).toStdString();
    EXPECT_FALSE(unknown->waiting);
    EXPECT_EQ(locator.get<DriveService>(tags::googleDrive)->accessToken(), std::nullopt);
    // With the connection forgotten, the holder must not hand out the token it had loaded before.
    EXPECT_FALSE(awaitTask(setup->getValidAccessToken()));
}

} // namespace
