// The start-up's look at the database file: damage found on open or on the first read, a file
// the user may not write opened read-only, and a damaged file kept aside under a dated name.

#include "store/db/DatabaseFile.h"
#include "DatabaseFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;

namespace {

const auto alwaysWritable = [](const QString &) { return true; };
const auto neverWritable = [](const QString &) { return false; };

class DatabaseFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(kDatabaseInstanceName + QStringLiteral(".sqlite")); }

    // A database of several hundred pages with `count` items, closed again.
    void storeItems(int count) {
        auto db = ObjectDatabase::open(allSchemas(), dir.path());
        db->write([&] {
            for (int i = 0; i < count; ++i) {
                ClipboardItem item = ClipboardItem::fromText(QString(900, QLatin1Char('a' + i % 26)));
                db->clipboardItems().put(item);
            }
        });
    }
    QByteArray contents(const QString &file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(DatabaseFileTest, DamagedFilesAreFoundOnOpenOrOnTheFirstRead) {
    struct Case {
        const char *name;
        std::function<void(QFile &)> damage;
        bool foundQuickly; // by the check that costs the same for any size of history
    };
    const Case cases[] = {
        {"not a database",
         [](QFile &f) { f.resize(0), f.write(QByteArray("These are my notes, not a database.\n").repeated(200)); },
         true},
        {"cut to half", [](QFile &f) { f.resize(f.size() / 2); }, true},
        {"cut after the first page", [](QFile &f) { f.resize(4096 + 100); }, true},
        // Found only by reading the table: opening touches the first pages alone.
        {"a page of the history overwritten",
         [](QFile &f) {
             f.seek(f.size() / 4096 / 2 * 4096);
             f.write(QByteArray(4096, char(0xFF)));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        storeItems(400);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            c.damage(f);
        }
        EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, alwaysWritable),
                  DatabaseFileState::damaged);
        EXPECT_THROW(openCheckedDatabase(allSchemas(), dir.path(), kDatabaseInstanceName, alwaysWritable),
                     DatabaseDamagedError);
        // Read-only opens find it as well.
        EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, neverWritable),
                  DatabaseFileState::damaged);
        EXPECT_TRUE(findDamageThoroughly(allSchemas(), dir.path()));
        EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, alwaysWritable,
                                      DamageCheck::quick) == DatabaseFileState::damaged,
                  c.foundQuickly);
    }
}

TEST_F(DatabaseFileTest, AHealthyFileIsFoundHealthyByEveryCheck) {
    EXPECT_FALSE(findDamageThoroughly(allSchemas(), dir.path())) << "no file, no damage";
    storeItems(400);
    EXPECT_FALSE(findDamageThoroughly(allSchemas(), dir.path()));
    // Items stored after the last checkpoint are in the -wal alone, beyond the file's end.
    auto db = ObjectDatabase::open(allSchemas(), dir.path());
    db->write([&] {
        for (int i = 0; i < 200; ++i) {
            ClipboardItem item = ClipboardItem::fromText(QString(900, QLatin1Char('z')));
            db->clipboardItems().put(item);
        }
    });
    // As the program does it: on a thread of its own, while the history is open.
    bool damaged = true;
    std::thread check([&] { damaged = findDamageThoroughly(allSchemas(), dir.path()); });
    check.join();
    EXPECT_FALSE(damaged);
    db.reset();
    EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, alwaysWritable, DamageCheck::quick),
              DatabaseFileState::writable);
}

TEST_F(DatabaseFileTest, TheOpenMarkerTellsAnEndWithoutClosingAndDamageFoundOnTheWay) {
    EXPECT_FALSE(databaseNeedsThoroughCheck(dir.path()));
    markDatabaseOpen(dir.path());
    EXPECT_TRUE(databaseNeedsThoroughCheck(dir.path())) << "a program that never closed the history";
    markDatabaseClosed(dir.path());
    EXPECT_FALSE(databaseNeedsThoroughCheck(dir.path()));
    // Damage found while the program ran is looked at again at the next start, however it ended.
    markDatabaseOpen(dir.path());
    markDatabaseDamaged(dir.path());
    markDatabaseClosed(dir.path());
    EXPECT_TRUE(databaseNeedsThoroughCheck(dir.path()));
    markDatabaseOpen(dir.path());
    markDatabaseClosed(dir.path());
    EXPECT_FALSE(databaseNeedsThoroughCheck(dir.path()));
}

