// A clock found off keeps every change on this device, as the program's own registrations wire
// it: signed in against the test backend, with the time server 6.5 s ahead, nothing is pushed
// or pulled, whether the clock check answers before the settings load lands or after it; once
// the check finds the clock right again, what was held is sent and passes pull again.

#include "app/support/RunningApp.h"
#include "base/registry/ServiceTags.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "servers/backend/TestBackend.h"
#include "store/datasource/ClipboardItemDataSource.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "ui/browser/collections/ClipCollectionHolder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;
using namespace std::chrono_literals;

namespace {

const QString kGateEmail = QStringLiteral("ann@example.org");
const QString kGatePassword = QStringLiteral("pw-1");

class ClockGateTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        backend.addUser(kGateEmail, kGatePassword);
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        registerServices();
        ntp.setOffset(6500ms);
        config = locator.get<AppConfigHolder>();
        offline = locator.get<OfflinePersistanceHolder>();
        timeCheck = locator.get<DeviceTimeCheck>();
    }
    void TearDown() override {
        ntp.setOffset(0ms);
        ntp.setDelay(0ms);
        shutDown();
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY"}) qunsetenv(name);
    }

    // Signed in, the shell shown and the sign-in's own steps (settings, first pass) ended.
    void startSignedIn() {
        LogCapture log(QStringLiteral("quillet.app"));
        awaitTask(locator.get<BackendClient>()->signInWithPassword(kGateEmail, kGatePassword));
        startRoot();
        ASSERT_TRUE(waitUntil([&] { return log.joined().contains("Auth State Authenticated"); }, 20s))
            << log.joined().toStdString();
    }
    int pulls() const {
        int n = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            n += r.method == "GET" && (r.path == QLatin1String("/rest/v1/clipboard_items") ||
                                       r.path == QLatin1String("/rest/v1/clip_collections"));
        return n;
    }
    QStringList pushedTexts() const {
        QStringList texts;
        for (const QJsonValue &row : backend.rows(QStringLiteral("clipboard_items")))
            texts << row.toObject().value("text").toString();
        return texts;
    }
    // The backend's rows of `table` whose `member` is `value`.
    QList<QJsonObject> rowsWith(const QString &table, const QString &member, const QString &value) const {
        QList<QJsonObject> found;
        for (const QJsonValue &row : backend.rows(table))
            if (row.toObject().value(member).toString() == value) found << row.toObject();
        return found;
    }
    // The writes to the items' and the collections' tables.
    int writes() const {
        int n = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            n += r.method != "GET" && (r.path == QLatin1String("/rest/v1/clipboard_items") ||
                                       r.path == QLatin1String("/rest/v1/clip_collections"));
        return n;
    }
    // The item row with the server id `id`, empty when there is none.
    QJsonObject row(qint64 id) const {
        for (const QJsonValue &r : backend.rows(QStringLiteral("clipboard_items")))
            if (r.toObject().value("id").toInteger() == id) return r.toObject();
        return {};
    }
    void capture(const QString &text) { awaitTask(offline->saveItem(ClipboardItem::fromText(text))); }
    // A collection as the editor makes it: created now, so each has a creation time of its own.
    static ClipCollection newCollection(const QString &title) {
        static qint64 made = 0;
        ClipCollection c;
        c.title = title;
        c.emoji = QStringLiteral("📁");
        c.created = DateTime::now().addMicroseconds(1000 * ++made);
        c.modified = c.created;
        return c;
    }
    // The stored item whose text is `text`.
    Opt<ClipboardItem> stored(const QString &text) {
        const auto page = awaitTask(locator.get<ClipboardItemDataSource>(tags::local)->getItems({}));
        for (const ClipboardItem &item : page.items)
            if (item.text == text) return item;
        return std::nullopt;
    }

    // The clock is found right: what was captured meanwhile is sent, and so are new copies.
    void expectPushesAndPullsAgainOnceTheClockIsRight(const QString &held) {
        ntp.setOffset(0ms);
        ntp.setDelay(0ms);
        EXPECT_EQ(awaitTask(timeCheck->checkDeviceTime()), true);
        EXPECT_FALSE(config->config().clockUnSynced);
        capture(QStringLiteral("after the clock was right"));
        EXPECT_TRUE(waitUntil([&] {
            return pushedTexts().contains("after the clock was right") && pushedTexts().contains(held);
        })) << pushedTexts().join(", ").toStdString();
        EXPECT_EQ(pushedTexts().count(held), 1);
        EXPECT_FALSE(awaitTask(locator.get<SyncManagerHolder>()->syncNow({.force = true})));
        EXPECT_GT(pulls(), 0);
    }

    testbackend::TestBackend backend;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<DeviceTimeCheck> timeCheck;
};

} // namespace

