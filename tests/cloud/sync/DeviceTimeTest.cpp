#include "cloud/sync/SntpClient.h"
#include "servers/ntp/TestNtpServer.h"
#include "store/db/ObjectDatabase.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
        auto device = [this] { return DateTime::now().addMicroseconds(-shiftMicros); };
        auto client = std::make_shared<SntpClient>(SntpServer::parse(server.hostSetting()), device, timeout);
        timeCheck = std::make_shared<DeviceTimeCheck>(
            config, [client] { return client->currentTime(); }, device);
    }
    Opt<bool> check() { return awaitTask(timeCheck->checkDeviceTime()); }

    QTemporaryDir dir;
    TestNtpServer server;
    std::shared_ptr<ObjectDatabase> database;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<DeviceTimeCheck> timeCheck;
    qint64 shiftMicros = 0;
};

} // namespace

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

TEST_F(DeviceTimeTest, WithoutATimeServerNothingIsChecked) {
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

TEST(SntpTimestamps, RoundTripToTheMicrosecond) {
    for (const qint64 micros : {qint64(0), qint64(1700000000123456), qint64(1234567)})
        EXPECT_EQ(fromNtpTimestamp(toNtpTimestamp(micros)), micros) << micros;
}
