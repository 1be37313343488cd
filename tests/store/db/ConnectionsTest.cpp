#include "DatabaseFixture.h"

#include "support/AwaitTask.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>

using namespace quillet;
using quillet::testsupport::DatabaseTest;
using quillet::testsupport::waitUntil;

namespace {

// Runs `work` with a connection of its own on a thread of its own, the way the sync worker
// writes; the connection is closed when the thread ends. Returns the error text, if any.
QString onSecondConnection(const QString &folder, const std::function<void(ObjectDatabase &)> &work) {
    QString error;
    QThread *thread = QThread::create([&] {
        try {
            std::unique_ptr<ObjectDatabase> other = ObjectDatabase::open(allSchemas(), folder);
            work(*other);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    });
    thread->start();
    thread->wait();
    delete thread;
    return error;
}

qint64 walSize(const ObjectDatabase &db) { return QFileInfo(db.path() + QStringLiteral("-wal")).size(); }

} // namespace

TEST_F(DatabaseTest, AReadLeavesNoSnapshotBehind) {
    auto &items = db->clipboardItems();
    ClipboardItem first = textItem("first");
    items.put(first);
    ASSERT_TRUE(items.get(first.id));

    // What the other connection writes after the get is seen by the next read, and the
    // next write of this connection is not refused as working on a stale snapshot.
    EXPECT_EQ(onSecondConnection(dir.path(),
                                 [&](ObjectDatabase &other) {
                                     ClipboardItem second = textItem("second");
                                     other.clipboardItems().put(second);
                                 }),
              QString());
    EXPECT_EQ(items.count(), 2);
    ClipboardItem third = textItem("third");
    EXPECT_NO_THROW(items.put(third));
    EXPECT_EQ(items.count(), 3);
}

TEST_F(DatabaseTest, ManyPutAndGetRoundsKeepTheWriteAheadLogSmall) {
    auto &items = db->clipboardItems();
    AppConfig config;
    config.id = 1;
    db->appConfigs().put(config);
    qint64 largest = 0;
    for (int round = 0; round < 10000; ++round) {
        ClipboardItem item = textItem(QStringLiteral("round %1").arg(round));
        items.put(item);
        ASSERT_TRUE(items.get(item.id));
        ASSERT_TRUE(db->appConfigs().get(1));
        largest = qMax(largest, walSize(*db));
    }
    // Checkpoints restart the log once it holds about 1000 pages; a read snapshot left open
    // would keep every round's pages in it instead (tens of megabytes).
    RecordProperty("largest_wal_bytes", QString::number(largest).toStdString());
    std::printf("largest -wal size over 10000 rounds: %lld bytes\n", static_cast<long long>(largest));
    EXPECT_LT(largest, 8 * 1024 * 1024);
    EXPECT_EQ(items.count(), 10000);
}

TEST_F(DatabaseTest, WritesKeepWorkingWhileAnotherConnectionWrites) {
    auto &items = db->clipboardItems();
    std::atomic<bool> started = false;
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    QString otherError;
    QThread *other = QThread::create([&] {
        try {
            std::unique_ptr<ObjectDatabase> own = ObjectDatabase::open(allSchemas(), dir.path());
            started = true;
            while (!stop) {
                ClipboardItem item = textItem("other");
                own->clipboardItems().put(item);
                own->clipboardItems().get(item.id);
                ++written;
            }
        } catch (const std::exception &e) {
            otherError = QString::fromUtf8(e.what());
        }
        started = true;
    });
    other->start();
    while (!started) QThread::yieldCurrentThread();
    QString mainError;
    int mine = 0;
    try {
        // Until the other connection has written a good number of times meanwhile.
        while (mine < 300 || (written < 50 && mine < 100000)) {
            ClipboardItem item = textItem("main");
            items.put(item);
            items.get(item.id);
            ++mine;
        }
    } catch (const std::exception &e) {
        mainError = QString::fromUtf8(e.what());
    }
    stop = true;
    other->wait();
    delete other;
    EXPECT_EQ(mainError, QString());
    EXPECT_EQ(otherError, QString());
    EXPECT_GE(written.load(), 1);
    EXPECT_EQ(items.count(), mine + written.load());
}

namespace {

// A database that a thread keeps in a thread-local of its own, made before the thread's
// first open: it outlives the thread's table of open instances, like a static fixture of
// the main thread does.
struct KeptPastTheTable {
    std::unique_ptr<ObjectDatabase> db;
};

} // namespace

TEST(DatabaseThreads, ConnectionsCloseAtThreadExitInAnyOrder) {
    QTemporaryDir dir;
    QString error;
    QThread *worker = QThread::create([&] {
        thread_local KeptPastTheTable kept;
        try {
            kept.db = ObjectDatabase::open({&ClipboardItemSchema()}, dir.path(), QStringLiteral("Kept"));
            ObjectDatabase *own = openDatabaseNow({&ClipboardItemSchema()}, dir.path());
            ClipboardItem item = ClipboardItem::fromText("from the worker");
            own->clipboardItems().put(item);
            ClipboardItem other = ClipboardItem::fromText("kept");
            kept.db->clipboardItems().put(other);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(error, QString());
    // Both connections close: the last close of a file removes its write-ahead log. The
    // thread's thread-locals go after QThread reports it finished, so this is waited for.
    EXPECT_TRUE(waitUntil([&] {
        return !QFileInfo::exists(dir.filePath("Quillet-Clipboard-DB.sqlite-wal")) &&
               !QFileInfo::exists(dir.filePath("Kept.sqlite-wal"));
    }));
    std::unique_ptr<ObjectDatabase> reopened = ObjectDatabase::open({&ClipboardItemSchema()}, dir.path());
    EXPECT_EQ(reopened->clipboardItems().count(), 1);
}
