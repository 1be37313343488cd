// A clock found off keeps every copy on this device, as the program's own registrations wire
// it: signed in against the test backend, with the time server 6.5 s ahead, nothing is pushed
// or pulled, whether the clock check answers before the settings load lands or after it; once
// the check finds the clock right again, copies are pushed and passes pull again.

#include "app/support/RunningApp.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "servers/backend/TestBackend.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;
using namespace std::chrono_literals;

namespace {

const QString kGateEmail = QStringLiteral("ann@example.org");
const QString kGatePassword = QStringLiteral("pw-1");

class ClockGateTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        backend.addUser(kGateEmail, kGatePassword);
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        registerServices();
        ntp.setOffset(6500ms);
        config = locator.get<AppConfigHolder>();
        offline = locator.get<OfflinePersistanceHolder>();
        timeCheck = locator.get<DeviceTimeCheck>();
    }
    void TearDown() override {
        ntp.setOffset(0ms);
        ntp.setDelay(0ms);
        shutDown();
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY"}) qunsetenv(name);
    }

    // Signed in, the shell shown and the sign-in's own steps (settings, first pass) ended.
    void startSignedIn() {
        LogCapture log(QStringLiteral("quillet.app"));
        awaitTask(locator.get<BackendClient>()->signInWithPassword(kGateEmail, kGatePassword));
        startRoot();
        ASSERT_TRUE(waitUntil([&] { return log.joined().contains("Auth State Authenticated"); }, 20s))
            << log.joined().toStdString();
    }
    int pulls() const {
        int n = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            n += r.method == "GET" && (r.path == QLatin1String("/rest/v1/clipboard_items") ||
                                       r.path == QLatin1String("/rest/v1/clip_collections"));
        return n;
    }
    QStringList pushedTexts() const {
        QStringList texts;
        for (const QJsonValue &row : backend.rows(QStringLiteral("clipboard_items")))
            texts << row.toObject().value("text").toString();
        return texts;
    }
    void capture(const QString &text) { awaitTask(offline->saveItem(ClipboardItem::fromText(text))); }

    // The clock is found right: what was captured meanwhile stays here, new copies go out.
    void expectPushesAndPullsAgainOnceTheClockIsRight() {
        ntp.setOffset(0ms);
        ntp.setDelay(0ms);
        EXPECT_EQ(awaitTask(timeCheck->checkDeviceTime()), true);
        EXPECT_FALSE(config->config().clockUnSynced);
        capture(QStringLiteral("after the clock was right"));
        EXPECT_TRUE(waitUntil([&] { return pushedTexts().contains("after the clock was right"); }))
            << pushedTexts().join(", ").toStdString();
        EXPECT_FALSE(pushedTexts().contains("while the clock was off"));
        EXPECT_FALSE(pushedTexts().contains("while the clock was being checked"));
        EXPECT_FALSE(awaitTask(locator.get<SyncManagerHolder>()->syncNow({.force = true})));
        EXPECT_GT(pulls(), 0);
    }

    testbackend::TestBackend backend;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<DeviceTimeCheck> timeCheck;
};

} // namespace

TEST_F(ClockGateTest, ACheckBeforeTheSettingsLoadKeepsItsFlagAndNothingLeaves) {
    EXPECT_EQ(awaitTask(timeCheck->checkDeviceTime()), false);
    ASSERT_TRUE(config->config().clockUnSynced);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    EXPECT_FALSE(config->state().loaded().isLoading);
    EXPECT_TRUE(config->config().clockUnSynced);
    EXPECT_EQ(pulls(), 0);
    capture(QStringLiteral("while the clock was off"));
    const Opt<Failure> refused = awaitTask(locator.get<SyncManagerHolder>()->syncNow({.force = true}));
    EXPECT_TRUE(refused && refused->hasCode("sync-not-enabled"));
    EXPECT_EQ(pulls(), 0);
    expectPushesAndPullsAgainOnceTheClockIsRight();
}

TEST_F(ClockGateTest, ACheckThatAnswersAfterTheLoadIsWaitedForAndNothingLeaves) {
    // The answer of the check the tab pages start comes long after the settings are read.
    ntp.setDelay(1500ms);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    EXPECT_TRUE(config->config().clockUnSynced);
    EXPECT_EQ(pulls(), 0);
    capture(QStringLiteral("while the clock was off"));
    expectPushesAndPullsAgainOnceTheClockIsRight();
}

TEST_F(ClockGateTest, ACopyMadeWhileTheClockIsBeingCheckedWaitsForTheAnswer) {
    ntp.setOffset(0ms);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    ASSERT_FALSE(config->config().clockUnSynced);
    // A check under way (a reconnect's) that will find the clock off.
    ntp.setOffset(6500ms);
    ntp.setDelay(1500ms);
    backend.clearRequests();
    QCoro::Task<Opt<bool>> checking = timeCheck->checkDeviceTime();
    QCoro::Task<Opt<Failure>> passing = locator.get<SyncManagerHolder>()->syncNow({.force = true});
    capture(QStringLiteral("while the clock was being checked"));
    EXPECT_EQ(awaitTask(std::move(checking)), false);
    const Opt<Failure> refused = awaitTask(std::move(passing));
    EXPECT_TRUE(refused && refused->hasCode("sync-not-enabled"));
    EXPECT_EQ(pulls(), 0);
    expectPushesAndPullsAgainOnceTheClockIsRight();
}