TEST_F(ClockGateTest, ACheckBeforeTheSettingsLoadKeepsItsFlagAndNothingLeaves) {
    EXPECT_EQ(awaitTask(timeCheck->checkDeviceTime()), false);
    ASSERT_TRUE(config->config().clockUnSynced);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    EXPECT_FALSE(config->state().loaded().isLoading);
    EXPECT_TRUE(config->config().clockUnSynced);
    EXPECT_EQ(pulls(), 0);
    capture(QStringLiteral("while the clock was off"));
    const Opt<Failure> refused = awaitTask(locator.get<SyncManagerHolder>()->syncNow({.force = true}));
    EXPECT_TRUE(refused && refused->hasCode("sync-not-enabled"));
    EXPECT_EQ(pulls(), 0);
    EXPECT_FALSE(pushedTexts().contains("while the clock was off"));
    expectPushesAndPullsAgainOnceTheClockIsRight(QStringLiteral("while the clock was off"));
}

TEST_F(ClockGateTest, ACheckThatAnswersAfterTheLoadIsWaitedForAndNothingLeaves) {
    // The answer of the check the tab pages start comes long after the settings are read.
    ntp.setDelay(1500ms);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    EXPECT_TRUE(config->config().clockUnSynced);
    EXPECT_EQ(pulls(), 0);
    capture(QStringLiteral("while the clock was off"));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_FALSE(pushedTexts().contains("while the clock was off"));
    expectPushesAndPullsAgainOnceTheClockIsRight(QStringLiteral("while the clock was off"));
}

TEST_F(ClockGateTest, ACopyMadeWhileTheClockIsBeingCheckedWaitsForTheAnswer) {
    ntp.setOffset(0ms);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    ASSERT_FALSE(config->config().clockUnSynced);
    // A check under way (a reconnect's) that will find the clock off.
    ntp.setOffset(6500ms);
    ntp.setDelay(1500ms);
    backend.clearRequests();
    QCoro::Task<Opt<bool>> checking = timeCheck->checkDeviceTime();
    QCoro::Task<Opt<Failure>> passing = locator.get<SyncManagerHolder>()->syncNow({.force = true});
    capture(QStringLiteral("while the clock was being checked"));
    EXPECT_EQ(awaitTask(std::move(checking)), false);
    const Opt<Failure> refused = awaitTask(std::move(passing));
    EXPECT_TRUE(refused && refused->hasCode("sync-not-enabled"));
    EXPECT_EQ(pulls(), 0);
    EXPECT_FALSE(pushedTexts().contains("while the clock was being checked"));
    expectPushesAndPullsAgainOnceTheClockIsRight(QStringLiteral("while the clock was being checked"));
}

