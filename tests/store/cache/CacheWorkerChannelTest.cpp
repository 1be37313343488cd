/*
 * Tests a cache worker that takes JSON requests through CacheWorkerChannel and answers with a
 * value or an error. Most tests use a fixture that starts the channel on a temporary folder and
 * opens the cache file with "init"; others start it themselves, to cover the time before the
 * handshake, or leave it unstarted. Rejected and ignored requests are tables, each run through one
 * test body. The remaining tests check how replies find their requests, recovery after a failed
 * write, and what stop() still serves.
 */
#include "CacheTestSupport.h"

#include "store/cache/CacheErrors.h"
#include "store/cache/CacheMessage.h"
#include "store/cache/CacheWorkerChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <functional>

namespace quillet {
namespace {

using testsupport::awaitTask;
using testsupport::rowName;
namespace Commands = CacheCommands;

// The type name of the error `task` fails with, or "" when it succeeds.
QString failureType(QCoro::Task<QJsonValue> task) {
    // Only the program's own Error becomes a name; another exception passes through and fails the
    // test.
    try {
        awaitTask(std::move(task));
    } catch (const Error &error) {
        return error.typeName();
    }
    return {};
}

// A real worker thread; the cache file is opened by "init" first.
class CacheWorkerChannelTest : public testsupport::CacheFolderTest {
protected:
    void SetUp() override {
        CacheFolderTest::SetUp();
        channel.start();
        // "init" answers an object, empty here because the folder is new, while a flush or clear
        // that works answers null. Waiting for it means each test begins with an opened path.
        ASSERT_EQ(awaitTask(channel.send(Commands::initRequest(cacheFile()))), QJsonValue(QJsonObject()));
    }

    QJsonValue send(const QJsonObject &request) { return awaitTask(channel.send(request)); }

    // The worker is still there and serves the next request.
    void expectStillServing() {
        EXPECT_TRUE(channel.isRunning());
        const QJsonObject values{{QStringLiteral("after"), true}};
        EXPECT_EQ(send(Commands::flushRequest(cacheFile(), values)), QJsonValue(QJsonValue::Null));
        // The file must equal these values exactly, so content from an earlier flush may not
        // remain.
        EXPECT_EQ(readObject(cacheFile()), values);
        EXPECT_EQ(channel.pendingCount(), 0);
    }

