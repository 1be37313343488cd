/*
 * Checks the object that holds the current settings in memory, announces changes to listeners and
 * writes them through the settings repository. Most tests load first, call setters, then look at
 * the holder's record, the emitted states or the row. Calling open() again plays a restart: the
 * holder and the connection are replaced, the folder stays, so what is still there after the next
 * load came from the database.
 */
#include "store/settings/AppConfigHolder.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace quillet;

namespace {

// The desktop's answer to a log-on start request.
class RecordingLaunchAtStartup : public LaunchAtStartup {
public:
    // Concerns enable alone; disable succeeds either way.
    bool refuse = false;
    QStringList calls;
    QCoro::Task<void> enable() override {
        // Recorded before the refusal, so a refused request appears in the list too.
        calls << "enable";
        if (refuse) throw Error(QStringLiteral("autostart folder is read-only"));
        co_return;
    }
    QCoro::Task<void> disable() override {
        calls << "disable";
        co_return;
    }
};

class AppConfigHolderTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void open() {
        // The holder goes before the database it writes to, and the old connection is given up
        // before the same folder is opened again.
        holder.reset();
        db.reset();
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path()));
        holder = std::make_unique<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), launch);
        // Listening starts before any load, so the loading state is recorded as well. The emitted
        // list is not cleared here and keeps growing across restarts.
        listening = holder->listen([this](const AppConfigState &, const AppConfigState &s) { emitted << s; });
    }
    void run(QCoro::Task<void> t) { testsupport::awaitTask(std::move(t)); }
    // Refers to the record inside the current holder, so a test that needs the values after open()
    // has to copy them first.
    const AppConfig &config() { return holder->config(); }

    QTemporaryDir dir;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<RecordingLaunchAtStartup> launch = std::make_shared<RecordingLaunchAtStartup>();
    std::unique_ptr<AppConfigHolder> holder;
    QList<AppConfigState> emitted;
    // Declared last and so destroyed first, before the emitted list that its callback appends to.
    Subscription listening;
};

} // namespace

TEST_F(AppConfigHolderTest, FirstLoadShowsDefaultsAndCreatesTheRow) {
    // A new holder counts as loading until its first load has finished.
    EXPECT_TRUE(holder->state().loaded().isLoading);
    run(holder->loadConfig());
    EXPECT_FALSE(holder->state().loaded().isLoading);
    EXPECT_EQ(config(), AppConfig());
    EXPECT_EQ(config().id, 1);
    EXPECT_EQ(db->appConfigs().count(), 1);
    // The loading state and then the loaded record.
    ASSERT_EQ(emitted.size(), 2);
    EXPECT_TRUE(emitted[0].loaded().isLoading);
}

TEST_F(AppConfigHolderTest, ChangesAreEmittedAtOnceAndSurviveARestart) {
    run(holder->loadConfig());
    run(holder->setThemeMode(ThemeMode::dark));
    run(holder->setThemeColor(0xFF112233));
    run(holder->setThemeVariant(SchemeVariant::fruitSalad));
    run(holder->setLocale("de"));
    run(holder->setEnableSync(false));
    run(holder->setEnableFileSync(false));
    run(holder->setAutoSyncInterval(300));
    run(holder->setDontCopyOver(5));
    run(holder->setDontUploadOver(6));
    run(holder->setSmartPaste(true));
    run(holder->setToggleHotkey(QStringLiteral(R"({"key":"keyV"})")));
    run(holder->setAutoEncrypt(true));
    run(holder->setEnableDragNDrop(true));
    run(holder->setVaultKey(QStringLiteral("serialized-secret")));
    const DateTime until = DateTime::now().addSeconds(3600);
    run(holder->setPausedTill(until));
    // These two setters return no task to wait for: their values live in memory and are not
    // written to the row.
    holder->setLastFocusedWindow(0x4200007);
    holder->setClockUnSynced(true);
    // A copy, because open() destroys the holder this record belongs to.
    const AppConfig before = config();
    EXPECT_EQ(before.lastFocusedWindowId, 0x4200007);

    open();
    run(holder->loadConfig());
    // The two run-time fields are expected to be back at their defaults after the restart; the
    // others must match what was set.
    AppConfig expected = before.copyWith({.lastFocusedWindowId = std::nullopt, .clockUnSynced = false});
    EXPECT_EQ(config(), expected);
    EXPECT_EQ(config().themeColor, 0xFF112233);
    EXPECT_EQ(db->appConfigs().count(), 1);

    // What logout does, followed by a new sign-in.
    run(holder->setVaultKey(std::nullopt));
    run(holder->setAutoSyncInterval(60));
    open();
    run(holder->loadConfig());
    // enc2 is the field setVaultKey fills, and its cleared state has to survive the restart too.
    EXPECT_FALSE(config().enc2);
    EXPECT_EQ(config().autoSyncInterval, 60);
}

