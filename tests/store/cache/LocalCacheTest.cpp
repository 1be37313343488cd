/*
 * Takes the JSON-file cache through its life: creating its folder and file, reading what is
 * stored, choosing when to write, living through failed or interrupted writes, and closing. A test
 * opens a cache in the fixture's data folder, changes values and waits on whenIdle before it reads
 * the file, because a change is written after the event-loop turn that made it. The flush
 * scheduler goes from free to lock when a change is made, to busy when the write starts, and to
 * next when another change arrives meanwhile. A recorder attached to that scheduler gathers the
 * result of the writes, so it has to exist before the changes it should count.
 */
#include "CacheTestRecorders.h"
#include "CacheTestSupport.h"
#include "support/LogCapture.h"

#include "store/cache/CacheWorkerChannel.h"
#include "store/cache/LocalCache.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace quillet {
namespace {

using testsupport::awaitTask;
using testsupport::LogCapture;
using testsupport::processQueuedEvents;
using testsupport::rowName;
using testsupport::WriteRecorder;

// The stored JSON in the tables below spells this key out as auth__user_local_signed_in. Those
// rows match flagKey only while the constant holds exactly that text.
const QString flagKey = LocalCache::userLocalSignedInKey;

// One setValue call as table data. A row that leaves the value out gets null, the default of
// QJsonValue, which stores a null and does not remove the key.
struct Change {
    QString key;
    QJsonValue value; // Undefined removes the key
};

// Makes the changes in order without going back to the event loop, so they fall into a single turn
// and can share one write.
void apply(LocalCache &cache, const std::vector<Change> &changes) {
    for (const Change &change : changes) cache.setValue(change.key, change.value);
}

// Text that is not valid JSON, or not an object, comes back as an empty object. A torn file
// therefore fails a comparison with a non-empty expectation, but would pass one with an empty
// object.
QJsonObject parse(const QByteArray &text) { return QJsonDocument::fromJson(text).object(); }

class LocalCacheTest : public testsupport::CacheFolderTest {
protected:
    // Waits until the task is done, so the file has been read when a test gets its cache.
    std::shared_ptr<LocalCache> open() { return awaitTask(openLocalCache()); }
};

// ---- first start and what the cache reads from its file ----

struct FirstStartCase {
    const char *name;
    bool throughDataFolder; // openLocalCache, else createLocalCache with `folder`
    QString folder;         // relative to the data folder
};

// Each table has a fixture class of its own because WithParamInterface binds the class to one row
// type.
class LocalCacheFirstStartTest : public LocalCacheTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(LocalCacheFirstStartTest, createsTheFolderAndAnEmptyFileAndStartsEmpty) {
    const QString folder = QDir(dataFolder()).filePath(GetParam().folder);
    // The folder must be missing at first, or the checks below could pass without the cache having
    // created anything.
    ASSERT_FALSE(QFileInfo::exists(folder));

    // The two ways in differ in who picks the folder: openLocalCache finds it by itself, so the
    // path check below also proves that its choice is "cache" inside the data folder.
    std::shared_ptr<LocalCache> cache = GetParam().throughDataFolder ? open() : awaitTask(createLocalCache(folder));
    WriteRecorder writes(cache->flushScheduler(), cache->filePath());