// With the clock flagged and no check running, no write reaches the backend: an item's row is
// neither created, updated nor deleted, and no collection is created, renamed or deleted. The
// changes are stored here; once a check finds the clock right, the backend gets them all.
TEST_F(ClockGateTest, EveryWriteIsHeldWhileTheClockIsFlagged) {
    ntp.setOffset(0ms);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    ASSERT_FALSE(config->config().clockUnSynced);
    auto collections = locator.get<ClipCollectionHolder>();
    awaitTask(collections->load());
    // Rows the backend has already: an item to edit, one to delete, a collection to rename and
    // one to delete.
    for (const char *text : {"to be edited", "to be deleted"}) capture(QString::fromUtf8(text));
    ASSERT_TRUE(waitUntil([&] {
        const Opt<ClipboardItem> edited = stored("to be edited");
        const Opt<ClipboardItem> deleted = stored("to be deleted");
        return edited && edited->serverId && deleted && deleted->serverId;
    }));
    for (const char *title : {"to be renamed", "to be dropped"}) {
        ClipCollection c = newCollection(QString::fromUtf8(title));
        ASSERT_FALSE(awaitTask(collections->saveCollection(c)));
    }
    ASSERT_EQ(rowsWith("clip_collections", "title", "to be renamed").size(), 1);
    const auto storedCollection = [&](const QString &title) -> Opt<ClipCollection> {
        for (const ClipCollection &c : collections->state().as<ClipCollectionState::Loaded>()->collections)
            if (c.title == title) return c;
        return std::nullopt;
    };
    ASSERT_TRUE(storedCollection("to be renamed") && storedCollection("to be renamed")->serverId);
    ASSERT_TRUE(storedCollection("to be dropped") && storedCollection("to be dropped")->serverId);
    const qint64 deletedRow = *stored("to be deleted")->serverId;
    const qint64 droppedRow = *storedCollection("to be dropped")->serverId;
    backend.clearRequests();

    // Flagged as a check does it, with no check under way.
    config->setClockUnSynced(true);
    capture(QStringLiteral("new while flagged"));
    ClipboardItem edited = *stored("to be edited");
    edited.title = QStringLiteral("edited while flagged");
    awaitTask(offline->saveItem(edited));
    awaitTask(locator.get<CloudPersistanceHolder>()->deleteItem(*stored("to be deleted")));
    const ClipCollection created = newCollection(QStringLiteral("new collection"));
    ASSERT_FALSE(awaitTask(collections->saveCollection(created)));
    ClipCollection renamed = *storedCollection("to be renamed");
    renamed.title = QStringLiteral("renamed while flagged");
    ASSERT_FALSE(awaitTask(collections->saveCollection(renamed)));
    ASSERT_FALSE(awaitTask(collections->deleteCollection(*storedCollection("to be dropped"))));

    // Stored here as made, and nothing went out.
    EXPECT_TRUE(waitUntil([&] { return !stored("to be deleted"); }));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_TRUE(stored("new while flagged"));
    EXPECT_EQ(stored("to be edited")->title, "edited while flagged");
    EXPECT_TRUE(storedCollection("new collection"));
    EXPECT_TRUE(storedCollection("renamed while flagged"));
    EXPECT_FALSE(storedCollection("to be dropped"));
    EXPECT_EQ(writes(), 0);

    ASSERT_EQ(awaitTask(timeCheck->checkDeviceTime()), true);
    EXPECT_TRUE(waitUntil([&] { return pushedTexts().contains("new while flagged"); }));
    EXPECT_TRUE(waitUntil([&] { return rowsWith("clipboard_items", "title", "edited while flagged").size() == 1; }));
    EXPECT_TRUE(waitUntil([&] {
        for (const QJsonValue &row : backend.rows("clipboard_items"))
            if (row.toObject().value("id").toInteger() == deletedRow)
                return !row.toObject().value("deletedAt").isNull();
        return false;
    }));
    EXPECT_TRUE(waitUntil([&] { return rowsWith("clip_collections", "title", "new collection").size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return rowsWith("clip_collections", "title", "renamed while flagged").size() == 1; }));
    EXPECT_TRUE(waitUntil([&] {
        for (const QJsonValue &row : backend.rows("clip_collections"))
            if (row.toObject().value("id").toInteger() == droppedRow)
                return !row.toObject().value("deletedAt").isNull();
        return false;
    }));
    EXPECT_TRUE(rowsWith("clip_collections", "title", "to be renamed").isEmpty());
    EXPECT_EQ(pushedTexts().count("new while flagged"), 1);
    EXPECT_EQ(rowsWith("clip_collections", "title", "new collection").size(), 1);
}

// A delete and a new collection made while a check runs wait for its answer: it finds the clock
// off, so neither reaches the backend until a check finds the clock right.
TEST_F(ClockGateTest, ADeleteAndACollectionMadeWhileTheClockIsBeingCheckedWaitForTheAnswer) {
    ntp.setOffset(0ms);
    ASSERT_NO_FATAL_FAILURE(startSignedIn());
    auto collections = locator.get<ClipCollectionHolder>();
    awaitTask(collections->load());
    capture(QStringLiteral("to be deleted"));
    ASSERT_TRUE(waitUntil([&] { return stored("to be deleted") && stored("to be deleted")->serverId; }));
    const ClipboardItem doomed = *stored("to be deleted");
    backend.clearRequests();

    ntp.setOffset(6500ms);
    ntp.setDelay(1500ms);
    QCoro::Task<Opt<bool>> checking = timeCheck->checkDeviceTime();
    QCoro::Task<void> deleting = locator.get<CloudPersistanceHolder>()->deleteItem(doomed);
    const ClipCollection created = newCollection(QStringLiteral("made while checking"));
    QCoro::Task<Opt<Failure>> saving = collections->saveCollection(created);
    EXPECT_EQ(awaitTask(std::move(checking)), false);
    awaitTask(std::move(deleting));
    EXPECT_FALSE(awaitTask(std::move(saving)));
    EXPECT_TRUE(waitUntil([&] { return !stored("to be deleted"); }));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(writes(), 0);
    EXPECT_TRUE(row(*doomed.serverId).value("deletedAt").isNull());

    ntp.setOffset(0ms);
    ntp.setDelay(0ms);
    ASSERT_EQ(awaitTask(timeCheck->checkDeviceTime()), true);
    EXPECT_TRUE(waitUntil([&] { return !row(*doomed.serverId).value("deletedAt").isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return rowsWith("clip_collections", "title", "made while checking").size() == 1; }));
}
