/*
 * Runs the object database and the folder helpers against real files: objects go in through the
 * collections and are read back directly, after reopen(), or from a second thread. Some tests
 * reach below the collections with raw SQL to imitate an older layout or a damaged row. Collection
 * references come from the open database, so tests ask db for them again after reopen().
 */
#include "DatabaseFixture.h"

#include "store/Paths.h"
#include "store/db/QueryParts.h"

#include <QFileInfo>
#include <QThread>

using namespace quillet;
using quillet::testsupport::DatabaseTest;

TEST_F(DatabaseTest, PutGetRemoveAndIdsAreNeverReused) {
    auto &items = db->clipboardItems();
    ClipboardItem a = textItem("a");
    ClipboardItem b = textItem("b");
    EXPECT_FALSE(a.isPersisted());
    const qint64 idA = items.put(a);
    items.put(b);
    // put() writes the new id back into its argument, which is why the items here are named,
    // non-const variables.
    EXPECT_EQ(a.id, idA);
    EXPECT_TRUE(a.isPersisted());
    EXPECT_EQ(b.id, idA + 1);
    EXPECT_EQ(items.get(idA), a);
    EXPECT_EQ(items.get(idA)->id, idA);

    // Replacing keeps the id.
    ClipboardItem edited = a.copyWith({.text = QStringLiteral("a2")});
    // The id decides between insert and replace: with a's id on the copy, the count below stays at
    // 2.
    edited.id = a.id;
    items.put(edited);
    EXPECT_EQ(items.get(a.id)->text, QStringLiteral("a2"));
    EXPECT_EQ(items.count(), 2);

    EXPECT_TRUE(items.remove(b.id));
    EXPECT_FALSE(items.remove(b.id));
    ClipboardItem c = textItem("c");
    items.put(c);
    // b held the highest id. With ids 1 and 2, taking the highest remaining id plus one would hand
    // out 2 again; this check demands at least 3.
    EXPECT_GT(c.id, b.id);
    EXPECT_FALSE(items.get(b.id));
    // The result counts rows really removed; the unknown id 12345 adds nothing and raises no
    // error.
    EXPECT_EQ(items.removeAll({a.id, c.id, 12345}), 2);
}

TEST_F(DatabaseTest, FileLivesInTheFolderOwnerOnly) {
    const QFileInfo file(QDir(dir.path()).filePath("Quillet-Clipboard-DB.sqlite"));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(db->path(), file.filePath());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther), 0);
}

TEST_F(DatabaseTest, DataSurvivesReopening) {
    ClipboardItem item = textItem(QString::fromUtf16(u"persisted 😀"));
    db->clipboardItems().put(item);
    AppConfig config;
    // The caller picks this id. put() stores a new row under it rather than assigning one, so
    // get(1) finds it after reopening.
    config.id = 1;
    config.themeMode = ThemeMode::dark;
    db->appConfigs().put(config);
    reopen();
    EXPECT_EQ(db->clipboardItems().get(item.id), item);
    EXPECT_EQ(db->appConfigs().get(1)->themeMode, ThemeMode::dark);
}