    EXPECT_EQ(cache->filePath(), QDir(folder).filePath(QStringLiteral("local_cache.json")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(testsupport::isOwnerOnly(folder));
    const QFileInfo file(cache->filePath());
    EXPECT_TRUE(file.isFile());
    // A new file has no bytes at all, not even "{}". The "empty" row of the stored-file table
    // covers reading such a file back without a warning.
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(testsupport::isOwnerOnly(file.filePath()));
    EXPECT_TRUE(cache->values().isEmpty());
    EXPECT_TRUE(cache->value(flagKey).isUndefined());

    // A write scheduled by opening would run only now. Without this turn of the event loop, a
    // count of 0 would prove nothing.
    processQueuedEvents();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(cache->flushScheduler().state(), FlushState::free);
}

// gtest wants the names from a name generator to be unique and made of letters, digits and
// underscores, hence the run-together row names.
INSTANTIATE_TEST_SUITE_P(Folders, LocalCacheFirstStartTest,
                         ::testing::Values(FirstStartCase{"dataFolder", true, QStringLiteral("cache")},
                                           FirstStartCase{"missingParents", false, QStringLiteral("a/b/cache")}),
                         rowName<FirstStartCase>);

struct StoredFileCase {
    const char *name;
    QByteArray content;
    QJsonObject expected;
    bool warns; // the file cannot be used, which is logged
};

class LocalCacheStoredFileTest : public LocalCacheTest, public ::testing::WithParamInterface<StoredFileCase> {};

TEST_P(LocalCacheStoredFileTest, readsTheFileAndTheNextChangeRewritesItValid) {
    const StoredFileCase &row = GetParam();
    writeBytes(cacheFile(), row.content);
    // Set up before the cache is opened, since the warning about an unusable file comes while it
    // is being read.
    LogCapture log("quillet.cache");

    std::shared_ptr<LocalCache> cache = open();
    EXPECT_EQ(cache->values(), row.expected);
    EXPECT_EQ(log.warnings().size(), row.warns ? 1 : 0) << log.warnings().join(QLatin1Char('\n')).toStdString();
    // Compares bytes, so even content the cache cannot use is still there after opening. It is
    // replaced only by the write that the next change causes.
    EXPECT_EQ(readBytes(cacheFile()), row.content) << "opening must not change the file";

    WriteRecorder writes(cache->flushScheduler(), cacheFile());
    cache->setValue(QStringLiteral("added"), true);
    awaitTask(cache->whenIdle());

    // For an unusable file the row expects nothing to be kept: the "list" row starts from an empty
    // object, so the file ends as {"added":true}. For the "object" row the new key joins the three
    // that were read.
    QJsonObject expected = row.expected;
    expected.insert(QStringLiteral("added"), true);
    EXPECT_EQ(writes.results, std::vector<bool>{true});
    EXPECT_EQ(readObject(cacheFile()), expected);
}

// Empty and blank files count as a cache without values and give no warning. Valid JSON that is
// not an object, such as a list, null or a string, is treated like broken JSON: it warns once and
// the cache starts empty.
INSTANTIATE_TEST_SUITE_P(
    Contents, LocalCacheStoredFileTest,
    ::testing::Values(
        StoredFileCase{"object", R"({"auth__user_local_signed_in":true,"count":3,"nested":{"list":[1,"two"]}})",
                       QJsonObject{{flagKey, true},
                                   {QStringLiteral("count"), 3},
                                   {QStringLiteral("nested"),
                                    QJsonObject{{QStringLiteral("list"), QJsonArray{1, QStringLiteral("two")}}}}},
                       false},
        StoredFileCase{"emptyObject", "{}", {}, false}, StoredFileCase{"empty", "", {}, false},
        StoredFileCase{"blank", " \n\t", {}, false}, StoredFileCase{"invalidJson", R"({"auth__user_local_)", {}, true},
        StoredFileCase{"notJsonAtAll", "\x01\x02 garbage", {}, true},
        StoredFileCase{"list", R"([{"auth__user_local_signed_in":true}])", {}, true},
        StoredFileCase{"null", "null", {}, true}, StoredFileCase{"text", R"("local")", {}, true}),
    rowName<StoredFileCase>);

// ---- when the cache writes ----

struct UnchangedCase {
    const char *name;
    QByteArray stored;
    Change change;
};

class LocalCacheUnchangedValueTest : public LocalCacheTest, public ::testing::WithParamInterface<UnchangedCase> {};

// Setting a key to an equal value must not touch the disk. The comparison has to work by content,
// as the "object" row shows: it sets a newly built nested object equal to the one read from the
// file.
TEST_P(LocalCacheUnchangedValueTest, settingTheHeldValueWritesNothing) {
    const UnchangedCase &row = GetParam();
    writeBytes(cacheFile(), row.stored);
    std::shared_ptr<LocalCache> cache = open();
    WriteRecorder writes(cache->flushScheduler(), cacheFile());

    cache->setValue(row.change.key, row.change.value);
    // Checked before the event loop runs: a real change would have moved the state to lock by now,
    // as the burst test expects at the same point.
    EXPECT_EQ(cache->flushScheduler().state(), FlushState::free);
    processQueuedEvents();
    awaitTask(cache->whenIdle());

    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(cache->flushScheduler().hasUnwrittenChanges());
    // The raw bytes are compared because a parsed comparison would miss a rewrite that keeps the
    // values and changes only the formatting.
    EXPECT_EQ(readBytes(cacheFile()), row.stored);
}

// In the last row the file is empty and the key is absent. An absent key already reads as
// Undefined, so removing it is no change either.
INSTANTIATE_TEST_SUITE_P(
    Values, LocalCacheUnchangedValueTest,
    ::testing::Values(UnchangedCase{"flagTrue", R"({"auth__user_local_signed_in":true})", {flagKey, true}},
                      UnchangedCase{"flagFalse", R"({"auth__user_local_signed_in":false})", {flagKey, false}},
                      UnchangedCase{"text", R"({"k":"v"})", {QStringLiteral("k"), QStringLiteral("v")}},
                      UnchangedCase{"number", R"({"k":2})", {QStringLiteral("k"), 2}},
                      UnchangedCase{"null", R"({"k":null})", {QStringLiteral("k"), QJsonValue::Null}},
                      UnchangedCase{"object",
                                    R"({"k":{"a":[1,2]}})",
                                    {QStringLiteral("k"), QJsonObject{{QStringLiteral("a"), QJsonArray{1, 2}}}}},
                      UnchangedCase{"removingAnAbsentKey", "", {flagKey, QJsonValue::Undefined}}),
    rowName<UnchangedCase>);

struct BurstCase {
    const char *name;
    QByteArray stored;
    std::vector<Change> changes; // all made in one turn of the event loop
    QJsonObject expected;
};

class LocalCacheBurstTest : public LocalCacheTest, public ::testing::WithParamInterface<BurstCase> {};

// The file gets the state at the end of the turn, not one write per change. In "sameKeyThrice" a
// goes 1, 2, 3 and the single write holds {"a":3}. In "setThenRemoved" a is gone again before the
// write, while b and the stored "kept" are in it, because a write carries the whole object.
TEST_P(LocalCacheBurstTest, changesInOneTurnCostOneWriteOfTheLastValues) {
    const BurstCase &row = GetParam();
    writeBytes(cacheFile(), row.stored);
    std::shared_ptr<LocalCache> cache = open();
    WriteRecorder writes(cache->flushScheduler(), cacheFile());

    apply(*cache, row.changes);
    // The first change moved the scheduler to lock, and the later ones in the turn leave it there
    // instead of scheduling writes of their own.
    EXPECT_EQ(cache->flushScheduler().state(), FlushState::lock);
    EXPECT_EQ(writes.count(), 0) << "the write waits for the end of the turn";
    awaitTask(cache->whenIdle());

    // Compares the whole list, so a second write fails the test just as a failed one does.
    EXPECT_EQ(writes.results, std::vector<bool>{true});
    EXPECT_EQ(readObject(cacheFile()), row.expected);
    EXPECT_EQ(cache->values(), row.expected);
    EXPECT_FALSE(cache->flushScheduler().hasUnwrittenChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, LocalCacheBurstTest,
    ::testing::Values(
        BurstCase{"sameKeyThrice",
                  "",
                  {{QStringLiteral("a"), 1}, {QStringLiteral("a"), 2}, {QStringLiteral("a"), 3}},
                  {{QStringLiteral("a"), 3}}},
        BurstCase{"threeKeys",
                  "",
                  {{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}, {flagKey, true}},
                  {{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}, {flagKey, true}}},
        BurstCase{"flagToggledThrice",
                  R"({"auth__user_local_signed_in":false})",
                  {{flagKey, true}, {flagKey, false}, {flagKey, true}},
                  {{flagKey, true}}},
        BurstCase{"setThenRemoved",
                  R"({"kept":1})",
                  {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("a"), QJsonValue::Undefined}},
                  {{QStringLiteral("kept"), 1}, {QStringLiteral("b"), 2}}}),
    rowName<BurstCase>);

struct DuringWriteCase {
    const char *name;
    std::vector<Change> before; // start the first write
    std::vector<Change> during; // made while it runs
    QJsonObject firstWrite;
    QJsonObject secondWrite;
};

class LocalCacheChangeDuringWriteTest : public LocalCacheTest, public ::testing::WithParamInterface<DuringWriteCase> {};

// The changes are made inside flushStarted, yet the first write must not contain them: its values
// are already settled when the signal arrives. In "threeChanges" the first file is {"a":1}, and
// the three changes then share one second write. "changedBack" sets a to 2 and back to 1, and the
// second write still happens although the values equal those just written.
TEST_P(LocalCacheChangeDuringWriteTest, costsExactlyOneMoreWriteWithTheNewestValues) {
    const DuringWriteCase &row = GetParam();
    std::shared_ptr<LocalCache> cache = open();
    WriteRecorder writes(cache->flushScheduler(), cacheFile());
    int started = 0;
    // Declared after the cache and the counter, so it is destroyed before them. That cuts the
    // connection, and a write during the cache's destruction cannot call the lambda with locals
    // that are gone.
    QObject context;
    QObject::connect(&cache->flushScheduler(), &CacheFlushScheduler::flushStarted, &context, [&] {
        // The second write also emits flushStarted. Making the changes again there would ask for a
        // third write.
        if (++started != 1) return;
        EXPECT_EQ(cache->flushScheduler().state(), FlushState::busy);
        apply(*cache, row.during);
        // However many changes arrive during a write, the state is next, which stands for one more
        // write and not for a queue of them.
        EXPECT_EQ(cache->flushScheduler().state(), FlushState::next);
    });

    apply(*cache, row.before);
    awaitTask(cache->whenIdle());

    EXPECT_EQ(started, 2);
    // Asserted, not just expected, because the lines below index both entries of fileAfter.
    ASSERT_EQ(writes.results, (std::vector<bool>{true, true}));
    EXPECT_EQ(parse(writes.fileAfter[0]), row.firstWrite);
    EXPECT_EQ(parse(writes.fileAfter[1]), row.secondWrite);
    EXPECT_EQ(readObject(cacheFile()), row.secondWrite);
    EXPECT_FALSE(cache->flushScheduler().hasUnwrittenChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LocalCacheChangeDuringWriteTest,
    ::testing::Values(
        DuringWriteCase{"oneChange", {{flagKey, true}}, {{flagKey, false}}, {{flagKey, true}}, {{flagKey, false}}},
        DuringWriteCase{"threeChanges",
                        {{QStringLiteral("a"), 1}},
                        {{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}, {QStringLiteral("c"), 4}},
                        {{QStringLiteral("a"), 1}},
                        {{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}, {QStringLiteral("c"), 4}}},
        DuringWriteCase{"changedBack",
                        {{QStringLiteral("a"), 1}},
                        {{QStringLiteral("a"), 2}, {QStringLiteral("a"), 1}},
                        {{QStringLiteral("a"), 1}},
                        {{QStringLiteral("a"), 1}}}),
    rowName<DuringWriteCase>);

struct FailedWriteCase {
    const char *name;
    bool changeDuringFailedWrite;
};

class LocalCacheFailedWriteTest : public LocalCacheTest, public ::testing::WithParamInterface<FailedWriteCase> {};

// The file's path is made a folder while the first write starts, so that write fails; the
// second write finds the path free again.
TEST_P(LocalCacheFailedWriteTest, isLoggedAndTheSchedulerWritesAgain) {
    // Part of each value set in this test, so that the search through the log at the end finds a
    // leaked value whichever key it belonged to.
    const QString marker = QStringLiteral("value-that-is-never-logged");
    LogCapture log("quillet.cache");
    std::shared_ptr<LocalCache> cache = open();
    WriteRecorder writes(cache->flushScheduler(), cacheFile());
    int started = 0;
    QObject context;
    QObject::connect(&cache->flushScheduler(), &CacheFlushScheduler::flushStarted, &context, [&] {
        ++started;
        if (started == 1) {
            ASSERT_TRUE(QFile::remove(cacheFile()));
            // A folder at the path cannot be replaced by a file, so the write fails whatever
            // rights the user running the test has. Taking away write permission would not stop
            // root.
            ASSERT_TRUE(QDir().mkdir(cacheFile()));
            // Puts a change in wait behind the write that is about to fail, so the scheduler goes
            // on to a second write by itself.
            if (GetParam().changeDuringFailedWrite) cache->setValue(QStringLiteral("b"), marker + QStringLiteral("-b"));
        } else {
            // The folder is empty, so rmdir can remove it. Should that fail, the second write
            // fails too and the check of the results shows it.
            QDir().rmdir(cacheFile());
        }
    });

    cache->setValue(QStringLiteral("a"), marker + QStringLiteral("-a"));
    awaitTask(cache->whenIdle());
    QJsonObject expected{{QStringLiteral("a"), marker + QStringLiteral("-a")}};

    if (GetParam().changeDuringFailedWrite) {
        expected.insert(QStringLiteral("b"), marker + QStringLiteral("-b"));
    } else {
        // Nothing waited, so nothing more is written until the next change.
        EXPECT_EQ(writes.results, std::vector<bool>{false});
        EXPECT_EQ(cache->flushScheduler().state(), FlushState::free);
        // The state is free but the value of a has not reached the file. Both have to be looked
        // at, since free alone does not mean that the file is up to date.
        EXPECT_TRUE(cache->flushScheduler().hasUnwrittenChanges());
        // This change also brings the lost one to disk: the write for c holds a as well, so the
        // file ends with both keys.
        cache->setValue(QStringLiteral("c"), marker + QStringLiteral("-c"));
        expected.insert(QStringLiteral("c"), marker + QStringLiteral("-c"));
        awaitTask(cache->whenIdle());
    }

    EXPECT_EQ(writes.results, (std::vector<bool>{false, true}));
    EXPECT_EQ(readObject(cacheFile()), expected);
    EXPECT_FALSE(cache->flushScheduler().hasUnwrittenChanges());
    // One warning for two writes: the failure is logged once and the successful write adds none.
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings().first().contains(QStringLiteral("CacheFileError")))
        << log.warnings().first().toStdString();
    for (const QString &message : log.all())
        EXPECT_FALSE(message.contains(marker)) << "a value reached the log: " << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, LocalCacheFailedWriteTest,
                         ::testing::Values(FailedWriteCase{"changeWaiting", true},
                                           FailedWriteCase{"nothingWaiting", false}),
                         rowName<FailedWriteCase>);

// ---- what survives ----

TEST_F(LocalCacheTest, valuesSurviveReopening) {
    // One member for each JSON type, with a negative number, a fraction, an empty list, and text
    // that needs escapes and characters beyond ASCII. "removed" is there to be taken out again
    // before the cache is reopened.
    const QJsonObject values{{flagKey, true},
                             {QStringLiteral("false"), false},
                             {QStringLiteral("integer"), 42},
                             {QStringLiteral("negative"), -7},
                             {QStringLiteral("fraction"), 2.5},
                             {QStringLiteral("text"), QStringLiteral("Grüße, 😀 \"quoted\"\n")},
                             {QStringLiteral("null"), QJsonValue::Null},
                             {QStringLiteral("list"), QJsonArray{1, QStringLiteral("two"), QJsonArray{}}},
                             {QStringLiteral("object"), QJsonObject{{QStringLiteral("inner"), true}}},
                             {QStringLiteral("removed"), 1}};
    {
        // The block lets go of this cache before the file is opened again, so the values compared
        // below come from the file.
        std::shared_ptr<LocalCache> cache = open();
        for (auto member = values.begin(); member != values.end(); ++member)
            cache->setValue(member.key(), member.value());
        // Waits so that "removed" gets into the file first. Without this, setting and removing it
        // would merge into one write, and the test would not show that a removal takes a stored
        // key out.
        awaitTask(cache->whenIdle());
        cache->remove(QStringLiteral("removed"));
        awaitTask(cache->whenIdle());
    }
    QJsonObject expected = values;
    expected.remove(QStringLiteral("removed"));

    std::shared_ptr<LocalCache> reopened = open();
    EXPECT_EQ(reopened->values(), expected);
    EXPECT_EQ(reopened->value(flagKey), QJsonValue(true));
    EXPECT_TRUE(reopened->value(QStringLiteral("removed")).isUndefined());
    // Checked again after two writes, because a write that replaces the file could lose the
    // permissions it was created with.
    EXPECT_TRUE(testsupport::isOwnerOnly(cacheFile()));
}

struct InterruptedWriteCase {
    const char *name;
    // Gets the path of the cache file while no cache has it open, and leaves behind what a
    // broken-off write would leave.
    std::function<void(const QString &path)> interrupt;
};

class LocalCacheInterruptedWriteTest : public LocalCacheTest,
                                       public ::testing::WithParamInterface<InterruptedWriteCase> {};

TEST_P(LocalCacheInterruptedWriteTest, leavesThePreviousFileWhole) {
    const QJsonObject written{{flagKey, true}, {QStringLiteral("a"), 1}};
    {
        std::shared_ptr<LocalCache> cache = open();
        cache->setValue(flagKey, true);
        cache->setValue(QStringLiteral("a"), 1);
        awaitTask(cache->whenIdle());
    }
    const QByteArray before = readBytes(cacheFile());

    GetParam().interrupt(cacheFile());

    EXPECT_EQ(readBytes(cacheFile()), before);
    std::shared_ptr<LocalCache> reopened = open();
    EXPECT_EQ(reopened->values(), written);
    // An abandoned write must not hinder later ones: the new value is written while the leftover
    // may still lie beside the file.
    reopened->setValue(QStringLiteral("b"), 2);
    awaitTask(reopened->whenIdle());
    QJsonObject expected = written;
    expected.insert(QStringLiteral("b"), 2);
    EXPECT_EQ(readObject(cacheFile()), expected);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, LocalCacheInterruptedWriteTest,
                         ::testing::Values(
                             // The writer stopped before its commit: what it wrote never replaces the file.
                             InterruptedWriteCase{"uncommittedSaveFile",
                                                  [](const QString &path) {
                                                      // QSaveFile writes to a temporary file and renames
                                                      // it over the target on commit. Destroyed without
                                                      // commit, it discards the temporary file.
                                                      QSaveFile file(path);
                                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                                      file.write(R"({"auth__user_local_signed_in":fa)");
                                                      // Pushes the partial text out of the buffer, so the
                                                      // writer really stops after some bytes were written
                                                      // and not before.
                                                      ASSERT_TRUE(file.flush());
                                                  }},
                             // The process died mid-write: its half-written temporary file is left next to the file.
                             InterruptedWriteCase{"leftoverTemporaryFile",
                                                  [](const QString &path) {
                                                      // Named the way QSaveFile names its temporary files,
                                                      // the target's name with a dot and six characters. A
                                                      // plain QFile stays on disk when it is destroyed, as
                                                      // it would after a crash.
                                                      QFile file(path + QStringLiteral(".aB3xYz"));
                                                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                                      file.write(R"({"auth__user_local_signed_in":fa)");
                                                  }}),
                         rowName<InterruptedWriteCase>);

// ---- closing ----

struct ClosingCase {
    const char *name;
    bool duringWrite; // closes while a write runs, else while one is only scheduled
    bool atQuit;      // the application quits, else the cache is destroyed
};

class LocalCacheClosingTest : public LocalCacheTest, public ::testing::WithParamInterface<ClosingCase> {};

// Closing has to finish the writing before it returns, because the file is read straight
// afterwards. With a write only scheduled, the file must hold {"a":1}. With one running, b was set
// after its values were settled, so closing also has to get the newer state out: {"a":1,"b":2}.
TEST_P(LocalCacheClosingTest, writesWhatIsUnwrittenAndStopsTheWorker) {
    const ClosingCase &row = GetParam();
    std::shared_ptr<LocalCache> cache = open();
    // A QPointer does not own the channel and turns null when it is destroyed. This lets the end
    // of the test tell a channel that was stopped from one that is gone.
    QPointer<CacheWorkerChannel> channel = cache->file().channel();
    ASSERT_TRUE(channel && channel->isRunning());

    bool closed = false;
    const auto close = [&] {
        // Calls the signal directly, so its slots run as they would at a real quit while the test
        // process and its event loop carry on.
        if (row.atQuit)
            ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        else
            cache.reset();
        // Not reached if the assertion above fails, since that returns from the lambda. The wait
        // below then ends without success.
        closed = true;
    };
    QObject context;
    if (row.duringWrite) {
        QObject::connect(&cache->flushScheduler(), &CacheFlushScheduler::flushStarted, &context, [&] {
            // Leaves a change waiting behind the running write, the case in which closing has more
            // to write than what is already on its way.
            cache->setValue(QStringLiteral("b"), 2);
            // Once this turn is over, the write has been sent to the worker.
            QTimer::singleShot(0, &context, close);
        });
    }

    // Only schedules the write. Without a write to wait for, close() follows in the same turn,
    // before the event loop could start it.
    cache->setValue(QStringLiteral("a"), 1);
    if (row.duringWrite)
        ASSERT_TRUE(testsupport::waitUntil([&] { return closed; }));
    else
        close();

    const QJsonObject expected = row.duringWrite ? QJsonObject{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}
                                                 : QJsonObject{{QStringLiteral("a"), 1}};
    EXPECT_EQ(readObject(cacheFile()), expected);
    if (row.atQuit) {
        EXPECT_TRUE(cache->isClosed());
        EXPECT_FALSE(cache->file().isOpen());
        // At quit the test still holds the cache, so the channel object must still exist and
        // merely be stopped. Asserted because the next line goes through the pointer.
        ASSERT_TRUE(channel);
        EXPECT_FALSE(channel->isRunning());
        // Later changes stay in memory. (A write that ran at the quit ends first.)
        awaitTask(cache->whenIdle());
        // Attached after the wait, so the end of a write that ran at the quit is not counted as
        // one caused by the change to c.
        WriteRecorder writes(cache->flushScheduler(), cacheFile());
        cache->setValue(QStringLiteral("c"), 3);
        processQueuedEvents();
        EXPECT_EQ(writes.count(), 0);
        // A closed cache still takes changes and returns them, but nothing is scheduled: c reads
        // as 3 while the file keeps what closing wrote.
        EXPECT_EQ(cache->value(QStringLiteral("c")), QJsonValue(3));
        EXPECT_EQ(readObject(cacheFile()), expected);
    } else {
        EXPECT_FALSE(channel) << "the channel goes with the cache";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, LocalCacheClosingTest,
                         ::testing::Values(ClosingCase{"destroyedWithWriteScheduled", false, false},
                                           ClosingCase{"destroyedDuringWrite", true, false},
                                           ClosingCase{"quitWithWriteScheduled", false, true},
                                           ClosingCase{"quitDuringWrite", true, true}),
                         rowName<ClosingCase>);

} // namespace
} // namespace quillet
