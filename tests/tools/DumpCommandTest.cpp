// quillet-store dump, run as a child process against real database files.

#include "StoreToolFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace quillet;
using quillet::testsupport::StoreToolTest;
using quillet::testsupport::ToolRun;

namespace {

// Times are whole microseconds since the epoch: 1714557600123456 is second 1714557600 plus 123456
// microseconds, which the dump prints as 2024-05-01T10:00:00.123456Z.
DateTime utcMicros(qint64 us) { return DateTime::fromMicrosecondsSinceEpoch(us, true); }

// A text item with known values in every stored field kind. The dump shows isPersisted as
// stored: a first put writes it from the id it had then, so false; a put with an id, true.
ClipboardItem knownItem() {
    ClipboardItem item;
    item.collectionId = 7;
    item.copiedCount = 3;
    // The three times cover different fractions in the output: .123456 needs all six digits,
    // .000001 must keep its leading zeros, and a whole second is printed as .000 with three
    // digits.
    item.created = utcMicros(1714557600123456);    // 2024-05-01T10:00:00.123456Z
    item.modified = utcMicros(1714557660000001);   // 2024-05-01T10:01:00.000001Z
    item.lastCopied = utcMicros(1714561200000000); // 2024-05-01T11:00:00.000Z
    item.description = QStringLiteral("Release notes");
    item.deviceId = QStringLiteral("device-1");
    item.localOnly = true;
    item.os = PlatformOS::linux;
    item.serverId = 42;
    item.sourceApp = QStringLiteral("org.kde.kate");
    // The newline and the quotes must come out as JSON escapes, while the check mark must come out
    // as plain UTF-8.
    item.text = QString::fromUtf8("line one\n\"two\" \u2713");
    item.title = QStringLiteral("Greeting");
    item.type = ClipItemType::text;
    return item;
}

const char *const kKnownItemLine =
    R"({"collection":"ClipboardItem","id":1,"collectionId":7,"copiedCount":3,)"
    R"("created":"2024-05-01T10:00:00.123456Z","deletedAt":null,"description":"Release notes",)"
    R"("deviceId":"device-1","driveFileId":null,"encrypted":false,"fileExtension":null,"fileMimeType":null,)"
    R"("fileName":null,"fileSize":null,"imgBlurHash":null,"isPersisted":false,)"
    R"("lastCopied":"2024-05-01T11:00:00.000Z","lastSynced":null,"localOnly":true,"localPath":null,)"
    R"("modified":"2024-05-01T10:01:00.000001Z","os":"linux","serverCollectionId":null,"serverId":42,)"
    R"("sourceApp":"org.kde.kate","sourceUrl":null,"text":"line one\n\"two\" )"
    "\u2713"
    R"(",)"
    R"("textCategory":null,"title":"Greeting","type":"text","url":null,"userId":"local_user"})";

// The word lists are not set here, yet the dump shows them: "Work notes" has to appear as
// ["Work","notes"], in the same order and with its capitals kept.
ClipCollection knownCollection() {
    ClipCollection c;
    c.serverId = 5;
    c.created = utcMicros(1714521600000000); // 2024-05-01T00:00:00.000Z
    c.modified = utcMicros(1714521600000000);
    c.title = QStringLiteral("Work notes");
    c.description = QStringLiteral("Meeting minutes");
    c.emoji = QStringLiteral("*");
    return c;
}

// "isPersisted" is false for the same reason as in the item's line: the collection has no id when
// it is put.
const char *const kKnownCollectionLine =
    R"({"collection":"ClipCollection","id":1,"created":"2024-05-01T00:00:00.000Z","deletedAt":null,)"
    R"("description":"Meeting minutes","descriptionWords":["Meeting","minutes"],"deviceId":null,"emoji":"*",)"
    R"("isPersisted":false,"lastSynced":null,"modified":"2024-05-01T00:00:00.000Z","serverId":5,)"
    R"("title":"Work notes","titleWords":["Work","notes"],"userId":"local_user"})";

// Here "isPersisted" is true, because the seeding sets id 1 before the put. The 250 microseconds
// of lastSync are printed with six digits, as .000250.
const char *const kKnownSyncStatusLine =
    R"({"collection":"SyncStatus","id":1,"isPersisted":true,"lastSync":"2024-05-01T12:30:00.000250Z"})";

