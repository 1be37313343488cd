/*
 * Checks the comparison of the device clock with the time of a local SNTP test server whose
 * offset, delay and answer mode a test can set. The fixture builds one chain: the server's address
 * goes into an SntpClient, its currentTime into a DeviceTimeCheck, and the finding into
 * clockUnSynced of the config holder. A test moves the server's or the device's clock, runs
 * check() and compares the answer with that flag. The tests without the fixture cover address and
 * time-out parsing, timestamp conversion and network reachability.
 */
#include "cloud/sync/Reachability.h"
#include "cloud/sync/SntpClient.h"
#include "servers/ntp/TestNtpServer.h"
#include "store/db/ObjectDatabase.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testntp::NtpMode;
using quillet::testntp::TestNtpServer;
using namespace std::chrono_literals;

namespace {

class DeviceTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.start());
        database = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path()));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(database), nullptr);
        awaitTask(config->loadConfig());
        useTimeout(5s);
    }
    // The device clock the check compares with: the system clock, set back by `shift`.
    void useTimeout(std::chrono::milliseconds timeout) {
        // Reads shiftMicros at each call, so a test can move the device clock after the check has
        // been built. A negative shift puts the device ahead.
        auto device = [this] { return DateTime::now().addMicroseconds(-shiftMicros); };
        auto client = std::make_shared<SntpClient>(SntpServer::parse(server.hostSetting()), device, timeout);
        // The lambda's copy of the shared pointer keeps the client alive once this function
        // returns. A second call replaces the check but not the config, so the flag survives it.
        timeCheck = std::make_shared<DeviceTimeCheck>(
            config, [client] { return client->currentTime(); }, device);
    }
    // Empty when no usable time came back, true when the clocks agree, false when the device clock
    // is flagged.
    Opt<bool> check() { return awaitTask(timeCheck->checkDeviceTime()); }

    // Declared first and so destroyed last, after the holders of the database inside the folder.
    QTemporaryDir dir;
    TestNtpServer server;
    std::shared_ptr<ObjectDatabase> database;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<DeviceTimeCheck> timeCheck;
    qint64 shiftMicros = 0;
};

} // namespace

// The difference counts in whole seconds: 5.9 s is 5 and passes, 6.5 s is 6 and flags. A server
// 1.5 s ahead of a device 5 s behind makes 6.5 s too. The last case clears the flag that the three
// before it set.
TEST_F(DeviceTimeTest, MoreThanFiveWholeSecondsApartFlagsTheClock) {
    struct Case {
        std::chrono::milliseconds serverAhead;
        qint64 deviceBehindMs;
        bool consistent;
    };
    // Kept half a second off every whole second, so the loopback's delay cannot matter.
    const Case cases[] = {
        {4500ms, 0, true},   {-4500ms, 0, true},    {5900ms, 0, true},  {6500ms, 0, false},
        {-6500ms, 0, false}, {1500ms, 5000, false}, {0ms, -4500, true},
    };
    for (const Case &c : cases) {
        server.setOffset(c.serverAhead);
        shiftMicros = c.deviceBehindMs * 1000;
        const Opt<bool> answer = check();
        ASSERT_TRUE(answer) << c.serverAhead.count() << " ms";
        EXPECT_EQ(*answer, c.consistent) << c.serverAhead.count() << " ms ahead, device " << c.deviceBehindMs;
        EXPECT_EQ(config->config().clockUnSynced, !c.consistent) << c.serverAhead.count() << " ms";
    }
}

// EXPECT_FALSE asks for an empty Opt here; one holding false would fail. Both starting values of
// the flag are tried, since a wrong write of the value already there would go unnoticed.
TEST_F(DeviceTimeTest, AnAnswerThatDoesNotCheckOutLeavesTheFlagAlone) {
    const NtpMode modes[] = {NtpMode::Silent,      NtpMode::WrongOriginate, NtpMode::Stratum0,      NtpMode::WrongMode,
                             NtpMode::ShortPacket, NtpMode::FromOtherPort,  NtpMode::Unsynchronised};
    // The modes without a usable answer end at the time-out; a short one keeps the test quick.
    useTimeout(400ms);
    server.setOffset(60s);
    for (const bool flagged : {false, true}) {
        config->setClockUnSynced(flagged);
        for (const NtpMode mode : modes) {
            server.setMode(mode);
            // The count shows that one request did reach the server, so the empty answer is not
            // due to a request that was not sent.
            const int before = server.requestCount();
            EXPECT_FALSE(check()) << int(mode);
            EXPECT_EQ(server.requestCount(), before + 1) << int(mode);
            EXPECT_EQ(config->config().clockUnSynced, flagged) << int(mode);
        }
    }
    // The same server, behaving: the 60 s are noticed.
    server.setMode(NtpMode::Normal);
    useTimeout(5s);
    EXPECT_EQ(check(), false);
}

