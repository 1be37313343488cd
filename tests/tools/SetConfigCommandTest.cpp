// quillet-store set-config, run as a child process against real database files.

#include "StoreToolFixture.h"

#include <QRegularExpression>

#include <functional>
#include <limits>

using namespace quillet;
using quillet::testsupport::StoreToolTest;
using quillet::testsupport::ToolRun;

namespace {

// The same text is given to the tool as a value and then searched for in its output, so a leak
// shows up as a plain substring match.
const QString kSecret = QStringLiteral("vault-secret-123");

// Writes go through the child process and checks go through a store opened in the test process.
// The helpers open the store for one call and release it on return, so the test holds no handle of
// its own while the tool runs.
class SetConfigCommandTest : public StoreToolTest {
protected:
    ToolRun setConfig(const QStringList &assignments) const {
        // run() puts --data-dir and the fixture's folder in front, so the tool receives:
        // --data-dir, folder, set-config, then the assignments in the order given.
        return run(QStringList{QStringLiteral("set-config")} + assignments);
    }
    // Settings row 1 read back through the store, as the app reads it.
    Opt<AppConfig> storedConfig() const {
        auto db = openStore();
        return db->appConfigs().get(1);
    }
    // The config is taken by value, so the id set here does not reach the caller's object. A test
    // that compares whole rows has to set id 1 on its expected value itself.
    void storeConfig(AppConfig config) const {
        auto db = openStore();
        config.id = 1;
        db->appConfigs().put(config);
    }
};

TEST_F(SetConfigCommandTest, WritesEveryStoredSetting) {
    // The values are picked to be recognisable on the way back, and the block of expected fields
    // below has to be changed together with this list.
    const QStringList assignments = {
        "themeMode=light",
        "enableSync=false",
        "enableFileSync=false",
        "dontUploadOver=2048",
        "dontCopyOver=4096",
        "pausedTill=2024-05-01T10:00:00.5Z",
        "autoSyncInterval=300",
        R"(toggleHotkey={"key":"V","modifiers":["ctrl","shift"]})",
        "smartPaste=true",
        "launchAtStartup=true",
        "locale=de",
        "enc2=" + kSecret,
        "autoEncrypt=true",
        "themeColor=0xFF112233",
        "themeVariant=fruitSalad",
        "enableDragNDrop=true",
    };
    // Every stored field is covered, so a new one cannot be left out of set-config unnoticed.
    for (const PropertyDef &p : AppConfigSchema().properties) {
        // isPersisted has no assignment in the list; the final comparison therefore expects it at
        // its default.
        if (p.name == QLatin1String("isPersisted")) continue;
        // The pattern is anchored at the start and ends with "=", so a name matches as a whole key
        // and not inside a value or a longer key. A size of 0 means the setting is missing from
        // the list, 2 that it is there twice.
        EXPECT_EQ(assignments.filter(QRegularExpression(QStringLiteral("^%1=").arg(p.name))).size(), 1)
            << p.name.toStdString();
    }

    const ToolRun r = setConfig(assignments);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The secret was among the assignments, so a confirmation that echoed values instead of names
    // would fail here.
    EXPECT_FALSE(r.out.contains(kSecret.toUtf8()));

    // Starts from the defaults and sets the same fields as the assignments, so the comparison also
    // catches a change to a field nobody asked for.
    AppConfig expected;
    expected.id = 1;
    expected.themeMode = ThemeMode::light;
    expected.enableSync = false;
    expected.enableFileSync = false;
    expected.dontUploadOver = 2048;
    expected.dontCopyOver = 4096;
    // 2024-05-01T10:00:00Z is 1714557600 seconds after the epoch; the ".5" adds 500000
    // microseconds, so the fraction has to survive parsing and storage.
    expected.pausedTill = DateTime::fromMicrosecondsSinceEpoch(1714557600500000);
    expected.autoSyncInterval = 300;
    expected.toggleHotkey = QStringLiteral(R"({"key":"V","modifiers":["ctrl","shift"]})");
    expected.smartPaste = true;
    expected.launchAtStartup = true;
    expected.locale = QStringLiteral("de");
    expected.enc2 = kSecret;
    expected.autoEncrypt = true;
    expected.themeColor = 0xFF112233;
    expected.themeVariant = SchemeVariant::fruitSalad;
    expected.enableDragNDrop = true;
    EXPECT_EQ(storedConfig(), expected);
}

// The cases share one database and run in order, and that order matters: the "null" cases for
// pausedTill, toggleHotkey and enc2 each follow a case that stored a value, so they show that a
// value is cleared and not merely absent.
TEST_F(SetConfigCommandTest, AcceptsEveryValueForm) {
    // The check is a function because the fields differ in type. Decimal 4285819318 and 0xff7469b6
    // are the same number, 12:00 at +02:00 is 10:00 UTC, and 9223372036854775807 is the largest
    // qint64.
    struct Case {
        QString assignment;
        std::function<void(const AppConfig &)> check;
    } cases[] = {
        {"themeColor=4285819318", [](const AppConfig &c) { EXPECT_EQ(c.themeColor, 4285819318); }},
        {"themeColor=0xff7469b6", [](const AppConfig &c) { EXPECT_EQ(c.themeColor, 4285819318); }},
        {"themeColor=0XFFFFFFFF", [](const AppConfig &c) { EXPECT_EQ(c.themeColor, 4294967295); }},
        {"themeColor=0", [](const AppConfig &c) { EXPECT_EQ(c.themeColor, 0); }},
        {"pausedTill=2024-05-01T12:00:00+02:00",
         [](const AppConfig &c) { EXPECT_EQ(c.pausedTill->microsecondsSinceEpoch(), 1714557600000000); }},
        {"pausedTill=null", [](const AppConfig &c) { EXPECT_EQ(c.pausedTill, std::nullopt); }},
        {"toggleHotkey=ctrl+shift+v",
         [](const AppConfig &c) { EXPECT_EQ(c.toggleHotkey, QStringLiteral("ctrl+shift+v")); }},
        {"toggleHotkey=null", [](const AppConfig &c) { EXPECT_EQ(c.toggleHotkey, std::nullopt); }},
        {"enc2=" + kSecret, [](const AppConfig &c) { EXPECT_EQ(c.enc2, kSecret); }},
        {"enc2=null", [](const AppConfig &c) { EXPECT_EQ(c.enc2, std::nullopt); }},
        {"locale=pt_BR", [](const AppConfig &c) { EXPECT_EQ(c.locale, QStringLiteral("pt_BR")); }},
        {"locale=", [](const AppConfig &c) { EXPECT_EQ(c.locale, QString()); }},
        {"dontCopyOver=0", [](const AppConfig &c) { EXPECT_EQ(c.dontCopyOver, 0); }},
        {"autoSyncInterval=9223372036854775807",
         [](const AppConfig &c) { EXPECT_EQ(c.autoSyncInterval, std::numeric_limits<qint64>::max()); }},
        {"themeMode=dark", [](const AppConfig &c) { EXPECT_EQ(c.themeMode, ThemeMode::dark); }},
        {"themeVariant=monochrome", [](const AppConfig &c) { EXPECT_EQ(c.themeVariant, SchemeVariant::monochrome); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assignment.toStdString());
        const ToolRun r = setConfig({c.assignment});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const Opt<AppConfig> stored = storedConfig();
        // Leaves the whole test when there is no row, because the check below dereferences the
        // result.
        ASSERT_TRUE(stored);
        c.check(*stored);
    }
}

// The stored row holds all settings together, so changing one means reading the row, altering a
// field and writing it back. Comparing the complete row shows that the rest came through.
TEST_F(SetConfigCommandTest, KeepsTheOtherStoredSettings) {
    AppConfig before;
    before.themeMode = ThemeMode::dark;
    before.locale = QStringLiteral("fr");
    before.enc2 = kSecret;
    before.dontCopyOver = 1;
    storeConfig(before);

    const ToolRun r = setConfig({QStringLiteral("smartPaste=true")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    AppConfig expected = before;
    // storeConfig() set the id on its own copy, so "before" still lacks it.
    expected.id = 1;
    expected.smartPaste = true;
    EXPECT_EQ(storedConfig(), expected);
}

TEST_F(SetConfigCommandTest, CreatesTheDatabaseWhenMissing) {
    // The fixture creates the temporary root but not the data folder in it; without this check the
    // test could pass on a folder that was already there.
    ASSERT_FALSE(QFileInfo::exists(dataDir()));
    const ToolRun r = setConfig({QStringLiteral("locale=es")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Settings written to " + databaseFile().toUtf8() + ": locale"));
    // Masks out the read and write bits of group and others; a result of 0 means that none of the
    // four is set.
    EXPECT_EQ(QFileInfo(dataDir()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              0);
    // Every collection exists: the read-only dump finds all four recorded.
    const ToolRun dump = run({QStringLiteral("dump")});
    EXPECT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    // The dump runs before storedConfig() opens the store from this process, so it sees what
    // set-config alone left behind: a single line, the settings row.
    ASSERT_EQ(dump.lines().size(), 1);
    EXPECT_TRUE(dump.lines().first().startsWith(R"({"collection":"AppConfig","id":1,)"));
    EXPECT_EQ(storedConfig()->locale, QStringLiteral("es"));
}

TEST_F(SetConfigCommandTest, BadInputWritesNothingAndExitsWithTwo) {
    // Messages are compared as prefixes, so an entry may stop before the end of a long text. The
    // numeric entries sit just outside the range: 9223372036854775808 is one above the largest
    // qint64, and 0x100000000 is one above 0xFFFFFFFF.
    struct Case {
        QStringList assignments;
        QString message;
    } cases[] = {
        {{}, "set-config needs at least one key=value"},
        {{"colour=red"}, "Unknown setting \"colour\"; the settings are themeMode, enableSync,"},
        {{"=true"}, "Unknown setting \"\""},
        {{"lastFocusedWindowId=5"}, "Unknown setting \"lastFocusedWindowId\""},
        {{"smartPaste"}, "Argument 1 of set-config has no \"=\"; write key=value"},
        {{"smartPaste=yes"}, "Bad value \"yes\" for smartPaste: expected true|false"},
        {{"smartPaste=True"}, "Bad value \"True\" for smartPaste"},
        {{"themeMode=Dark"}, "Bad value \"Dark\" for themeMode: expected system|light|dark"},
        {{"themeVariant=spot"}, "Bad value \"spot\" for themeVariant: expected tonalSpot|fidelity|"},
        {{"dontCopyOver=-1"}, "Bad value \"-1\" for dontCopyOver"},
        {{"dontUploadOver=12abc"}, "Bad value \"12abc\" for dontUploadOver"},
        {{"dontUploadOver="}, "Bad value \"\" for dontUploadOver"},
        {{"autoSyncInterval=9223372036854775808"}, "Bad value \"9223372036854775808\" for autoSyncInterval"},
        {{"themeColor=0x100000000"}, "Bad value \"0x100000000\" for themeColor: expected 32-bit ARGB"},
        {{"themeColor=#ff0000"}, "Bad value \"#ff0000\" for themeColor"},
        {{"pausedTill=tomorrow"}, "Bad value \"tomorrow\" for pausedTill: expected ISO-8601"},
        {{"pausedTill=300000-01-01T00:00:00Z"},
         "Bad value \"300000-01-01T00:00:00Z\" for pausedTill: expected ISO-8601 date and time in the years 1 to 9999"},
        {{"locale=English!"}, "Bad value \"English!\" for locale"},
        {{"smartPaste=true", "smartPaste=false"}, "smartPaste is given more than once"},
        {{"locale=de", "enableSync=maybe"}, "Bad value \"maybe\" for enableSync"},
        {{"locale=de", "enc2"}, "Argument 2 of set-config has no \"=\""},
    };
    // "fr" differs from the "de" that two cases assign before their faulty argument. Should the
    // tool write assignments one by one, the valid first one would replace it.
    AppConfig seeded;
    seeded.locale = QStringLiteral("fr");
    storeConfig(seeded);
    // Taken after storeConfig() has released the store, so the bytes and the time belong to a file
    // this process is no longer writing.
    const auto before = fileState(databaseFile());
    const QString missingFolder = root.filePath(QStringLiteral("never-created"));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.assignments.join(' ').toStdString());
        const ToolRun onExisting = setConfig(c.assignments);
        EXPECT_EQ(onExisting.exitCode, 2);
        EXPECT_TRUE(onExisting.out.isEmpty()) << onExisting.out.toStdString();
        EXPECT_TRUE(QString::fromUtf8(onExisting.err).startsWith(QStringLiteral("quillet-store: ") + c.message))
            << onExisting.err.toStdString();
        EXPECT_EQ(fileState(databaseFile()), before);

        // Calls the runner directly, since run() would point --data-dir at the seeded folder.
        // Repeating the case on an absent folder shows that input is rejected before anything is
        // created on disk.
        const ToolRun onMissing = quillet::testsupport::runStoreTool(
            QStringList{"--data-dir", missingFolder, "set-config"} + c.assignments, environment());
        EXPECT_EQ(onMissing.exitCode, 2);
        EXPECT_FALSE(QFileInfo::exists(missingFolder));
    }
    EXPECT_EQ(storedConfig()->locale, QStringLiteral("fr"));
}

TEST_F(SetConfigCommandTest, SecretNeverAppearsInMessages) {
    // The first case succeeds and the second fails on a different setting while the secret is also
    // present. In the last two the argument has no "=", so an error quoting it would print the
    // secret; the message gives the argument's position instead.
    struct Case {
        QStringList assignments;
        int exitCode;
    } cases[] = {
        {{"enc2=" + kSecret}, 0},
        {{"enc2=" + kSecret, "smartPaste=perhaps"}, 2},
        {{kSecret}, 2},
        {{"enc2:" + kSecret}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exitCode);
        const ToolRun r = setConfig(c.assignments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(kSecret.toUtf8())) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(kSecret.toUtf8())) << r.err.toStdString();
    }
}

TEST_F(SetConfigCommandTest, UnreadableSettingsRowIsNotOverwritten) {
    // Creates row 1 first, because the UPDATE below needs an existing row to change.
    storeConfig(AppConfig());
    {
        auto db = openStore();
        // Replaces the stored object with the two bytes 01 00. The block ends the connection
        // before the tool opens the same file.
        db->sql().exec(QStringLiteral("UPDATE \"AppConfig\" SET obj = x'0100' WHERE id = 1"));
    }
    const ToolRun r = setConfig({QStringLiteral("smartPaste=true")});
    // Exit code 1 marks a failure in the stored data, as opposed to 2 for bad arguments.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Nothing was written: the settings row cannot be read: Stored object is corrupt"))
        << r.err.toStdString();
    auto db = openStore();
    // Reads the raw bytes, as decoding the row is the very thing that fails; unchanged bytes prove
    // that no default settings were put in their place.
    EXPECT_EQ(db->appConfigs().getBuffer(1), QByteArray::fromHex("0100"));
}

TEST_F(SetConfigCommandTest, WithoutDataDirUsesTheAppsDataFolder) {
    // An empty variable name means that nothing is added to the environment. The folders differ,
    // so the second case cannot pass on the file made by the first.
    struct Case {
        const char *what;
        QString variable;
        QString expectedFolder;
    } cases[] = {
        {"QUILLET_DATA_DIR", QStringLiteral("QUILLET_DATA_DIR"), root.filePath(QStringLiteral("from-variable"))},
        {"the platform folder", QString(), root.filePath(QStringLiteral("xdg-data/Quillet/Quillet Clipboard"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The local variable hides the fixture's method of the same name, hence "this->". The
        // isolated environment has QUILLET_DATA_DIR removed and XDG_DATA_HOME set to
        // root/xdg-data, which is where the second case's folder lies.
        QProcessEnvironment environment = this->environment();
        if (!c.variable.isEmpty()) environment.insert(c.variable, c.expectedFolder);
        // run() would add --data-dir and bypass the lookup under test.
        const ToolRun r = quillet::testsupport::runStoreTool({"set-config", "smartPaste=true"}, environment);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(c.expectedFolder).filePath(QStringLiteral("Quillet-Clipboard-DB.sqlite"))));
        // The dump gets no folder either, so it has to arrive at the same one by itself to find
        // the value.
        const ToolRun dump = quillet::testsupport::runStoreTool({"dump", "settings"}, environment);
        EXPECT_EQ(dump.exitCode, 0) << dump.err.toStdString();
        EXPECT_TRUE(dump.out.contains(R"("smartPaste":true)"));
    }
}

} // namespace