    // Destroyed before the temporary folders, which belong to the base class.
    CacheWorkerChannel channel;
};

struct RejectedCase {
    const char *name;
    // A function, because the table is built before the fixture has a folder and a path to offer.
    std::function<QJsonObject(const QString &openedPath)> request;
    const char *errorType;
};

class CacheWorkerChannelRejectedTest : public CacheWorkerChannelTest,
                                       public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(CacheWorkerChannelRejectedTest, answersWithAnErrorAndKeepsServing) {
    // Kept to show that the refused request left the file as it was; this is compared before
    // expectStillServing() overwrites it.
    const QByteArray before = readBytes(cacheFile());
    EXPECT_EQ(failureType(channel.send(GetParam().request(cacheFile()))), QLatin1String(GetParam().errorType));
    EXPECT_EQ(readBytes(cacheFile()), before);
    expectStillServing();
}

// A neighbour in the same folder: ".../cache/local_cache.json" gives ".../cache/other.json". The
// folder exists, so a refusal comes from the path not being opened.
QString otherPath(const QString &openedPath) {
    return QDir(QFileInfo(openedPath).absolutePath()).filePath(QStringLiteral("other.json"));
}

// Each row breaks one thing: the path was never opened, a key is absent, or the data has the wrong
// type.
INSTANTIATE_TEST_SUITE_P(
    Requests, CacheWorkerChannelRejectedTest,
    ::testing::Values(
        RejectedCase{"flushOfAnUnopenedPath",
                     [](const QString &path) {
                         return Commands::flushRequest(otherPath(path), {{"a", 1}});
                     },
                     "ArgumentError"},
        RejectedCase{"clearOfAnUnopenedPath",
                     [](const QString &path) { return Commands::clearRequest(otherPath(path)); }, "ArgumentError"},
        RejectedCase{"initWithoutPath",
                     [](const QString &) {
                         // Put together by hand, since the request has to lack its path.
                         return QJsonObject{{Commands::commandKey, Commands::init}};
                     },
                     "ArgumentError"},
        RejectedCase{"flushWithoutData",
                     [](const QString &path) {
                         return QJsonObject{{Commands::commandKey, Commands::flush}, {Commands::pathKey, path}};
                     },
                     "ArgumentError"},
        RejectedCase{"flushOfAList",
                     [](const QString &path) {
                         // The data is there but is an array, where a flush needs an object.
                         return QJsonObject{{Commands::commandKey, Commands::flush},
                                            {Commands::pathKey, path},
                                            {Commands::dataKey, QJsonArray{1, 2}}};
                     },
                     "ArgumentError"}),
    rowName<RejectedCase>);

TEST_F(CacheWorkerChannelTest, servesAgainOnceAFailedWriteCanSucceed) {
    ASSERT_TRUE(QFile::remove(cacheFile()));
    // A folder in the file's place makes the write fail whatever the permissions are.
    ASSERT_TRUE(QDir().mkdir(cacheFile()));
    EXPECT_EQ(failureType(channel.send(Commands::flushRequest(cacheFile(), {{"a", 1}}))),
              QStringLiteral("CacheFileError"));
    // rmdir takes away an empty folder only, so this also fails if the failed write left something
    // inside.
    ASSERT_TRUE(QDir().rmdir(cacheFile()));
    expectStillServing();
}

struct IgnoredCase {
    const char *name;
    // A finished object will do here, as no row needs the fixture's path.
    QJsonObject request;
};

class CacheWorkerChannelIgnoredTest : public CacheWorkerChannelTest,
                                      public ::testing::WithParamInterface<IgnoredCase> {};

// In contrast to a rejected request, one without a known command is answered with null and no
// error.
TEST_P(CacheWorkerChannelIgnoredTest, answersNullAndDoesNothing) {
    const QByteArray before = readBytes(cacheFile());
    EXPECT_EQ(send(GetParam().request), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(readBytes(cacheFile()), before);
    // readBytes() gives the same empty bytes for a missing file as for an empty one, so equal
    // bytes alone would not prove that the file is there.
    EXPECT_TRUE(QFileInfo::exists(cacheFile()));
}

// A command that is unknown, a number or absent comes to the same result, whatever else the
// request holds.
INSTANTIATE_TEST_SUITE_P(Requests, CacheWorkerChannelIgnoredTest,
                         ::testing::Values(IgnoredCase{"unknownCommand", {{"command", "compact"}, {"path", "x"}}},
                                           IgnoredCase{"commandOfTheWrongType", {{"command", 5}}},
                                           IgnoredCase{"noCommand", {{"path", "x"}, {"data", QJsonObject()}}}),
                         rowName<IgnoredCase>);

TEST_F(CacheWorkerChannelTest, clearRemovesTheFileAndFlushCreatesItAgainWithItsFolders) {
    ASSERT_EQ(send(Commands::flushRequest(cacheFile(), {{"a", 1}})), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(send(Commands::clearRequest(cacheFile())), QJsonValue(QJsonValue::Null));
    EXPECT_FALSE(QFileInfo::exists(cacheFile()));
    // Clearing is repeatable: a file already gone is no error, and the path still counts as
    // opened.
    EXPECT_EQ(send(Commands::clearRequest(cacheFile())), QJsonValue(QJsonValue::Null)) << "nothing left to clear";

    // Without the folder, the flush has to make it again, with no new "init" in between.
    ASSERT_TRUE(QDir(cacheFolder()).removeRecursively());
    EXPECT_EQ(send(Commands::flushRequest(cacheFile(), {{"b", 2}})), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(readObject(cacheFile()), (QJsonObject{{"b", 2}}));
    // Both were just created by the flush, so this checks the permissions that it sets.
    EXPECT_TRUE(testsupport::isOwnerOnly(cacheFolder()));
    EXPECT_TRUE(testsupport::isOwnerOnly(cacheFile()));
}

TEST_F(CacheWorkerChannelTest, matchesEachReplyToItsRequest) {
    const QString second = otherPath(cacheFile());
    // All sent before any reply is awaited.
    QCoro::Task<QJsonValue> writeFirst = channel.send(Commands::flushRequest(cacheFile(), {{"first", 1}}));
    // Sent ahead of the "init" for the same path, so it must fail, while the same kind of request
    // after that "init" succeeds. This holds only if the worker keeps the order of sending.
    QCoro::Task<QJsonValue> unknown = channel.send(Commands::flushRequest(second, {{"x", 1}}));
    QCoro::Task<QJsonValue> openSecond = channel.send(Commands::initRequest(second));
    QCoro::Task<QJsonValue> writeSecond = channel.send(Commands::flushRequest(second, {{"second", 2}}));
    // A request counts as pending from send() on, without its task being awaited.
    EXPECT_EQ(channel.pendingCount(), 4);

    // Awaited in another order than sent: a reply that comes in early has to be kept for its own
    // task.
    EXPECT_EQ(awaitTask(std::move(writeSecond)), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(awaitTask(std::move(openSecond)), QJsonValue(QJsonObject()));
    EXPECT_EQ(failureType(std::move(unknown)), QStringLiteral("ArgumentError"));
    EXPECT_EQ(awaitTask(std::move(writeFirst)), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(channel.pendingCount(), 0);
    EXPECT_EQ(readObject(cacheFile()), (QJsonObject{{"first", 1}}));
    EXPECT_EQ(readObject(second), (QJsonObject{{"second", 2}}));
}

TEST_F(CacheWorkerChannelTest, stopServesWhatWasSentThenRefusesNewRequests) {
    QCoro::Task<QJsonValue> write = channel.send(Commands::flushRequest(cacheFile(), {{"a", 1}}));
    // The write has not been awaited yet; stop() must let the worker finish it, and its reply can
    // still be collected afterwards.
    channel.stop();

    EXPECT_FALSE(channel.isRunning());
    EXPECT_EQ(awaitTask(std::move(write)), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(readObject(cacheFile()), (QJsonObject{{"a", 1}}));

    // Once stopped, the channel refuses in three ways: send() fails through its task, post()
    // answers false and start() throws, so it cannot be started again.
    EXPECT_EQ(failureType(channel.send(Commands::flushRequest(cacheFile(), {{"b", 2}}))),
              QStringLiteral("CacheWorkerStoppedError"));
    EXPECT_FALSE(channel.post(Commands::flushRequest(cacheFile(), {{"b", 2}})));
    EXPECT_THROW(channel.start(), CacheWorkerStoppedError);
    // Neither refused flush reached the file, which would otherwise hold "b".
    EXPECT_EQ(readObject(cacheFile()), (QJsonObject{{"a", 1}}));
    channel.stop(); // again: nothing happens
}

// Right after start() the handshake cannot have come in: it needs this thread's event loop.
class CacheWorkerChannelBeforeHandshakeTest : public testsupport::CacheFolderTest {
protected:
    // Not started by the fixture, so that each test can send before the event loop runs.
    CacheWorkerChannel channel;
};

TEST_F(CacheWorkerChannelBeforeHandshakeTest, servesTheRequestsSentBeforeItInOrder) {
    channel.start();
    QCoro::Task<QJsonValue> open = channel.send(Commands::initRequest(cacheFile()));
    QCoro::Task<QJsonValue> first = channel.send(Commands::flushRequest(cacheFile(), {{"first", 1}}));
    // post() gives no task to await, so of the four requests sent three are pending.
    EXPECT_TRUE(channel.post(Commands::flushRequest(cacheFile(), {{"posted", 2}})));
    QCoro::Task<QJsonValue> last = channel.send(Commands::flushRequest(cacheFile(), {{"last", 3}}));
    EXPECT_EQ(channel.pendingCount(), 3);

    EXPECT_EQ(awaitTask(std::move(last)), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(awaitTask(std::move(first)), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(awaitTask(std::move(open)), QJsonValue(QJsonObject()));
    EXPECT_EQ(channel.pendingCount(), 0);
    // Each flush replaces the whole file, so "last" alone remains if the posted write kept its
    // place before it.
    EXPECT_EQ(readObject(cacheFile()), (QJsonObject{{"last", 3}}));
}

TEST_F(CacheWorkerChannelBeforeHandshakeTest, stopServesTheRequestsSentBeforeIt) {
    channel.start();
    QCoro::Task<QJsonValue> open = channel.send(Commands::initRequest(cacheFile()));
    EXPECT_TRUE(channel.post(Commands::flushRequest(cacheFile(), {{"a", 1}})));
    // The event loop has not run since start(), so stop() itself has to see the handshake through
    // and both requests served.
    channel.stop();

    EXPECT_FALSE(channel.isRunning());
    // Read before anything is awaited: the write must be done when stop() returns.
    EXPECT_EQ(readObject(cacheFile()), (QJsonObject{{"a", 1}}));
    EXPECT_EQ(awaitTask(std::move(open)), QJsonValue(QJsonObject()));
}

TEST(CacheWorkerChannelLifecycleTest, refusesRequestsBeforeItStarts) {
    CacheWorkerChannel channel;
    EXPECT_FALSE(channel.isRunning());
    // The error is the same as after stop(). The request is turned down for want of a running
    // worker, so the path plays no part.
    EXPECT_EQ(failureType(channel.send(Commands::initRequest(QStringLiteral("/nonexistent/cache.json")))),
              QStringLiteral("CacheWorkerStoppedError"));
}

} // namespace
} // namespace quillet