// The clock flag is what the device-time check found, not a stored setting: a load, the first
// or a later one, keeps the flag as it is when the row arrives, set or cleared.
TEST_F(AppConfigHolderTest, ALoadKeepsTheClockFlag) {
    struct Case {
        const char *name;
        bool firstLoad;
        bool flagged;
    };
    const Case cases[] = {
        {"flagged before the first load", true, true},
        {"flagged before a reload", false, true},
        {"cleared before a reload", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new holder, but the folder is shared, so the row written by an earlier
        // case is still there.
        open();
        if (!c.firstLoad) {
            run(holder->loadConfig());
            run(holder->setThemeMode(ThemeMode::dark));
            // The opposite value first, so that the call after it really changes the flag between
            // the two loads.
            holder->setClockUnSynced(!c.flagged);
        }
        holder->setClockUnSynced(c.flagged);
        run(holder->loadConfig());
        EXPECT_FALSE(holder->state().loaded().isLoading);
        EXPECT_EQ(config().clockUnSynced, c.flagged);
        // A set clock flag switches syncing off, although the stored sync setting is still on.
        EXPECT_EQ(holder->isSyncEnabled(), !c.flagged);
        if (!c.firstLoad) {
            EXPECT_EQ(config().themeMode, ThemeMode::dark) << "the rest comes from the row";
        }
    }
}

TEST_F(AppConfigHolderTest, Predicates) {
    run(holder->loadConfig());
    // The default limit is 10485760 bytes, 10 times 1024 times 1024, and a file of exactly that
    // size is still within it.
    EXPECT_TRUE(holder->isWithinUploadLimit(10485760));
    EXPECT_FALSE(holder->isWithinUploadLimit(10485761));
    EXPECT_TRUE(holder->isSyncEnabled());
    holder->setClockUnSynced(true);
    EXPECT_FALSE(holder->isSyncEnabled());
    // File sync follows the sync settings and not the clock flag: it stays on here and goes off
    // once sync itself is switched off.
    EXPECT_TRUE(holder->isFileSyncEnabled());
    run(holder->setEnableSync(false));
    EXPECT_FALSE(holder->isFileSyncEnabled());

    EXPECT_FALSE(holder->isCopyingPaused());
    run(holder->setPausedTill(DateTime::now().addSeconds(60)));
    EXPECT_TRUE(holder->isCopyingPaused());
    run(holder->setPausedTill(DateTime::now()));
    EXPECT_FALSE(holder->isCopyingPaused()); // the current instant is not "later than now"
    run(holder->setPausedTill(std::nullopt));
    EXPECT_FALSE(holder->isCopyingPaused());
}

TEST_F(AppConfigHolderTest, AFailedLoadKeepsTheRecordAndItsFailureUntilAPauseChange) {
    run(holder->loadConfig());
    run(holder->setLocale("fr"));
    // The encoded row is kept so that the same bytes can be put back after the damage.
    const QByteArray good = *db->appConfigs().getBuffer(1);
    db->sql().exec("UPDATE \"AppConfig\" SET obj = x'0100' WHERE id = 1");

    run(holder->loadConfig());
    ASSERT_TRUE(holder->state().loaded().failure);
    // A copy, to compare with the state after the next load.
    const Failure failure = *holder->state().loaded().failure;
    // A failed load does not fall back to the defaults; the record from before stays in use.
    EXPECT_EQ(config().locale, "fr");
    EXPECT_FALSE(holder->state().loaded().isLoading);

    // The row is readable again: the load succeeds and the earlier failure stays.
    db->write([&] {
        // Written past the holder, so that its own setters do not touch the failure before the
        // reload.
        SqlStatement st = db->sql().prepare("UPDATE \"AppConfig\" SET obj = ? WHERE id = 1");
        st.bind(1, good);
        st.step();
    });
    run(holder->loadConfig());
    // A load that succeeds does not clear the failure, so a listener can still show it.
    EXPECT_EQ(holder->state().loaded().failure, failure);
    EXPECT_EQ(config().locale, "fr");
    EXPECT_FALSE(holder->state().loaded().isLoading);

    // Clears the failure even though no pause was set before and none is set now.
    run(holder->setPausedTill(std::nullopt));
    EXPECT_FALSE(holder->state().loaded().failure);
}

TEST_F(AppConfigHolderTest, LaunchAtStartupStoresWhatTheDesktopDid) {
    run(holder->loadConfig());
    run(holder->setLaunchAtStartup(true));
    EXPECT_TRUE(config().launchAtStartup);
    // From here on the desktop refuses to enable but still allows disabling.
    launch->refuse = true;
    run(holder->setLaunchAtStartup(false));
    // The refusal does not reach the caller as an exception. The setting keeps what is true on the
    // desktop: off, from the disable just before.
    run(holder->setLaunchAtStartup(true));
    EXPECT_FALSE(config().launchAtStartup);
    // The last request was made and refused, not skipped.
    EXPECT_EQ(launch->calls, QStringList({"enable", "disable", "enable"}));
    open();
    run(holder->loadConfig());
    EXPECT_FALSE(config().launchAtStartup);
}

TEST_F(AppConfigHolderTest, TwoQuickChangesKeepEachOther) {
    run(holder->loadConfig());
    // Both changes are started before either is waited for. If the second were built on the record
    // from before the first, its write would put smartPaste back to false.
    auto first = holder->setSmartPaste(true);
    auto second = holder->setEnableDragNDrop(true);
    run(std::move(first));
    run(std::move(second));
    // The check is made on the row, since the record in memory could be right while a later write
    // had undone the first change.
    open();
    run(holder->loadConfig());
    EXPECT_TRUE(config().smartPaste);
    EXPECT_TRUE(config().enableDragNDrop);
}

TEST_F(AppConfigHolderTest, AFailedWriteShowsTheStoredRecordAgainWithItsFailure) {
    run(holder->loadConfig());
    run(holder->setLocale("fr"));
    holder->setLastFocusedWindow(42);
    // Both kinds of statement are blocked, so the write fails whether the row is inserted anew or
    // updated. Reading still works, which the return to the stored record depends on.
    for (const char *op : {"INSERT", "UPDATE"})
        db->sql().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"AppConfig\" BEGIN "
                                      "SELECT RAISE(ABORT, 'the disk is full'); END")
                           .arg(QLatin1String(op)));
    // Drops the states from the setup, so the count below covers the failed change alone.
    emitted.clear();

    run(holder->setDontCopyOver(52428800));
    ASSERT_EQ(emitted.size(), 2) << "the change, then the stored record again";
    EXPECT_EQ(emitted[0].config().dontCopyOver, 52428800);
    // Back at the default of 10485760, the value last written, since the new limit never reached
    // the row.
    EXPECT_EQ(config().dontCopyOver, 10485760);
    EXPECT_EQ(config().locale, "fr") << "earlier written changes stay";
    // The window id is not in the row, so going back to the stored record must carry it over from
    // memory.
    EXPECT_EQ(config().lastFocusedWindowId, 42) << "the run-time fields stay";
    ASSERT_TRUE(holder->state().loaded().failure);
    EXPECT_FALSE(holder->state().loaded().failure->message().isEmpty());

    open();
    run(holder->loadConfig());
    EXPECT_EQ(config().dontCopyOver, 10485760);
}