// The fixture already holds the default instance open, which is what makes the third case fail.
// The other cases break on their name or their schema list.
TEST_F(DatabaseTest, OpenChecks) {
    struct Case {
        QString name;
        QList<const CollectionSchema *> schemas;
        const char *message;
    } cases[] = {
        {QString(), allSchemas(), "Instance names must not be empty or start with \"_\"."},
        {"_hidden", allSchemas(), "Instance names must not be empty or start with \"_\"."},
        {kDatabaseInstanceName, allSchemas(), "Instance has already been opened."},
        {"Other", {}, "At least one collection needs to be opened."},
        {"Other", {&ClipboardItemSchema(), &ClipboardItemSchema()}, "Duplicate collection ClipboardItem."},
    };
    for (const Case &c : cases) {
        try {
            ObjectDatabase::open(c.schemas, dir.path(), c.name);
            ADD_FAILURE() << c.message;
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The refused calls must not have disturbed the registry: the default name still leads to the
    // fixture's own instance.
    EXPECT_EQ(ObjectDatabase::findOpen(), db.get());
}

TEST_F(DatabaseTest, AWorkerThreadOpensItsOwnConnection) {
    ClipboardItem item = textItem("from main");
    db->clipboardItems().put(item);
    qint64 seenByWorker = -1;
    qint64 workerId = 0;
    QString workerError;
    // The worker reports through captured locals, which the main thread reads only after wait().
    // Exceptions are turned into text inside the function because they must not leave a thread's
    // entry function.
    QThread *worker = QThread::create([&] {
        try {
            ObjectDatabase *own = openDatabaseNow({&ClipboardItemSchema()}, dir.path());
            // Asked again, the thread's connection is kept and handed back.
            if (openDatabaseNow({&ClipboardItemSchema()}, dir.path()) != own) workerError = "opened twice";
            seenByWorker = own->clipboardItems().count();
            ClipboardItem fromWorker = textItem("from worker");
            workerId = own->clipboardItems().put(fromWorker);
            try {
                // This connection was opened with the ClipboardItem schema alone, so asking for
                // another collection has to throw; reaching the next line is the failure.
                own->clipCollections();
                workerError = "a collection that was not opened";
            } catch (const DatabaseError &) {
            }
        } catch (const std::exception &e) {
            workerError = QString::fromUtf8(e.what());
        }
    });
    worker->start();
    // Must come before the delete, since destroying a running QThread aborts the program, and
    // before the results are read.
    worker->wait();
    delete worker;
    EXPECT_EQ(workerError, QString());
    // The one row is the main thread's, so both connections work on the same file; the next check
    // shows the opposite direction.
    EXPECT_EQ(seenByWorker, 1);
    EXPECT_EQ(db->clipboardItems().get(workerId)->text, QStringLiteral("from worker"));
}

TEST_F(DatabaseTest, AFailedWriteTransactionLeavesNothingBehind) {
    auto &items = db->clipboardItems();
    ClipboardItem kept = textItem("kept");
    items.put(kept);
    // write() rolls back and passes the original exception on. Two inserts and one removal are
    // undone together, leaving the count at 1 with the kept row present.
    EXPECT_THROW(db->write([&] {
        ClipboardItem a = textItem("lost 1");
        ClipboardItem b = textItem("lost 2");
        items.put(a);
        items.put(b);
        items.remove(kept.id);
        throw std::runtime_error("half way");
    }),
                 std::runtime_error);
    EXPECT_EQ(items.count(), 1);
    EXPECT_TRUE(items.get(kept.id));
    EXPECT_FALSE(db->inTransaction());
    // The connection is usable afterwards, and a write inside a read is refused.
    ClipboardItem after = textItem("after");
    items.put(after);
    EXPECT_EQ(items.count(), 2);
    EXPECT_THROW(db->read([&] { items.put(after); }), DatabaseError);
}

TEST_F(DatabaseTest, OversizedObjectsAreRefusedBeforeAnythingIsWritten) {
    auto &items = db->clipboardItems();
    // The euro sign takes three bytes in UTF-8, so 6,291,456 of them make 18,874,368 bytes, over
    // the limit. Counted as UTF-16 they would be 12,582,912 bytes and fit, so the size has to be
    // judged on the encoded form.
    QList<ClipboardItem> batch{textItem("small"), textItem(QString(6 * 1024 * 1024, QChar(0x20AC)))};
    try {
        items.putAll(batch);
        ADD_FAILURE() << "accepted an object over 16,777,215 bytes";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("16777215")) << e.what();
    }
    // The small item came first in the batch and is absent too: one oversized object refuses the
    // whole putAll().
    EXPECT_EQ(items.count(), 0);
}

TEST(DatabaseLimits, AFullDatabaseIsAClearError) {
    QTemporaryDir dir;
    DatabaseOptions options;
    options.maxSizeMiB = 1;
    auto db = ObjectDatabase::open(allSchemas(), dir.path(), kDatabaseInstanceName, options);
    auto &items = db->clipboardItems();
    ClipboardItem first = ClipboardItem::fromText(QString(1000, 'x'));
    items.put(first);
    bool full = false;
    // Each item carries 100,000 bytes of text, so about ten fill 1 MiB. The bound of 100 only
    // stops the loop if the limit is never enforced.
    for (int i = 0; i < 100 && !full; ++i) {
        ClipboardItem big = ClipboardItem::fromText(QString(100000, QChar('a' + i % 26)));
        try {
            items.put(big);
        } catch (const DatabaseError &e) {
            full = true;
            EXPECT_EQ(e.message(), "The local database is full");
        }
    }
    EXPECT_TRUE(full);
    EXPECT_EQ(items.get(first.id), first); // what was stored stays readable
}

// collectionId has property id 0 and normally sits at bytes 2 to 9. Once its layout row is gone,
// reopening places it behind the existing slots, and the old position is not reused.
TEST_F(DatabaseTest, APropertyAddedLaterGetsANewSlotAndOldObjectsReadItAsMissing) {
    ClipboardItem old = textItem("old");
    old.collectionId = 5;
    db->clipboardItems().put(old);
    // Pretend "collectionId" did not exist when the database was made.
    db->sql().exec("DELETE FROM _quillet_layout WHERE collection = 'ClipboardItem' AND property = 'collectionId'");
    reopen();
    auto &items = db->clipboardItems();
    const SlotLayout &layout = items.layout();
    // The new slot starts exactly where the old static area ended and adds the eight bytes of a
    // long.
    EXPECT_EQ(layout.positions[0], SlotLayout::ascending(ClipboardItemSchema()).staticSize);
    EXPECT_EQ(layout.staticSize, layout.positions[0] + 8);
    const ClipboardItem back = *items.get(old.id);
    // The old object still holds 5 at bytes 2 to 9, but its static area ends before the new slot,
    // so the value reads as null.
    EXPECT_FALSE(back.collectionId);
    EXPECT_EQ(back.text, QStringLiteral("old"));
    ClipboardItem fresh = textItem("new");
    fresh.collectionId = 7;
    items.put(fresh);
    reopen();
    // Reading 7 after another reopen shows that the appended position was itself saved, not worked
    // out afresh.
    EXPECT_EQ(db->clipboardItems().get(fresh.id)->collectionId, 7);
}

TEST_F(DatabaseTest, ACorruptRowFailsItsReadWithoutCrashing) {
    ClipboardItem item = textItem("fine");
    db->clipboardItems().put(item);
    // The header is a little-endian static size: 01 00 means 1, less than the two bytes of the
    // header itself.
    db->sql().exec(QStringLiteral("UPDATE \"ClipboardItem\" SET obj = x'0100' WHERE id = %1").arg(item.id));
    EXPECT_THROW(db->clipboardItems().get(item.id), FormatError);
    // One bad row fails the whole query, while count() still answers because it does not decode
    // objects.
    EXPECT_THROW(db->clipboardItems().query().findAll(), FormatError);
    EXPECT_EQ(db->clipboardItems().count(), 1);
}

TEST(Paths, DataFolderFollowsTheEnvironment) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    qputenv("QUILLET_DATA_DIR", folder.toUtf8());
    EXPECT_EQ(Paths::dataFolder(), folder);
    const QString files = Paths::subFolder("offline/files");
    EXPECT_TRUE(QFileInfo(files).isDir());
    // The parent folder was created on the way to the subfolder and must be closed to others as
    // well.
    EXPECT_EQ(
        QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup), 0);
    // The variable belongs to the whole process; left set, it would point later tests at a deleted
    // folder.
    qunsetenv("QUILLET_DATA_DIR");
}

