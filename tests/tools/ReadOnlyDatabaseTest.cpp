// The read-only open of the object database, which quillet-store's dump uses.

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace quillet;

namespace {

// Only readOnly differs from the default options, so these tests show the effect of that one
// switch.
DatabaseOptions readOnly() {
    DatabaseOptions options;
    options.readOnly = true;
    return options;
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own empty
// temporary folder and creates the database only if it calls seed().
class ReadOnlyDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file() const { return QDir(dir.path()).filePath(QStringLiteral("Quillet-Clipboard-DB.sqlite")); }
    // The instance name has to be given to reach the options after it. It must be the one that an
    // open without a name uses, or the file written by seed() would not be found.
    std::unique_ptr<ObjectDatabase> openReadOnly() const {
        return ObjectDatabase::open(allSchemas(), dir.path(), kDatabaseInstanceName, readOnly());
    }
    // Stores one item and the settings row through a read-write open, then closes it.
    void seed() {
        // The put fills in the id of the item passed to it. Keeping that item in the fixture lets
        // the tests fetch it by item.id and compare it as a whole.
        auto db = ObjectDatabase::open(allSchemas(), dir.path());
        item = ClipboardItem::fromText(QStringLiteral("kept"));
        db->clipboardItems().put(item);
        AppConfig config;
        config.id = 1;
        config.locale = QStringLiteral("de");
        db->appConfigs().put(config);
    }
    // A file that cannot be opened gives empty bytes instead of a failure.
    QByteArray bytes() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QDateTime modified() const { return QFileInfo(file()).fileTime(QFileDevice::FileModificationTime); }

    QTemporaryDir dir;
    ClipboardItem item;
};

// The expected text may be any part of the message. A call that returns normally is recorded as a
// failure without ending the test, so the remaining cases still run; an exception of another type
// is not caught here.
void expectDatabaseError(const std::function<void()> &work, const QString &expected) {
    try {
        work();
        ADD_FAILURE() << "no error, expected: " << expected.toStdString();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(expected)) << e.message().toStdString();
    }
}

// seed() stores no sync status, so the last check shows that an empty collection can be read and
// counted through a read-only open.
TEST_F(ReadOnlyDatabaseTest, ReadsWhatTheAppStored) {
    seed();
    auto db = openReadOnly();
    EXPECT_TRUE(db->isReadOnly());
    EXPECT_EQ(db->path(), file());
    EXPECT_EQ(db->clipboardItems().get(item.id), item);
    EXPECT_EQ(db->clipboardItems().query().count(), 1);
    EXPECT_EQ(db->appConfigs().get(1)->locale, QStringLiteral("de"));
    EXPECT_EQ(db->syncStatuses().count(), 0);
}

// Writes are refused at two levels. Calls on collections and write transactions get the library's
// own message, while plain SQL goes past that check and is stopped by SQLite, hence the different
// text in the last case.
TEST_F(ReadOnlyDatabaseTest, RefusesEveryWriteAndLeavesTheFileAsItWas) {
    seed();
    const QByteArray before = bytes();
    const QDateTime modifiedBefore = modified();
    const QString refused = QStringLiteral("The database Quillet-Clipboard-DB is open read-only and cannot be written");
    {
        auto db = openReadOnly();
        struct Case {
            const char *what;
            std::function<void()> write;
            QString message;
        } cases[] = {
            {"put",
             [&] {
                 ClipboardItem another = ClipboardItem::fromText(QStringLiteral("new"));
                 db->clipboardItems().put(another);
             },
             refused},
            {"replace",
             [&] {
                 // A copy of the stored item has its id already, so this put would replace a row,
                 // where the case before would add one.
                 ClipboardItem same = item;
                 db->clipboardItems().put(same);
             },
             refused},
            {"remove", [&] { db->clipboardItems().remove(item.id); }, refused},
            {"clear", [&] { db->clipboardItems().clear(); }, refused},
            {"delete by query", [&] { db->clipboardItems().query().deleteAll(); }, refused},
            {"settings",
             [&] {
                 AppConfig config;
                 config.id = 1;
                 db->appConfigs().put(config);
             },
             refused},
            {"write transaction", [&] { db->write([] {}); }, refused},
            {"write inside a read", [&] { db->read([&] { db->write([] {}); }); }, refused},
            {"plain SQL", [&] { db->sql().exec(QStringLiteral("DELETE FROM \"ClipboardItem\"")); },
             QStringLiteral("readonly database")},
        };
        // One handle serves all cases, so a refused write must not leave a transaction open. That
        // matters most for the write nested in a read, where the error also has to end the outer
        // transaction.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            expectDatabaseError(c.write, c.message);
            EXPECT_FALSE(db->inTransaction());
        }
        EXPECT_EQ(db->clipboardItems().get(item.id), item);
    }
    // Compared after the block has closed the database, so a change made while closing would be
    // noticed too.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(modified(), modifiedBefore);
}