TEST_F(DeviceTimeTest, ASlowAnswerIsAwaitedWithoutHoldingUpTheProgram) {
    server.setOffset(6500ms);
    server.setDelay(1500ms);
    QCoro::Task<Opt<bool>> checking = timeCheck->checkDeviceTime();
    // The answer cannot be there before the event loop has run: the check waits for it there.
    EXPECT_FALSE(config->config().clockUnSynced);
    bool ranMeanwhile = false;
    // A zero timer fires only when the event loop runs, so it proves that waiting for the check
    // leaves the loop free.
    QTimer::singleShot(0, [&] { ranMeanwhile = true; });
    EXPECT_EQ(awaitTask(std::move(checking)), false);
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_TRUE(config->config().clockUnSynced);
}

// The answer kept back by the server until the test lets it go: the check and whatever waits
// for it wait as long, and the offset is measured as set however long the wait was (read at
// the release, 5.5 s ahead would count as 6 after a wait of a second or more).
TEST_F(DeviceTimeTest, AnAnswerHeldBackIsWaitedForAndMeasuredAsTheOffsetSet) {
    useTimeout(60s);
    server.setOffset(5500ms);
    server.holdAnswers();
    // Starting out flagged shows that the wait leaves the flag alone and the answer clears it, as
    // 5.5 s counts as 5.
    config->setClockUnSynced(true);
    QElapsedTimer held;
    held.start();
    QCoro::Task<Opt<bool>> checking = timeCheck->checkDeviceTime();
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    auto checked = std::make_shared<bool>(false);
    // Takes its pointers as by-value parameters, which the coroutine's frame keeps while
    // suspended; captures would stay in the lambda object.
    auto waitForCheck = [](std::shared_ptr<AppConfigHolder> config, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        co_await config->clockChecked();
        *done = true;
    };
    QCoro::Task<void> waiting = waitForCheck(config, checked);
    ASSERT_TRUE(waitUntil([&] { return held.elapsed() >= 1500; }));
    EXPECT_FALSE(*checked);
    EXPECT_TRUE(config->config().clockUnSynced);
    server.releaseHeld();
    EXPECT_EQ(awaitTask(std::move(checking)), true);
    awaitTask(std::move(waiting));
    EXPECT_TRUE(*checked);
    EXPECT_FALSE(config->config().clockUnSynced);
    // Answered at once again.
    server.setOffset(6500ms);
    EXPECT_EQ(check(), false);
    EXPECT_EQ(server.heldCount(), 0);
}

TEST_F(DeviceTimeTest, WithoutATimeServerNothingIsChecked) {
    // A value-initialised NetworkTime leaves the check without a source, so there is no answer and
    // nothing to write to the flag.
    timeCheck = std::make_shared<DeviceTimeCheck>(config, DeviceTimeCheck::NetworkTime());
    config->setClockUnSynced(true);
    EXPECT_FALSE(check());
    EXPECT_TRUE(config->config().clockUnSynced);
}