// The tests share one pattern: fill the store through the library, let go of it, run the tool on
// the same folder, then compare its exit code, stdout and stderr. Each stdout line is one JSON
// object, so lines can be checked one at a time.
class DumpCommandTest : public StoreToolTest {
protected:
    // Two items, a collection, the settings row and the sync status, stored as the app does.
    void seedEveryCollection(const Opt<QString> &enc2 = QStringLiteral("vault-secret-123")) {
        // The handle is local, so it is gone when this method returns and the tool then reads what
        // was stored. The order of the puts matters: the known item gets id 1 and the link id 2,
        // and the tests compare the first line with the known item.
        auto db = openStore();
        ClipboardItem item = knownItem();
        db->clipboardItems().put(item);
        ClipboardItem link = ClipboardItem::fromUrl(QStringLiteral("https://example.org/a"));
        db->clipboardItems().put(link);
        ClipCollection collection = knownCollection();
        db->clipCollections().put(collection);
        AppConfig config;
        config.id = 1;
        config.themeMode = ThemeMode::dark;
        // A std::nullopt passed by the caller is stored as no value at all, which the dump must
        // show as null and not as "<set>".
        config.enc2 = enc2;
        db->appConfigs().put(config);
        SyncStatus status;
        status.id = 1;
        status.lastSync = utcMicros(1714566600000250);
        db->syncStatuses().put(status);
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. A line that does not
    // parse gives an empty object, so the caller's own comparisons run on without a crash and fail
    // as well.
    static QJsonObject parsed(const QByteArray &line) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        return doc.object();
    }
    // Shortens a line to a key such as "ClipboardItem#2", so that a whole dump can be compared as
    // a list of strings.
    static QString collectionAndId(const QByteArray &line) {
        const QJsonObject o = parsed(line);
        return o.value(QStringLiteral("collection")).toString() + QLatin1Char('#') +
               QString::number(o.value(QStringLiteral("id")).toInteger());
    }
};