// Covers two situations: the folder itself is missing, and the folder exists but holds no
// database. An open for writing would create the file; this one may create neither folder nor
// file.
TEST_F(ReadOnlyDatabaseTest, MissingFileIsAnErrorAndNothingIsCreated) {
    const QString absent = QDir(dir.path()).filePath(QStringLiteral("absent"));
    expectDatabaseError([&] { ObjectDatabase::open(allSchemas(), absent, kDatabaseInstanceName, readOnly()); },
                        QStringLiteral("The database file %1/Quillet-Clipboard-DB.sqlite does not exist").arg(absent));
    EXPECT_FALSE(QFileInfo::exists(absent));
    expectDatabaseError([&] { openReadOnly(); }, QStringLiteral("does not exist"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // An open that failed must not stay behind as an open instance.
    EXPECT_EQ(ObjectDatabase::findOpen(), nullptr);
}

// The first file has no layout at all, the second has one for the items only, and the third cannot
// be read by SQLite. The second shows that a partly recorded layout is refused as well, with the
// name of a collection that lacks it.
TEST_F(ReadOnlyDatabaseTest, FileWithoutTheRecordedLayoutIsAnError) {
    struct Case {
        const char *what;
        std::function<void(const QString &folder)> make;
        QString message;
    } cases[] = {
        {"another program's database",
         [](const QString &folder) {
             SqlConnection sql(QDir(folder).filePath(QStringLiteral("Quillet-Clipboard-DB.sqlite")));
             sql.exec(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"));
         },
         QStringLiteral("has no recorded slot layout")},
        {"a database with only the items",
         [](const QString &folder) { ObjectDatabase::open({&ClipboardItemSchema()}, folder); },
         QStringLiteral("The database has no recorded slot layout for AppConfig")},
        {"not a database",
         [](const QString &folder) {
             QFile f(QDir(folder).filePath(QStringLiteral("Quillet-Clipboard-DB.sqlite")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("file is not a database")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, so no file from an earlier case is in the way.
        QTemporaryDir folder;
        c.make(folder.path());
        expectDatabaseError(
            [&] { ObjectDatabase::open(allSchemas(), folder.path(), kDatabaseInstanceName, readOnly()); }, c.message);
        EXPECT_EQ(ObjectDatabase::findOpen(), nullptr);
    }
}

// A property missing from an older record: the app would give it the next slot, which no
// stored buffer reaches; the read-only open computes the same slot but records nothing.
TEST_F(ReadOnlyDatabaseTest, UnrecordedPropertyReadsAsMissingWithoutBeingRecorded) {
    seed();
    {
        // Removes only the record of where locale is stored. The settings row is untouched and its
        // buffer still holds "de" in the old slot.
        SqlConnection sql(file());
        sql.exec(QStringLiteral("DELETE FROM _quillet_layout WHERE collection = 'AppConfig' AND property = 'locale'"));
    }
    const QByteArray before = bytes();
    QList<int> readOnlyPositions;
    {
        auto db = openReadOnly();
        readOnlyPositions = db->appConfigs().layout().positions;
        // An empty string, not "de", shows that the old slot is no longer used for locale.
        EXPECT_EQ(db->appConfigs().get(1)->locale, QString()); // read as missing, like the app
    }
    EXPECT_EQ(bytes(), before);
    // This open is for writing and may record the slot, so it has to come after the byte
    // comparison. Equal positions mean that the read-only open worked out the same layout as the
    // app would.
    auto db = ObjectDatabase::open(allSchemas(), dir.path());
    EXPECT_EQ(db->appConfigs().layout().positions, readOnlyPositions);
}

} // namespace