TEST(SntpServerSetting, HostAndPort) {
    struct Case {
        const char *text;
        const char *host;
        quint16 port;
    };
    // Brackets are dropped from an IPv6 address, a bare one is all host in spite of its colons,
    // and a port that is no number leaves the whole text as the host.
    const Case cases[] = {
        {"", "pool.ntp.org", 123},
        {"time.example.org", "time.example.org", 123},
        {"127.0.0.1:4123", "127.0.0.1", 4123},
        {"[::1]:99", "::1", 99},
        {"::1", "::1", 123},
        {"host:notaport", "host:notaport", 123},
    };
    for (const Case &c : cases) {
        const SntpServer server = SntpServer::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(server.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(server.port, c.port) << c.text;
    }
}

TEST(SntpTimeoutSetting, WholeSecondsUpToADayOrFive) {
    struct Case {
        const char *text;
        std::chrono::milliseconds timeout;
    };
    // 86400 s is one day and the last value taken. Values out of range fall back to 5 s instead of
    // being clamped, and spaces around the number are ignored.
    const Case cases[] = {
        {"", 5s},  {"5", 5s},  {" 120 ", 120s}, {"86400", 86400s}, {"86401", 5s},
        {"0", 5s}, {"-3", 5s}, {"2.5", 5s},     {"soon", 5s},
    };
    for (const Case &c : cases) EXPECT_EQ(parseSntpTimeout(QString::fromUtf8(c.text)), c.timeout) << c.text;
}

// The instant NTP's seconds first wrap: 2^32 s after 1900-01-01, 2036-02-07T06:28:16Z.
constexpr qint64 kEraWrapMicros = (4294967296LL - 2208988800LL) * 1000000LL;

// NTP counts fractions in 1/2^32 s, finer than a microsecond, yet cutting off in both directions
// could come back one microsecond low; the comparison is exact to catch that.
TEST(SntpTimestamps, RoundTripToTheMicrosecondInTheEraOfTheDeviceClock) {
    const qint64 hour = 3600LL * 1000000;
    const qint64 times[] = {0,
                            1700000000123456,
                            1234567,
                            kEraWrapMicros - 1,
                            kEraWrapMicros,
                            kEraWrapMicros + 1,
                            kEraWrapMicros + 10 * 365 * 24 * hour + 654321};
    // The 32 bits of seconds repeat after about 136 years, so the device clock picks the era. For
    // the microsecond before the wrap and a device 5 hours later, the result must still land in
    // the old era.
    for (const qint64 micros : times) {
        // The device clock may be hours off either way, across the wrap too.
        for (const qint64 device : {micros, micros - 5 * hour, micros + 5 * hour})
            EXPECT_EQ(fromNtpTimestamp(toNtpTimestamp(micros), device), micros) << micros << " near " << device;
    }
}

TEST_F(DeviceTimeTest, AClockPastTheWrapOf2036IsComparedInItsOwnEra) {
    struct Case {
        qint64 deviceFromWrapMs; // where the device clock is, from the wrap
        std::chrono::milliseconds serverAhead;
        bool consistent;
    };
    const Case cases[] = {
        {600000, 1500ms, true},  {600000, 6500ms, false}, {-2000, 4500ms, true},
        {-2000, -6500ms, false}, {500, -4500ms, true},    {3LL * 365 * 24 * 3600 * 1000, 500ms, true},
    };
    const qint64 fromNow = (kEraWrapMicros - DateTime::now().microsecondsSinceEpoch()) / 1000;
    for (const Case &c : cases) {
        const qint64 deviceAheadMs = fromNow + c.deviceFromWrapMs;
        shiftMicros = -deviceAheadMs * 1000;
        // Both clocks move by the same amount and the server by serverAhead on top. With -2000 and
        // 4500 ms the device stands 2 s before the wrap and the server 2.5 s after it, yet they
        // are 4.5 s apart and agree.
        server.setOffset(std::chrono::milliseconds(deviceAheadMs) + c.serverAhead);
        const Opt<bool> answer = check();
        ASSERT_TRUE(answer) << c.deviceFromWrapMs;
        EXPECT_EQ(*answer, c.consistent) << c.deviceFromWrapMs << " ms from the wrap, " << c.serverAhead.count();
    }
}

TEST(ReachabilityReports, OnlyALostNetworkIsADisconnection) {
    using R = QNetworkInformation::Reachability;
    // Unknown gives no answer rather than a disconnection, and a network without internet access
    // still counts as connected.
    const std::pair<R, std::optional<bool>> cases[] = {
        {R::Unknown, std::nullopt}, {R::Disconnected, false}, {R::Local, true}, {R::Site, true}, {R::Online, true},
    };
    for (const auto &[reachability, connected] : cases)
        EXPECT_EQ(connectionOf(reachability), connected) << int(reachability);
}