// Compares raw bytes, so key order, spacing and escaping count as well as the values. Only the
// first line is compared; "items" also prints the link, whose content is not pinned here.
TEST_F(DumpCommandTest, PrintsTheKnownObjectsExactly) {
    seedEveryCollection();
    struct Case {
        const char *selector;
        const char *line;
    } cases[] = {
        {"items", kKnownItemLine},
        {"collections", kKnownCollectionLine},
        {"sync-status", kKnownSyncStatusLine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        const ToolRun r = run({QStringLiteral("dump"), QString::fromLatin1(c.selector)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // first() must not be called on an empty list, so an empty output ends the test here.
        ASSERT_FALSE(r.lines().isEmpty());
        EXPECT_EQ(r.lines().first(), QByteArray(c.line));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

// Comparing whole lists catches missing, extra and misplaced objects at once. Items come by id,
// and the collections follow each other as items, collections, settings, sync status. "dump"
// without a selection must equal "dump all".
TEST_F(DumpCommandTest, EachSelectionPrintsItsCollections) {
    seedEveryCollection();
    struct Case {
        QStringList arguments;
        QStringList objects;
    } cases[] = {
        {{"dump", "items"}, {"ClipboardItem#1", "ClipboardItem#2"}},
        {{"dump", "collections"}, {"ClipCollection#1"}},
        {{"dump", "settings"}, {"AppConfig#1"}},
        {{"dump", "sync-status"}, {"SyncStatus#1"}},
        {{"dump", "all"}, {"ClipboardItem#1", "ClipboardItem#2", "ClipCollection#1", "AppConfig#1", "SyncStatus#1"}},
        {{"dump"}, {"ClipboardItem#1", "ClipboardItem#2", "ClipCollection#1", "AppConfig#1", "SyncStatus#1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList objects;
        for (const QByteArray &line : r.lines()) objects << collectionAndId(line);
        EXPECT_EQ(objects, c.objects);
    }
}

// After "collection" and "id" every stored property follows by name, in property-id order.
TEST_F(DumpCommandTest, LinesHoldEveryStoredPropertyInPropertyIdOrder) {
    seedEveryCollection();
    const ToolRun r = run({QStringLiteral("dump")});
    ASSERT_EQ(r.exitCode, 0);
    for (const QByteArray &line : r.lines()) {
        const QJsonObject o = parsed(line);
        const QString name = o.value(QStringLiteral("collection")).toString();
        // The schema is looked up by the name in the line, so the expected keys come from the
        // schema and need no change here when a property is added. An unknown name ends the test
        // before the pointer is used.
        const CollectionSchema *schema = nullptr;
        for (const CollectionSchema *s : allSchemas())
            if (s->name == name) schema = s;
        ASSERT_NE(schema, nullptr) << name.toStdString();
        QStringList expected{QStringLiteral("collection"), QStringLiteral("id")};
        for (const PropertyDef &p : schema->properties) expected << p.name;
        QStringList keys = o.keys(); // sorted by Qt, so compare sets first
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        EXPECT_EQ(keys, sortedExpected);
        // Parsing loses the order of the keys, so it is checked on the raw line: each key must be
        // found further right than the one before. Starting at -1 lets the first key match at any
        // position, while a key that is not found gives -1 and fails.
        qsizetype at = -1;
        for (const QString &key : expected) {
            // The quotes and the colon are part of the search, so "title": does not match
            // "titleWords":. Text inside a value cannot match either, since quotes there are
            // written as \".
            const qsizetype found = line.indexOf(QByteArray("\"") + key.toUtf8() + "\":");
            EXPECT_GT(found, at) << key.toStdString() << " out of order in " << line.toStdString();
            at = found;
        }
    }
}

// The seeding sets only the id, themeMode and enc2; the other values are the defaults of
// AppConfig. Changing a default therefore means changing this line. enc2 appears as "<set>"
// because the run does not ask for secrets.
TEST_F(DumpCommandTest, SettingsLineShowsTheStoredValues) {
    seedEveryCollection();
    const ToolRun r = run({QStringLiteral("dump"), QStringLiteral("settings")});
    ASSERT_EQ(r.lines().size(), 1);
    EXPECT_EQ(r.lines().first(),
              QByteArray(R"({"collection":"AppConfig","id":1,"autoEncrypt":false,"autoSyncInterval":60,)"
                         R"("dontCopyOver":10485760,"dontUploadOver":10485760,"enableDragNDrop":false,)"
                         R"("enableFileSync":true,"enableSync":true,"enc2":"<set>","isPersisted":true,)"
                         R"("launchAtStartup":false,"locale":"en","pausedTill":null,"smartPaste":false,)"
                         R"("themeColor":4285819318,"themeMode":"dark","themeVariant":"tonalSpot",)"
                         R"("toggleHotkey":null})"));
}

// The mask must tell "a secret is stored" from "none is stored": a stored value becomes "<set>",
// but a missing one stays null with and without --show-secrets. The option is tried both before
// and after the command, as either place has to work.
TEST_F(DumpCommandTest, SecretIsMaskedUnlessAskedFor) {
    struct Case {
        const char *what;
        Opt<QString> stored;
        QStringList arguments;
        QJsonValue expected;
    } cases[] = {
        {"masked", QStringLiteral("vault-secret-123"), {"dump", "settings"}, QStringLiteral("<set>")},
        {"masked in all", QStringLiteral("vault-secret-123"), {"dump"}, QStringLiteral("<set>")},
        {"shown",
         QStringLiteral("vault-secret-123"),
         {"--show-secrets", "dump", "settings"},
         QStringLiteral("vault-secret-123")},
        {"none stays null", std::nullopt, {"dump", "settings"}, QJsonValue::Null},
        {"none stays null when shown", std::nullopt, {"dump", "settings", "--show-secrets"}, QJsonValue::Null},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder. Otherwise items from the case before would still
        // be in the store.
        QDir(dataDir()).removeRecursively();
        seedEveryCollection(c.stored);
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 0);
        bool seen = false;
        for (const QByteArray &line : r.lines()) {
            const QJsonObject o = parsed(line);
            if (o.value(QStringLiteral("collection")) != QStringLiteral("AppConfig")) continue;
            EXPECT_EQ(o.value(QStringLiteral("enc2")), c.expected);
            seen = true;
        }
        // Without this check a dump that printed no settings line would pass, since the loop above
        // would compare nothing.
        EXPECT_TRUE(seen);
        // The secret must not reach stderr even when --show-secrets prints it on stdout. The
        // search uses only the start of the value, so a shortened copy is found too.
        EXPECT_FALSE(r.err.contains("vault-secret"));
        if (c.expected == QStringLiteral("<set>")) {
            EXPECT_FALSE(r.out.contains("vault-secret"));
        }
    }
}

// The state is taken once before three runs and compared once after them, so a change made by any
// of the runs shows up at the end.
TEST_F(DumpCommandTest, ReadingLeavesTheFileUnchanged) {
    seedEveryCollection();
    const auto before = fileState(databaseFile());
    // Guards the comparison below: two states of a file that could not be read might be equal
    // without proving anything.
    ASSERT_FALSE(before.bytes.isEmpty());
    for (const QString &selector : QStringList{"all", "items", "settings"}) {
        const ToolRun r = run({QStringLiteral("dump"), selector});
        EXPECT_EQ(r.exitCode, 0);
    }
    EXPECT_EQ(fileState(databaseFile()), before);
}

// The app keeps its connection open and its last writes in the write-ahead log.
TEST_F(DumpCommandTest, ReadsWhileTheAppHoldsTheDatabaseOpen) {
    // This handle has to live until the end of the test: the run below must find the item while
    // the database is still open here.
    auto app = openStore();
    ClipboardItem item = knownItem();
    app->clipboardItems().put(item);
    const ToolRun r = run({QStringLiteral("dump"), QStringLiteral("items")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines().size(), 1);
    EXPECT_EQ(r.lines().first(), QByteArray(kKnownItemLine));
    // A put after the run shows that the tool left no lock behind that would stop the app from
    // writing.
    ClipboardItem later = ClipboardItem::fromText(QStringLiteral("after the dump"));
    EXPECT_NO_THROW(app->clipboardItems().put(later));
}

// Each make function prepares the file in a folder that was just removed, which is why two of them
// create the folder first. The three failures share exit code 3 and an empty stdout; only the
// message tells them apart.
TEST_F(DumpCommandTest, UnopenableDatabaseExitsWithThree) {
    struct Case {
        const char *what;
        std::function<void(const QString &file)> make;
        QString message;
    } cases[] = {
        {"no file", [](const QString &) {}, QStringLiteral("does not exist")},
        {"not a database",
         [](const QString &file) {
             // 4096 bytes of 'x' lack the header that SQLite expects, so the file exists and can
             // be read, but SQLite reports that it is not a database.
             QDir().mkpath(QFileInfo(file).path());
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("file is not a database")},
        {"no recorded layout",
         [](const QString &file) {
             // A valid SQLite file with a foreign table: SQLite opens it without complaint, so the
             // tool has to notice by itself that the layout record is absent.
             QDir().mkpath(QFileInfo(file).path());
             SqlConnection sql(file);
             sql.exec(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY)"));
         },
         QStringLiteral("has no recorded slot layout")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dataDir()).removeRecursively();
        c.make(databaseFile());
        const ToolRun r = run({QStringLiteral("dump")});
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith("quillet-store: ")) << r.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << r.err.toStdString();
    }
    // A missing data folder is not created by reading.
    QDir(dataDir()).removeRecursively();
    EXPECT_EQ(run({QStringLiteral("dump")}).exitCode, 3);
    EXPECT_FALSE(QFileInfo::exists(dataDir()));
}

// One bad row must not hide the others: the dump prints an error object in its place, carries on,
// and reports the trouble through exit code 1.
TEST_F(DumpCommandTest, CorruptRowPrintsAnErrorLineAndTheDumpGoesOn) {
    struct Case {
        const char *buffer;
        const char *message;
    } cases[] = {
        {"x'0100'", "Stored object is corrupt"},
        {"x'05'", "Stored object is truncated"},
        {"x'ff00'", "Stored object is corrupt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buffer);
        // The folder is emptied so that ids start at 1 again and "second" is id 2 in each case,
        // which both the UPDATE and the expected error line rely on.
        QDir(dataDir()).removeRecursively();
        {
            auto db = openStore();
            for (const char *text : {"first", "second", "third"}) {
                ClipboardItem item = ClipboardItem::fromText(QString::fromLatin1(text));
                db->clipboardItems().put(item);
            }
            AppConfig config;
            config.id = 1;
            db->appConfigs().put(config);
            // Plain SQL replaces the stored buffer directly, since a put would write a valid one.
            // The values in the table are SQL blob literals, so they go into the statement as they
            // are. The block then closes, and the tool runs after this handle is gone.
            db->sql().exec(
                QStringLiteral("UPDATE \"ClipboardItem\" SET obj = %1 WHERE id = 2").arg(QLatin1String(c.buffer)));
        }
        const ToolRun r = run({QStringLiteral("dump")});
        EXPECT_EQ(r.exitCode, 1);
        const QList<QByteArray> lines = r.lines();
        // Three items and the settings row make four lines, with the bad row counted as one. The
        // check has to end the test on a mismatch because the lines are indexed below.
        ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
        EXPECT_EQ(parsed(lines[0]).value(QStringLiteral("text")), QStringLiteral("first"));
        // The error line keeps the collection and the id, so the damaged row can be found in the
        // database.
        EXPECT_EQ(lines[1], QByteArray(R"({"collection":"ClipboardItem","id":2,"error":")") + c.message + "\"}");
        EXPECT_EQ(parsed(lines[2]).value(QStringLiteral("text")), QStringLiteral("third"));
        EXPECT_EQ(collectionAndId(lines[3]), QStringLiteral("AppConfig#1"));
    }
}

// Calls runStoreTool directly, with no --data-dir among the arguments, so the folder can only come
// from QUILLET_DATA_DIR. Finding the two seeded items proves that this folder was the one read.
TEST_F(DumpCommandTest, DataFolderComesFromTheEnvironmentWithoutDataDir) {
    seedEveryCollection();
    // The local name hides the fixture's method, even in its own initializer, so the call needs
    // this->.
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("QUILLET_DATA_DIR"), dataDir());
    const ToolRun r = quillet::testsupport::runStoreTool({"dump", "items"}, environment);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines().size(), 2);
    EXPECT_EQ(r.lines().first(), QByteArray(kKnownItemLine));
}

} // namespace
