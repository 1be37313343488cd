// The connection watcher and the device-time warning over real parts: an auth holder signed in
// against the test backend, settings over a real database, the time server on the loopback,
// the app's snackbar and dialog hosts. Only the system's reachability reports are played in.

#include "app/shell/ConnectivityWatcher.h"
#include "app/root/ClockWarning.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/sync/Reachability.h"
#include "cloud/sync/SntpClient.h"
#include "servers/backend/TestBackend.h"
#include "servers/ntp/TestNtpServer.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/db/ObjectDatabase.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "support/AwaitTask.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"
#include "ui/common/TimeSyncWarningDialog.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;
using namespace std::chrono_literals;

namespace {

// What the system would report, played in by the test.
class PlayedReachability : public ReachabilitySource {
public:
    // Empty until the first report(), so a watcher built before that is told "unknown", not
    // "disconnected".
    std::optional<bool> isConnected() const override { return m_connected; }
    // The value is stored before the signal goes out, so a slot that asks isConnected() in answer
    // reads the new state. Equal reports are not filtered: two drops in a row emit twice, which
    // the step table below relies on.
    void report(bool connected) {
        m_connected = connected;
        emit reachabilityChanged(connected);
    }

private:
    std::optional<bool> m_connected;
};

// The members are declared in the order they depend on each other, and C++ destroys them in
// reverse: the auth holder goes before the client its repository was given, and the client before
// the backend it talks to.
class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(backend.start());
        ASSERT_TRUE(ntp.start());
        backend.addUser("ann@example.org", "pw");
        // The session file lies in the fixture's own temporary folder, so no test starts with a
        // session left by another.
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "ua",
                                                 dir.filePath("session.json"));
        cache = awaitTask(createLocalCache(dir.filePath("cache")));
        auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*client), cache,
                                            std::make_shared<EventHook>());
        database = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.filePath("db")));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(database), nullptr);
        // Awaited here, so the tests and the time check below start from a loaded config.
        awaitTask(config->loadConfig());
        auto sntp = std::make_shared<SntpClient>(SntpServer::parse(ntp.hostSetting()));
        // The lambda holds its own share of the SNTP client, which otherwise would end with SetUp.
        timeCheck = std::make_shared<DeviceTimeCheck>(config, [sntp] { return sntp->currentTime(); });
        messenger = SnackbarHost::install(&window);
        window.resize(800, 600);
    }
    void TearDown() override {
        // A failed ASSERT in SetUp still leads here, with the cache perhaps never made; hence the
        // null test. Waiting for idle lets pending cache work finish before the temporary folder
        // is removed.
        if (cache && !cache->isClosed()) awaitTask(cache->whenIdle());
    }
    // Two stages: the client obtains the session from the backend, then checkSession() makes the
    // holder take it up. The state is read straight after, without waiting.
    void signIn() {
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        auth->checkSession();
        ASSERT_TRUE(auth->state().is<AuthState::Authenticated>());
    }
    // Builds the watcher on the fixture's services, so the auth state has to be chosen before the
    // call. The reconnect task captures the fixture and only counts its runs; the tests keep the
    // watcher in a local, which ends before the fixture does.
    std::unique_ptr<ConnectivityWatcher> watcher() {
        ConnectivityWatcher::Services services;
        services.auth = auth;
        services.reachability = reachability;
        services.timeCheck = timeCheck;
        services.reconnectTasks << [this]() -> QCoro::Task<void> {
            ++driveReloads;
            co_return;
        };
        return std::make_unique<ConnectivityWatcher>(services, &window);
    }
    // Empty when no bar is current, so a comparison with "" checks that nothing is shown.
    QString shownText() const { return messenger->queue().current() ? messenger->queue().current()->text : QString(); }
    // Needs a current bar: call it only after shownText() has given a text.
    SnackbarTone shownTone() const { return messenger->queue().current()->tone; }

    QTemporaryDir dir;
    testbackend::TestBackend backend;
    testntp::TestNtpServer ntp;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<ObjectDatabase> database;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<DeviceTimeCheck> timeCheck;
    std::shared_ptr<PlayedReachability> reachability = std::make_shared<PlayedReachability>();
    QWidget window;
    SnackbarHost *messenger = nullptr;
    int driveReloads = 0;
};

} // namespace