TEST_F(DatabaseFileTest, AHealthyFileIsWritableAndAMissingOneIsCreated) {
    EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, alwaysWritable),
              DatabaseFileState::writable);
    EXPECT_TRUE(QFile::exists(path()));
    storeItems(3);
    EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path()), DatabaseFileState::writable);
}

TEST_F(DatabaseFileTest, AFileTheUserMayNotWriteOpensReadOnlyWithItsHistory) {
    storeItems(3);
    const QByteArray before = contents(path());
    EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, neverWritable),
              DatabaseFileState::readOnly);
    auto db = openCheckedDatabase(allSchemas(), dir.path(), kDatabaseInstanceName, neverWritable);
    ASSERT_TRUE(db->isReadOnly());
    EXPECT_EQ(db->read([&] { return db->clipboardItems().count(); }), 3);
    ClipboardItem added = ClipboardItem::fromText(QStringLiteral("new"));
    EXPECT_THROW(db->write([&] { db->clipboardItems().put(added); }), DatabaseError);
    // The connection itself refuses writes too, not only the program's own guard.
    EXPECT_THROW(db->sql().exec(QStringLiteral("DELETE FROM _quillet_layout")), DatabaseError);
    db.reset();
    EXPECT_EQ(contents(path()), before);
}

// The folder and the file read-only for the user who opens them: a child process that is
// that user (it becomes "nobody" when the test runs as root, who may write anything).
TEST_F(DatabaseFileTest, AFolderTheUserMayNotWriteShowsItsHistoryWithoutJournals) {
    storeItems(3);
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions enterable =
        readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path(), readable));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), enterable));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        try {
            auto db = openCheckedDatabase(allSchemas(), dir.path());
            if (!db->isReadOnly()) ::_exit(11);
            ::_exit(db->read([&] { return db->clipboardItems().count(); }) == 3 ? 0 : 12);
        } catch (...) {
            ::_exit(13);
        }
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFile::setPermissions(dir.path(), enterable | QFileDevice::WriteOwner));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no other user, 11: opened writable, 12: wrong history, 13: refused";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({kDatabaseInstanceName + QStringLiteral(".sqlite")}));
}

TEST_F(DatabaseFileTest, AJournalTheUserMayNotWriteOpensReadOnlyToo) {
    // A journal that stays unwritable (another user's, say) would refuse the first write
    // beside a writable database.
    storeItems(3);
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        SCOPED_TRACE(suffix.toStdString());
        const auto allButTheJournal = [&](const QString &file) { return !file.endsWith(suffix); };
        EXPECT_EQ(inspectDatabaseFile(allSchemas(), dir.path(), kDatabaseInstanceName, allButTheJournal),
                  DatabaseFileState::readOnly);
        auto db = openCheckedDatabase(allSchemas(), dir.path(), kDatabaseInstanceName, allButTheJournal);
        EXPECT_TRUE(db->isReadOnly());
        EXPECT_EQ(db->read([&] { return db->clipboardItems().count(); }), 3);
    }
}

TEST_F(DatabaseFileTest, JournalsLeftReadOnlyGetTheModeOfADatabaseMadeWritableAgain) {
    // Writable as the file modes say, whoever runs the test (root may write anything).
    const auto byMode = [](const QString &file) {
        return !QFileInfo::exists(file) || (QFile::permissions(file) & QFileDevice::WriteOwner);
    };
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    const QStringList journals = {path() + QStringLiteral("-wal"), path() + QStringLiteral("-shm")};
    // Empty journals, as a read-only session leaves them: nothing to replay.
    const auto leaveReadOnlyJournals = [&] {
        for (const QString &file : journals) {
            QFile journal(file);
            ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
            journal.close();
            ASSERT_TRUE(journal.setPermissions(readOnly));
        }
    };
    storeItems(3);

    // The database is writable again: so are its journals, and the history records.
    leaveReadOnlyJournals();
    {
        auto db = openCheckedDatabase(allSchemas(), dir.path(), kDatabaseInstanceName, byMode);
        EXPECT_FALSE(db->isReadOnly());
        for (const QString &file : journals) EXPECT_TRUE(byMode(file)) << file.toStdString();
        ClipboardItem added = ClipboardItem::fromText(QStringLiteral("new"));
        EXPECT_NO_THROW(db->write([&] { db->clipboardItems().put(added); }));
        EXPECT_EQ(db->read([&] { return db->clipboardItems().count(); }), 4);
    }

    // A database the user keeps read-only keeps its journals as they are.
    leaveReadOnlyJournals();
    ASSERT_TRUE(QFile::setPermissions(path(), readOnly));
    EXPECT_TRUE(openCheckedDatabase(allSchemas(), dir.path(), kDatabaseInstanceName, byMode)->isReadOnly());
    for (const QString &file : journals) EXPECT_FALSE(byMode(file)) << file.toStdString();
}