TEST_F(AppConfigHolderTest, TheLogoutResetDropsTheVaultKeyAndKeepsItDroppedWhenTheWriteFails) {
    run(holder->loadConfig());
    run(holder->setVaultKey(QStringLiteral("vault secret")));
    run(holder->setAutoSyncInterval(10));
    run(holder->setLocale("de"));
    emitted.clear();

    run(holder->resetConfigOnLogout());
    // The key and the interval change in one step, so no listener sees one reset without the
    // other.
    ASSERT_EQ(emitted.size(), 1) << "one change";
    EXPECT_EQ(config().enc2, std::nullopt);
    EXPECT_EQ(config().autoSyncInterval, 60);
    EXPECT_EQ(config().locale, "de") << "only the account's fields";
    open();
    run(holder->loadConfig());
    EXPECT_EQ(config().enc2, std::nullopt) << "written";
    EXPECT_EQ(config().autoSyncInterval, 60);

    run(holder->setVaultKey(QStringLiteral("vault secret")));
    // An update is enough to block here, because the settings row exists already.
    db->sql().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"AppConfig\" BEGIN "
                                  "SELECT RAISE(ABORT, 'the disk is full'); END"));
    // The failure reaches the caller, unlike the failed setDontCopyOver above, which ends without
    // an exception and leaves its failure in the state.
    EXPECT_THROW(run(holder->resetConfigOnLogout()), Failure);
    EXPECT_EQ(config().enc2, std::nullopt) << "the vault key does not come back into memory";
    // The interval is not taken back either: after a failed reset the memory keeps the reset
    // values instead of returning to the stored record.
    EXPECT_EQ(config().autoSyncInterval, 60);
}