TEST_F(WatcherTest, ADropIsToldEveryTimeAndOnlyAReturnAfterOneRunsTheReconnectTasks) {
    signIn();
    // Set before the watcher is built, so that its first check finds the clock wrong and raises
    // clockUnSynced.
    ntp.setOffset(10s);
    auto watching = watcher();
    // Built: the clock is checked once.
    ASSERT_TRUE(waitUntil([&] { return config->config().clockUnSynced; }));
    EXPECT_EQ(ntp.requestCount(), 1);
    // Correcting the clock does not clear the flag by itself; that takes another check, and the
    // next one comes with the first return after a drop.
    ntp.setOffset(0s);

    struct Step {
        bool connected;
        QString snackbar; // empty: the bar on screen stays
        SnackbarTone tone;
        int checks;       // time requests so far
        int driveReloads; // reconnect tasks run so far
    };
    // Both counts are running totals. The fifth row drops again without a return between: it is
    // announced again, yet the totals stay at 2 and 1. The return after it adds one check and one
    // task run, not two, giving 3 and 2.
    const Step steps[] = {
        {true, "", SnackbarTone::plain, 1, 0}, // never dropped: not announced
        {false, "Internet Disconnected", SnackbarTone::error, 1, 0},
        {true, "Internet Connected", SnackbarTone::success, 2, 1},
        {false, "Internet Disconnected", SnackbarTone::error, 2, 1},
        {false, "Internet Disconnected", SnackbarTone::error, 2, 1},
        {true, "Internet Connected", SnackbarTone::success, 3, 2},
    };
    int index = 0;
    for (const Step &step : steps) {
        // Emptied so that a text read below can only come from this report, even where two rows
        // expect the same words.
        messenger->queue().clear();
        reachability->report(step.connected);
        // The time request travels over a socket and has to be waited for; the snackbar and the
        // reload count are read once the queued work has run too.
        ASSERT_TRUE(waitUntil([&] { return ntp.requestCount() == step.checks; })) << index;
        ASSERT_TRUE(runQueuedWork());
        EXPECT_EQ(shownText(), step.snackbar) << index;
        if (!step.snackbar.isEmpty()) {
            EXPECT_EQ(shownTone(), step.tone) << index;
        }
        EXPECT_EQ(driveReloads, step.driveReloads) << index;
        EXPECT_EQ(watching->isDisconnected(), !step.connected) << index;
        ++index;
    }
    // The clock was back by the last return.
    ASSERT_TRUE(waitUntil([&] { return !config->config().clockUnSynced; }));
}

TEST_F(WatcherTest, TheLocalModeWatchesNothingAndChecksNoClock) {
    // Chosen before the watcher is built, so the zero requests expected at the end also cover the
    // check a signed-in watcher makes on being built.
    auth->continueWithoutAccount();
    ASSERT_TRUE(auth->state().is<AuthState::LocalAuthenticated>());
    auto watching = watcher();
    EXPECT_FALSE(watching->isWatching());
    // Starts with a drop and then returns, twice: the order that shows snackbars and runs the
    // reconnect tasks for a signed-in user.
    for (const bool connected : {false, true, false, true}) {
        reachability->report(connected);
        ASSERT_TRUE(runQueuedWork());
        EXPECT_EQ(shownText(), "");
    }
    EXPECT_EQ(ntp.requestCount(), 0);
    EXPECT_EQ(driveReloads, 0);
}

TEST_F(WatcherTest, TheClockWarningOpensOnceAndCheckAgainClosesItOnceTheClockIsRight) {
    signIn();
    window.show();
    int windowShown = 0;
    ClockWarning::Services services;
    services.showWindow = [&] { ++windowShown; };
    // The warning hands over a callback for the moment the clock is right; it travels on into the
    // dialog, and afterwards isShown() is false and a new report opens the dialog again.
    services.showDialog = [&](std::function<void()> cleared) {
        showTimeSyncWarningDialog(
            &window, [this] { return timeCheck->checkDeviceTime(); }, std::move(cleared));
    };
    services.delay = 0ms;
    ClockWarning warning(services);
    DialogHost *host = DialogHost::forWindow(&window);
    // Counts all panels with the dialog's name, so a second warning stacked on the first would
    // give 2.
    auto openWarnings = [&] {
        int n = 0;
        for (QWidget *panel : host->panels()) n += panel->objectName() == TimeSyncWarningDialog::routeName ? 1 : 0;
        return n;
    };

    // The warning is asked for directly, without a time check. The offset matters to the dialog's
    // own "check again", which has to find the clock wrong first.
    ntp.setOffset(6500ms);
    warning.showClockWarningOnce();
    ASSERT_TRUE(waitUntil([&] { return openWarnings() == 1; }));
    EXPECT_EQ(windowShown, 1);
    // A QPointer turns null when the dialog is deleted, so the later ASSERT can tell that it
    // survived the click and Escape.
    QPointer<TimeSyncWarningDialog> dialog = qobject_cast<TimeSyncWarningDialog *>(host->topPanel());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), QString::fromUtf8("⚠️ Time Sync Warning"));
    // While it is shown, another report adds nothing.
    warning.showClockWarningOnce();
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(openWarnings(), 1);
    // Neither a tap outside nor Escape closes it.
    QTest::mouseClick(host->barrierOf(dialog), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(dialog->checkAgainButton(), Qt::Key_Escape);
    ASSERT_TRUE(runQueuedWork());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(openWarnings(), 1);

    // Still wrong: it stays.
    awaitTask(dialog->checkDeviceTimeAgain());
    EXPECT_EQ(openWarnings(), 1);
    EXPECT_TRUE(config->config().clockUnSynced);

    ntp.setOffset(0ms);
    dialog->checkAgainButton()->click();
    ASSERT_TRUE(waitUntil([&] { return openWarnings() == 0; }));
    EXPECT_FALSE(config->config().clockUnSynced);
    EXPECT_FALSE(warning.isShown());

    // Cleared: a later drift is reported again.
    warning.showClockWarningOnce();
    ASSERT_TRUE(waitUntil([&] { return openWarnings() == 1; }));
    // Two for three calls: the one made while the dialog was open did not bring the window
    // forward.
    EXPECT_EQ(windowShown, 2);
}