TEST_F(DatabaseFileTest, WritableIsJudgedForTheCallingUser) {
    EXPECT_TRUE(mayWriteFile(path())); // missing, in a folder of ours
    storeItems(1);
    EXPECT_TRUE(mayWriteFile(path()));
    // A file the user made read-only; root may still write it, as SQLite then would too.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    EXPECT_EQ(mayWriteFile(path()), ::geteuid() == 0);
    // A folder without write permission: no new file can be made in it.
    QDir(dir.path()).mkdir(QStringLiteral("closed"));
    ASSERT_TRUE(
        QFile::setPermissions(dir.filePath(QStringLiteral("closed")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(mayWriteFile(dir.filePath(QStringLiteral("closed/new.sqlite"))), ::geteuid() == 0);
}

TEST_F(DatabaseFileTest, ADamagedFileIsKeptAsideUnderItsDateAndNeverDeleted) {
    const QDateTime when(QDate(2026, 12, 16), QTime(20, 1, 5));
    EXPECT_EQ(damagedDatabaseName(kDatabaseInstanceName, when),
              QStringLiteral("Quillet-Clipboard-DB.damaged-2026-12-16T20-01-05"));

    QByteArray first;
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first damaged file");
        QFile wal(path() + QStringLiteral("-wal"));
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.write("its journal");
    }
    const QString aside = keepDamagedDatabaseAside(dir.path(), kDatabaseInstanceName, when);
    EXPECT_EQ(aside, dir.filePath(QStringLiteral("Quillet-Clipboard-DB.damaged-2026-12-16T20-01-05")));
    EXPECT_EQ(contents(aside), QByteArray("first damaged file"));
    EXPECT_EQ(contents(aside + QStringLiteral("-wal")), QByteArray("its journal"));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));

    // The same second again: the first one kept stays as it was.
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("second damaged file");
    }
    const QString second = keepDamagedDatabaseAside(dir.path(), kDatabaseInstanceName, when);
    EXPECT_EQ(second, aside + QStringLiteral("-2"));
    EXPECT_EQ(contents(second), QByteArray("second damaged file"));
    EXPECT_EQ(contents(aside), QByteArray("first damaged file"));

    // A new history starts in its place.
    auto db = openCheckedDatabase(allSchemas(), dir.path());
    ClipboardItem fresh = ClipboardItem::fromText(QStringLiteral("fresh"));
    db->write([&] { db->clipboardItems().put(fresh); });
    EXPECT_EQ(db->read([&] { return db->clipboardItems().count(); }), 1);
}

TEST_F(DatabaseFileTest, NoFileToKeepAsideIsAnError) {
    EXPECT_THROW(keepDamagedDatabaseAside(dir.path()), DatabaseError);
}

TEST_F(DatabaseFileTest, ARenameThatFailsPartWayPutsTheMovedFilesBack) {
    const QMap<QString, QByteArray> files = {{path(), "damaged file"},
                                             {path() + QStringLiteral("-wal"), "its journal"},
                                             {path() + QStringLiteral("-shm"), "its index"}};
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
    // The journals move first; the database file itself refuses.
    const auto refusingTheDatabase = [&](const QString &from, const QString &to) {
        return from != path() && QFile::rename(from, to);
    };
    try {
        keepDamagedDatabaseAside(dir.path(), kDatabaseInstanceName, QDateTime::currentDateTime(), refusingTheDatabase);
        ADD_FAILURE() << "the failed rename was not reported";
    } catch (const DatabaseError &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(path())) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("every file is where it was"))) << message.toStdString();
    }
    for (auto it = files.begin(); it != files.end(); ++it)
        EXPECT_EQ(contents(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

} // namespace