TEST(Paths, EveryFolderMadeIsPrivateAndAnExistingOneKeepsItsMode) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(existing));
    const QFile::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther;
    // Set explicitly because the mode mkdir gives depends on the process umask; the later
    // comparison needs exactly 0755.
    ASSERT_TRUE(QFile::setPermissions(existing, open));
    ASSERT_TRUE(Paths::makePrivateFolder(existing + "/a/b/c"));
    const QFile::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const char *made : {"a", "a/b", "a/b/c"}) {
        const QFileInfo folder(existing + "/" + made);
        EXPECT_TRUE(folder.isDir()) << made;
        // Masks out the user/owner duplicates Qt reports.
        EXPECT_EQ(folder.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  owner)
            << made;
    }
    EXPECT_EQ(QFileInfo(existing).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              open);
    // A file in the way is no folder.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Part of the path is a regular file, so nothing can be created beneath it and the call
    // returns false instead of throwing.
    EXPECT_FALSE(Paths::makePrivateFolder(dir.filePath("file/sub")));
}

TEST_F(DatabaseTest, AnExistingFileKeepsTheModeItsOwnerGaveIt) {
    const QString path = db->path();
    const QFile::Permissions shared =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Closes the database before its mode is changed to 0644, so that reopen() meets an existing
    // file. Only a newly created file is made private.
    db.reset();
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    reopen();
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              shared);
}
