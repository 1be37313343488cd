/*
 * Drives the remote data sources for clipboard items and collections, the sync reads and the
 * repositories above them against a test backend. The fixture signs a user in through a
 * BackendClient; a test then calls a source or repository and compares what came back with the
 * requests the backend logged and the rows it holds. Faults injected into the backend stand for
 * lost answers, refusals and malformed bodies, and the retry waits go into a shared list instead
 * of taking time. Log, rows, faults and waits add up within a test, so a test clears them, or
 * notes a count beforehand, where it needs a fresh start.
 */
#include "cloud/backend/BackendClient.h"
#include "cloud/backend/BackendError.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/tables/ClipCollectionRemoteDataSource.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "servers/backend/TestBackend.h"
#include "store/repository/CloudClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/InstantRetry.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace {

// The top-level member names of a compact JSON object, in the order they were written.
QStringList memberOrder(const QByteArray &json) {
    // The raw bytes are scanned because QJsonObject keeps its keys sorted: parsing the body would
    // lose the very order the tests check.
    QStringList names;
    int depth = 0;
    bool inString = false;
    QByteArray current;
    // True from the opening brace or a top-level comma until the next string ends, which tells
    // names from string values. In {"a":"b","c":1} the string a is recorded and clears the flag, b
    // is passed over, the comma sets the flag again and c is recorded.
    bool expectKey = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // The byte after a backslash is taken as it is, so that an escaped quote does not
                // end the string and throw off the depth count.
                current += json[++i];
                continue;
            }
            if (c == '"') {
                inString = false;
                if (depth == 1 && expectKey) names << QString::fromUtf8(current);
                expectKey = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
            // Opening a nested object or array leaves the flag false, so {"a":{"b":1},"c":2}
            // yields a and c but not b.
            expectKey = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return names;
}

// Compared for exact equality with the bodies of inserts and updates, so a field added, dropped or
// moved in the upload must be changed here too. The local id is not in the list, which means the
// comparison also fails if it is ever sent.
const QStringList kItemRowOrder = {
    "created",   "modified",    "deviceId",  "type",         "userId",   "title",        "description",   "deletedAt",
    "encrypted", "text",        "url",       "textCategory", "fileName", "fileMimeType", "fileExtension", "driveFileId",
    "fileSize",  "imgBlurHash", "sourceUrl", "sourceApp",    "os",       "collectionId", "copiedCount",   "lastCopied"};

// Texts travel as they are: no vault is set up on this device.
class NoVault : public ItemEncryption {
public:
    // Both overrides take the item by value, so the coroutine frame owns it and no caller's object
    // has to outlive the task.
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

class RemoteSourcesTest : public ::testing::Test {
protected:
    // The order matters: the backend must be running before its URL is read, the user must exist
    // before the sign-in, and the sources are built on the client. If the start fails, the fatal
    // assertion ends the set-up and GoogleTest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        userId = backend.addUser("ann@example.org", "pw");
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "ua",
                                                 dir.filePath("s.json"));
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        // Both sources get the same list, so a test reads the waits of either one from the
        // fixture's waits.
        items = std::make_shared<ClipboardItemRemoteDataSource>(*client, instantRetry(waits));
        collections = std::make_shared<ClipCollectionRemoteDataSource>(*client, instantRetry(waits));
        // Drops the sign-in from the log, so that request counts in the tests begin at zero.
        backend.clearRequests();
    }
    ClipboardItem item(const QString &text) {
        // The device id is part of what a create matches on when it looks for an earlier row, so
        // tests that expect a takeover rely on this fixed value.
        ClipboardItem i = ClipboardItem::fromText(text, std::nullopt, userId);
        i.deviceId = QStringLiteral("this-device");
        i.id = 42; // the local database id travels through untouched
        return i;
    }
    int requestCount() { return int(backend.requests().size()); }
    // Needs at least one logged request, since QList::last() must not be called on an empty list.
    // After an operation that sends several requests it shows the final one, such as the write
    // that follows a look-up.
    QString lastQuery() { return backend.requests().last().query; }
    // Answers an empty object if no row has the id. Reading a member of that gives an undefined
    // value, which toString() turns into an empty string.
    QJsonObject rowWithId(const QString &table, qint64 id) {
        for (const QJsonValue &r : backend.rows(table))
            if (r.toObject().value("id").toInteger() == id) return r.toObject();
        return {};
    }
    // Puts n rows straight into the table without going through the sources. The modified time is
    // set on the JSON after the conversion, so it is exactly the given string; as the rows share
    // it, sorting by modified says nothing about their order among themselves.
    void seedItems(int n, const QString &deviceId, const QString &modified) {
        for (int i = 0; i < n; ++i) {
            ClipboardItem it = ClipboardItem::fromText(QStringLiteral("seed %1").arg(i), std::nullopt, userId);
            it.deviceId = deviceId;
            QJsonObject row = it.toJson().toQJsonObject();
            row["modified"] = modified;
            backend.insertRow("clipboard_items", row);
        }
    }

    ClipCollection collection(const QString &title) {
        ClipCollection c;
        // One clock reading serves both times, so a new collection has equal creation and
        // modification times. Its local id is 7, against 42 for items, which lets the tests tell
        // that each comes back unchanged.
        c.created = c.modified = DateTime::now();
        c.title = title;
        c.emoji = QStringLiteral("x");
        c.userId = userId;
        c.deviceId = QStringLiteral("this-device");
        c.id = 7;
        return c;
    }
    // Counts over the whole log since it was last cleared, whatever path the request went to.
    int requestsOf(const QByteArray &method) {
        int n = 0;
        for (const testbackend::LoggedRequest &r : backend.requests()) n += r.method == method ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order: the sources go before the client they were built on,
    // and the client before the backend it talks to. Keep that order when adding members.
    TestBackend backend;
    QTemporaryDir dir;
    QString userId;
    std::unique_ptr<BackendClient> client;
    Waits waits = std::make_shared<QList<std::chrono::milliseconds>>();
    std::shared_ptr<ClipboardItemRemoteDataSource> items;
    std::shared_ptr<ClipCollectionRemoteDataSource> collections;
};

} // namespace

// Follows one row through its life: the server id from the insert steers the update and the soft
// delete, while items without one take a different path in each.
TEST_F(RemoteSourcesTest, ItemRowsAreCreatedUpdatedAndSoftDeleted) {
    const ClipboardItem created = awaitTask(items->createRemoteItem(item("hello")));
    ASSERT_TRUE(created.serverId);
    EXPECT_TRUE(created.lastSynced);
    EXPECT_EQ(created.id, 42);
    // This header asks for the stored row in the answer, which is where the new server id comes
    // from. The last request is the insert, because the look-up comes before it.
    EXPECT_EQ(backend.requests().last().header("prefer"), "return=representation");
    // The row's members travel in the table's order, not sorted.
    EXPECT_EQ(memberOrder(backend.requests().last().body), kItemRowOrder);
    EXPECT_EQ(rowWithId("clipboard_items", *created.serverId).value("text").toString(), "hello");

    // The copy carries the server id, so the update below becomes a PATCH on that one row rather
    // than an insert.
    ClipboardItem edited = created;
    edited.text = QStringLiteral("edited");
    awaitTask(items->updateRemoteItem(edited));
    EXPECT_EQ(lastQuery(), QStringLiteral("id=eq.%1").arg(*created.serverId));
    EXPECT_EQ(backend.requests().last().method, "PATCH");
    EXPECT_EQ(memberOrder(backend.requests().last().body), kItemRowOrder);
    EXPECT_EQ(rowWithId("clipboard_items", *created.serverId).value("text").toString(), "edited");

    // Without a row, an update inserts one.
    const ClipboardItem inserted = awaitTask(items->updateRemoteItem(item("new")));
    EXPECT_TRUE(inserted.serverId);

    // The row stays in the table: it gets a deletion time and loses its text, so the content is
    // gone while other devices can still learn of the deletion.
    EXPECT_TRUE(awaitTask(items->softDeleteRemoteItem(edited)));
    const QJsonObject deleted = rowWithId("clipboard_items", *created.serverId);
    EXPECT_FALSE(deleted.value("deletedAt").isNull());
    EXPECT_EQ(deleted.value("text").toString(), "");
    // An item that never had a row counts as deleted already: the answer is true and no request
    // goes out.
    const int before = requestCount();
    EXPECT_TRUE(awaitTask(items->softDeleteRemoteItem(item("never uploaded"))));
    EXPECT_EQ(requestCount(), before);
}

TEST_F(RemoteSourcesTest, AnInsertWithoutARowBackFails) {
    // The status reports success but the list of stored rows is empty, so the failure has to come
    // from the missing row and not from the status. The fault matches POST alone, and the look-up
    // before it is answered normally.
    backend.injectFault(BackendFault::respond("POST", "/rest/v1/clipboard_items", 201, "[]"));
    try {
        awaitTask(items->createRemoteItem(item("x")));
        ADD_FAILURE() << "no row came back";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "No element");
    }
}

// A create first looks for the row this device made for the item before (same creation time
// and device, not deleted): such a row is written over instead of a second one being made.
TEST_F(RemoteSourcesTest, ACreateTakesOverTheRowThisDeviceMadeForTheItem) {
    // Describes a row put in the table before the create, and whether the create is expected to
    // write over it.
    struct Case {
        const char *name;
        QString deviceId;    // of the row already there
        qint64 createdShift; // microseconds between the row's creation time and the item's
        bool deleted;
        bool takenOver;
    };
    // The first case meets all three conditions; each of the others breaks exactly one of them, so
    // a failing case points to the condition that is no longer checked.
    const QList<Case> cases = {
        {"this device's row", "this-device", 0, false, true},
        {"another device's row", "other-device", 0, false, false},
        {"a deleted row", "this-device", 0, true, false},
        {"a row made a microsecond earlier", "this-device", -1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ClipboardItem mine = item("cut off");
        ClipboardItem earlier = mine;
        // A shift of -1 makes the row one microsecond older than the item, enough to rule out a
        // match: the times must be equal to the microsecond.
        earlier.created = mine.created.addMicroseconds(c.createdShift);
        earlier.deviceId = c.deviceId;
        earlier.text = QStringLiteral("as first sent");
        if (c.deleted) earlier.deletedAt = DateTime::now();
        const qint64 existing = backend.insertRow("clipboard_items", earlier.toJson().toQJsonObject());
        // Rows of earlier cases stay in the table, so the checks compare with this count instead
        // of a fixed number.
        const qsizetype rowsBefore = backend.rows("clipboard_items").size();
        backend.clearRequests();

        const ClipboardItem created = awaitTask(items->createRemoteItem(mine));
        ASSERT_TRUE(created.serverId);
        EXPECT_TRUE(created.lastSynced);
        EXPECT_EQ(created.id, 42);
        const QList<testbackend::LoggedRequest> sent = backend.requests();
        // One look-up and one write, nothing more: the look-up decides whether the write is a
        // PATCH of the found row or a POST of a new one.
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].method, "GET");
        if (c.takenOver) {
            EXPECT_EQ(*created.serverId, existing);
            EXPECT_EQ(sent[1].method, "PATCH");
            EXPECT_EQ(sent[1].query, QStringLiteral("id=eq.%1").arg(existing));
            EXPECT_EQ(backend.rows("clipboard_items").size(), rowsBefore);
            EXPECT_EQ(rowWithId("clipboard_items", existing).value("text").toString(), "cut off");
        } else {
            EXPECT_NE(*created.serverId, existing);
            EXPECT_EQ(sent[1].method, "POST");
            EXPECT_EQ(backend.rows("clipboard_items").size(), rowsBefore + 1);
            // When the row is not taken over it must keep its old text, which shows that the
            // create left it alone.
            EXPECT_EQ(rowWithId("clipboard_items", existing).value("text").toString(), "as first sent");
        }
    }
}

// The backend carries out a create and the connection ends before any byte of its answer,
// once or on the next requests too: the insert is not sent again, the next attempt (after a
// wait that doubles) finds the row this device made, and one row holds the item or collection.
TEST_F(RemoteSourcesTest, ACreateWhoseAnswerIsLostIsStoredOnce) {
    struct Case {
        const char *name;
        QString table;
        BackendFault fault;
        // Injected next to the first fault, so a case can lose the insert's answer and then those
        // of the look-ups that follow.
        Opt<BackendFault> alsoLookUps = std::nullopt; // the look-ups after the first lose their answers
    };
    const QString itemsPath = QStringLiteral("/rest/v1/clipboard_items");
    const QString collectionsPath = QStringLiteral("/rest/v1/clip_collections");
    // In the cases with three lost answers, afterRequests(1) lets the first look-up through and
    // forTimes(2) breaks the next two. The create then runs: look-up answered, insert lost, wait 2
    // s, look-up lost, wait 4 s, look-up lost, wait 8 s, look-up finds the row.
    const QList<Case> cases = {
        {"an item, its insert's answer lost", "clipboard_items",
         BackendFault::storeThenHangUp("POST", itemsPath).forTimes(1)},
        {"an item, three answers lost", "clipboard_items", BackendFault::storeThenHangUp("POST", itemsPath).forTimes(1),
         BackendFault::storeThenHangUp("GET", itemsPath).afterRequests(1).forTimes(2)},
        {"an item, its insert's answer cut off", "clipboard_items",
         BackendFault::storeThenDrop("POST", itemsPath).forTimes(1)},
        {"a collection, its insert's answer lost", "clip_collections",
         BackendFault::storeThenHangUp("POST", collectionsPath).forTimes(1)},
        {"a collection, three answers lost", "clip_collections",
         BackendFault::storeThenHangUp("POST", collectionsPath).forTimes(1),
         BackendFault::storeThenHangUp("GET", collectionsPath).afterRequests(1).forTimes(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // The waits are checked by position below, so those of the previous case must not remain
        // in the list.
        waits->clear();
        const qsizetype rowsBefore = backend.rows(c.table).size();
        backend.injectFault(c.fault);
        if (c.alsoLookUps) backend.injectFault(*c.alsoLookUps);
        Opt<qint64> serverId;
        if (c.table == kItemsTable) {
            // The case's name doubles as the text or title, which ties the stored row to its case
            // in the check further down.
            const ClipboardItem created = awaitTask(items->createRemoteItem(item(c.name)));
            serverId = created.serverId;
            EXPECT_EQ(created.id, 42);
        } else {
            const ClipCollection created = awaitTask(collections->createRemoteCollection(collection(c.name)));
            serverId = created.serverId;
            EXPECT_EQ(created.id, 7);
        }
        // Faults without a limit, or not used up, would otherwise reach into the next case.
        backend.clearFaults();
        ASSERT_TRUE(serverId);
        ASSERT_EQ(backend.rows(c.table).size(), rowsBefore + 1);
        // The central check: a second POST could store the item twice, because the first one was
        // carried out although its answer never came.
        EXPECT_EQ(requestsOf("POST"), 1);
        const QJsonObject row = rowWithId(c.table, *serverId);
        EXPECT_EQ(row.value(c.table == kItemsTable ? "text" : "title").toString(), c.name);
        EXPECT_TRUE(row.value("deletedAt").isNull());
        // Without this the loop below would pass on an empty list, hiding a create that never
        // waited.
        ASSERT_FALSE(waits->isEmpty());
        // The expected wait doubles with the index: 2000 ms times 1, 2 and 4 gives 2000, 4000 and
        // 8000.
        for (qsizetype i = 0; i < waits->size(); ++i)
            EXPECT_EQ(waits->at(i), std::chrono::milliseconds(2000) * (1 << i));
    }
}

// A connection that fails on every request: the create is tried four times in all, with waits of
// 2, 4 and 8 seconds, and fails as a lost connection; the one row it stored is found and taken
// over by the next create of the item.
TEST_F(RemoteSourcesTest, ACreateLostOnEveryAttemptGivesUpAndIsTakenOverLater) {
    // The first look-up is answered; the insert and every later look-up lose their answers.
    backend.injectFault(BackendFault::storeThenHangUp("POST", "/rest/v1/clipboard_items"));
    // No forTimes here, so the fault lasts until it is cleared and no later attempt can succeed.
    backend.injectFault(BackendFault::storeThenHangUp("GET", "/rest/v1/clipboard_items").afterRequests(1));
    // The repository turns the exception of the source into a failed Result, so the test can read
    // the code that callers see.
    CloudClipboardRepository repo(items, std::make_shared<NoVault>());
    const ClipboardItem mine = item("never answered");
    const Result<ClipboardItem> lost = awaitTask(repo.create(mine));
    ASSERT_TRUE(lost.isFailure());
    EXPECT_EQ(lost.failure().code(), "no_internet");
    using std::chrono::milliseconds;
    // Three waits separate four attempts. The insert belongs to the first; the other three end at
    // their look-up, which is why the POST count stays at one.
    EXPECT_EQ(*waits, (QList<milliseconds>{milliseconds(2000), milliseconds(4000), milliseconds(8000)}));
    EXPECT_EQ(requestsOf("POST"), 1);
    // The create was reported as failed, yet its row exists. Its id is kept to prove that the next
    // create uses this row.
    ASSERT_EQ(backend.rows("clipboard_items").size(), 1);
    const qint64 stored = backend.rows("clipboard_items").first().toObject().value("id").toInteger();

    backend.clearFaults();
    // The same object is passed again on purpose: its creation time and device are what the
    // look-up matches.
    const Result<ClipboardItem> again = awaitTask(repo.create(mine));
    ASSERT_TRUE(again.isValue()) << again.failure().message().toStdString();
    EXPECT_EQ(again.value().serverId, stored);
    EXPECT_EQ(backend.rows("clipboard_items").size(), 1);
    // The log was not cleared in between, so a count of one covers both creates and shows that the
    // second sent no insert.
    EXPECT_EQ(requestsOf("POST"), 1);
}

// A create whose account signs out while it waits to try again sends nothing more: it fails
// with the lost answer, and the table sees only the first attempt's look-up and insert.
TEST_F(RemoteSourcesTest, ACreateWaitingToTryAgainSendsNothingOnceSignedOut) {
    CreateRetry retry = instantRetry();
    // Signing out takes the place of the wait, so the account is gone exactly between the first
    // attempt and the second.
    retry.wait = [this](std::chrono::milliseconds) -> QCoro::Task<void> { co_await client->signOut(); };
    // Separate sources are needed because the fixture's own were built with a retry that does not
    // sign out.
    ClipboardItemRemoteDataSource itemSource(*client, retry);
    ClipCollectionRemoteDataSource collectionSource(*client, retry);
    for (const QString &table : {kItemsTable, kCollectionsTable}) {
        SCOPED_TRACE(table.toStdString());
        // Each round ends signed out, so the next one has to sign in again. The log is cleared
        // afterwards to leave that request out.
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        backend.clearRequests();
        const QString path = "/rest/v1/" + table;
        backend.injectFault(BackendFault::storeThenHangUp("POST", path));
        if (table == kItemsTable)
            EXPECT_THROW(awaitTask(itemSource.createRemoteItem(item("signed out meanwhile"))), AnswerLostError);
        else
            EXPECT_THROW(awaitTask(collectionSource.createRemoteCollection(collection("signed out meanwhile"))),
                         AnswerLostError);
        backend.clearFaults();
        // Only requests to the table's path are collected, so that anything sent for signing out
        // does not disturb the comparison.
        QList<QByteArray> sent;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.path == path) sent << r.method;
        EXPECT_EQ(sent, (QList<QByteArray>{"GET", "POST"}));
    }
}

// Rows doubled before (each a copy of the same create) heal at the next create: the oldest is
// kept and written, the others are soft-deleted; a row of another device stays as it is.
TEST_F(RemoteSourcesTest, RowsThisDeviceMadeTwiceForOneCreateHeal) {
    for (const QString &table : {kItemsTable, kCollectionsTable}) {
        SCOPED_TRACE(table.toStdString());
        const ClipboardItem mine = item("doubled");
        const ClipCollection ours = collection("doubled");
        QJsonObject earlier = table == kItemsTable ? mine.toJson().toQJsonObject() : ours.toJson().toQJsonObject();
        // The stored text differs from the one being created, so a row that was written over can
        // be told from one that was left alone.
        earlier[table == kItemsTable ? "text" : "title"] = "as first sent";
        // The three rows are identical apart from their ids. The first one inserted counts as the
        // oldest and is expected to survive.
        const qint64 first = backend.insertRow(table, earlier);
        const qint64 second = backend.insertRow(table, earlier);
        const qint64 third = backend.insertRow(table, earlier);
        QJsonObject foreign = earlier;
        // Differs from the doubled rows in the device alone, so nothing else can explain why it is
        // spared.
        foreign["deviceId"] = "other-device";
        const qint64 theirs = backend.insertRow(table, foreign);

        Opt<qint64> serverId;
        if (table == kItemsTable)
            serverId = awaitTask(items->createRemoteItem(mine)).serverId;
        else
            serverId = awaitTask(collections->createRemoteCollection(ours)).serverId;
        EXPECT_EQ(serverId, first);
        const char *key = table == kItemsTable ? "text" : "title";
        EXPECT_EQ(rowWithId(table, first).value(key).toString(), "doubled");
        EXPECT_TRUE(rowWithId(table, first).value("deletedAt").isNull());
        // The twins are marked as deleted rather than removed, so their rows can still be looked
        // up here.
        for (const qint64 twin : {second, third}) EXPECT_FALSE(rowWithId(table, twin).value("deletedAt").isNull());
        EXPECT_TRUE(rowWithId(table, theirs).value("deletedAt").isNull());
        EXPECT_EQ(rowWithId(table, theirs).value(key).toString(), "as first sent");
    }
}

TEST_F(RemoteSourcesTest, PagesOfTheWholeTable) {
    // One row more than the page size of 50: offset 0 gives 50 rows with more to come, offset 50
    // gives the last row and ends the paging.
    seedItems(51, "d", "2024-03-01T10:00:00.000Z");
    const auto first = awaitTask(items->fetchRemoteItemsPage(0));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId + "&order=modified.desc.nullslast&offset=0&limit=50");
    EXPECT_EQ(first.items.size(), 50);
    EXPECT_TRUE(first.hasMore);
    const auto second = awaitTask(items->fetchRemoteItemsPage(50));
    EXPECT_EQ(second.items.size(), 1);
    EXPECT_FALSE(second.hasMore);

    // Hides the fixture's member of the same name within this test and uses the default retry; the
    // page reads below create nothing.
    ClipCollectionRemoteDataSource collections(*client);
    // The limit comes first and the offset second, as the query shows: 20 and 40 become
    // offset=40&limit=20.
    awaitTask(collections.fetchRemoteCollectionsPage(20, 40));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId + "&order=modified.desc.nullslast&offset=40&limit=20");

    // Without an owner to filter on, nothing is asked for.
    awaitTask(client->signOut());
    const int before = requestCount();
    EXPECT_TRUE(awaitTask(items->fetchRemoteItemsPage(0)).items.isEmpty());
    EXPECT_TRUE(awaitTask(collections.fetchRemoteCollectionsPage(20, 0)).items.isEmpty());
    EXPECT_EQ(requestCount(), before);
}

// Checks the exact query strings, because the filters decide which rows a sync pass sees: a wrong
// one would skip changes or bring back the device's own.
TEST_F(RemoteSourcesTest, SyncReadsFilterAndPage) {
    SyncRemoteDataSource sync(*client);
    const DateTime since = *DateTime::parseIso8601("2024-03-01T10:00:05.000Z");
    // One row more than the page of 1000, dated after the last pass and from another device, so
    // the filters let it through.
    seedItems(1001, "other-device", "2024-03-02T10:00:00.000Z");

    const auto first = awaitTask(
        sync.fetchChangedItemsPage({.deviceId = "this device&x", .since = since, .offset = 0, .userId = userId}));
    // A last pass at 10:00:05 is asked for from 10:00:00, so the window overlaps the previous one
    // and rows changed just before that pass are read again. The device name is percent-encoded;
    // its raw & would otherwise end the parameter and start a new one.
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId +
                               "&deletedAt=is.null&modified=gt.2024-03-01T10%3A00%3A00.000Z"
                               "&deviceId=neq.this%20device%26x&order=modified.desc.nullslast&offset=0&limit=1000");
    EXPECT_EQ(first.items.size(), 1000);
    EXPECT_TRUE(first.hasMore);
    EXPECT_TRUE(first.items[0].lastSynced);
    const auto second =
        awaitTask(sync.fetchChangedItemsPage({.deviceId = "", .since = since, .offset = 1000, .userId = userId}));
    // An empty device id leaves the filter out instead of comparing with an empty name.
    EXPECT_FALSE(lastQuery().contains("deviceId"));
    EXPECT_EQ(second.items.size(), 1);
    EXPECT_FALSE(second.hasMore);

    // A deletion read without a last pass answers at once.
    const int before = requestCount();
    EXPECT_TRUE(awaitTask(sync.fetchDeletedItemsPage({.userId = userId})).items.isEmpty());
    EXPECT_TRUE(awaitTask(sync.fetchDeletedCollectionsPage({.userId = userId})).items.isEmpty());
    EXPECT_EQ(requestCount(), before);

    // A read of changes without a last pass does go out, simply without the filter on modified.
    // Collections come in pages of 100, items in pages of 1000.
    awaitTask(sync.fetchChangedCollectionsPage({.userId = userId}));
    EXPECT_EQ(lastQuery(),
              "select=*&userId=eq." + userId + "&deletedAt=is.null&order=modified.desc.nullslast&offset=0&limit=100");
    // Deletions are filtered by deletedAt and include the boundary (gte), while changes are
    // filtered by modified and exclude it (gt).
    awaitTask(sync.fetchDeletedItemsPage({.deviceId = "me", .since = since, .userId = userId}));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId +
                               "&deletedAt=gte.2024-03-01T10%3A00%3A00.000Z&deviceId=neq.me&order=modified.desc."
                               "nullslast&offset=0&limit=1000");
}

TEST_F(RemoteSourcesTest, SyncRepositoryTurnsErrorsIntoFailures) {
    auto sync = std::make_shared<SyncRemoteDataSource>(*client);
    SyncRepository repo(sync, std::make_shared<NoVault>());
    // The failure's message is expected to be the one in the body, not a text made from the
    // status.
    backend.injectFault(
        BackendFault::respond("GET", "/rest/v1/clipboard_items", 500, R"({"message":"database down","code":"XX000"})"));
    const auto result = awaitTask(repo.fetchChangedItems({.since = DateTime::now(), .userId = userId}));
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.failure().message(), "database down");
    backend.clearFaults();
    EXPECT_TRUE(awaitTask(repo.fetchChangedItems({.since = DateTime::now(), .userId = userId})).isValue());

    // Answers that are not a list of rows are failures too, whichever thread reads them.
    for (const QByteArray &body :
         {QByteArray(R"({"rows":[]})"), QByteArray(R"([{"id":1},)"), QByteArray("[1] 2"), QByteArray(R"([{"id":"]"])"),
          QByteArray(""), QByteArray("[1,2]"), QByteArray(R"([{"type":"text"}])")}) {
        SCOPED_TRACE(body.toStdString());
        // The status is 200, so the failure must come from reading the body. The bodies range from
        // a wrong top-level type, through broken or empty JSON, to lists in which no element is a
        // usable row; one has its bracket inside a string.
        backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 200, body));
        const auto unread = awaitTask(repo.fetchChangedItems({.since = DateTime::now(), .userId = userId}));
        ASSERT_TRUE(unread.isFailure());
        EXPECT_EQ(unread.failure().message(), QStringLiteral("The backend's answer is not a list of rows"));
        backend.clearFaults();
    }
}

// Bad rows beside a readable one do not fail the page: they are reported one by one, with their id
// where it can be read.
TEST_F(RemoteSourcesTest, ARowThatCannotBeReadIsNamedAndTheOthersAreRead) {
    auto sync = std::make_shared<SyncRemoteDataSource>(*client);
    SyncRepository repo(sync, std::make_shared<NoVault>());
    seedItems(2, "d", "2024-03-01T10:00:00.000Z");
    QJsonArray rows = backend.rows("clipboard_items");
    QJsonObject noType = rows[0].toObject();
    noType.remove("type");
    noType["id"] = 7;
    QJsonObject stringInText = rows[1].toObject();
    // Once encoded, this text has escaped quotes, a bracket and braces inside a string; a reader
    // that finds the end of a row by counting brackets must not stop there.
    stringInText["text"] = QStringLiteral("a \"quoted\" ] text, with {braces}");
    // A missing type, a row that is no object, a text with brackets and quotes, a row without an id.
    const QByteArray body = "[ " + QJsonDocument(noType).toJson(QJsonDocument::Compact) + " ,\n 5, " +
                            QJsonDocument(stringInText).toJson(QJsonDocument::Compact) + "," + R"({"type":"text"})" +
                            " ]\n";
    backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 200, body));
    // The fault supplies the body whatever the filter asks for, so the start time has no effect on
    // which rows come back.
    const auto page =
        awaitTask(repo.fetchChangedItems({.since = DateTime::now().addSeconds(-3650LL * 86400), .userId = userId}));
    ASSERT_TRUE(page.isValue()) << page.failure().message().toStdString();
    ASSERT_EQ(page.value().items.size(), 1);
    EXPECT_EQ(page.value().items[0].text, stringInText["text"].toString());
    EXPECT_EQ(page.value().items[0].serverId, stringInText["id"].toInteger());
    // One entry for each of the four elements in the order of the answer, readable or not: 7 for
    // the row without a type, none for the number, the real id, and none for the row without an
    // id.
    EXPECT_EQ(page.value().rowIds, (QList<Opt<qint64>>{7, std::nullopt, stringInText["id"].toInteger(), std::nullopt}));
    // The readable row, third in the answer, is left out, so index 2 here is the fourth element.
    ASSERT_EQ(page.value().unreadable.size(), 3);
    EXPECT_EQ(page.value().unreadable[0].id, 7);
    EXPECT_TRUE(page.value().unreadable[0].reason.startsWith("A value must be provided"))
        << page.value().unreadable[0].reason.toStdString();
    EXPECT_FALSE(page.value().unreadable[1].reason.isEmpty());
    EXPECT_EQ(page.value().unreadable[1].id, std::nullopt);
    EXPECT_EQ(page.value().unreadable[2].id, std::nullopt);
    EXPECT_FALSE(page.value().hasMore);
}

// Collections treat a missing server id differently from items: an update does not insert, and a
// soft delete answers false instead of true.
TEST_F(RemoteSourcesTest, CollectionsStayLocalWithoutAnAccount) {
    ClipCollectionRemoteDataSource collections(*client);
    ClipCollection c;
    c.created = c.modified = DateTime::now();
    c.title = QStringLiteral("Work");
    c.emoji = QStringLiteral("x");
    c.userId = userId;
    c.id = 7;
    const ClipCollection created = awaitTask(collections.createRemoteCollection(c));
    ASSERT_TRUE(created.serverId);
    EXPECT_EQ(created.id, 7);
    EXPECT_TRUE(awaitTask(collections.softDeleteRemoteCollection(created)));
    EXPECT_FALSE(rowWithId("clip_collections", *created.serverId).value("deletedAt").isNull());
    // c never received the server id, as the create returned a separate object; that makes it the
    // collection without a row in this check and the next.
    EXPECT_FALSE(awaitTask(collections.softDeleteRemoteCollection(c)));
    EXPECT_EQ(awaitTask(collections.updateRemoteCollection(c)), c);

    awaitTask(client->signOut());
    const int before = requestCount();
    // Signed out, the create hands the collection back unchanged, without a server id and without
    // a request, so it can live on locally.
    EXPECT_EQ(awaitTask(collections.createRemoteCollection(c)), c);
    EXPECT_EQ(requestCount(), before);
}

// Runs the repository's calls in one sequence over the same table, so later counts depend on the
// rows made by earlier steps.
TEST_F(RemoteSourcesTest, CloudRepositoryAnswersThePlainStoredForm) {
    CloudClipboardRepository repo(items, std::make_shared<NoVault>());
    const Result<ClipboardItem> created = awaitTask(repo.create(item("cloud")));
    ASSERT_TRUE(created.isValue());
    EXPECT_TRUE(created.value().serverId);
    EXPECT_EQ(created.value().id, 42);
    EXPECT_EQ(created.value().text, "cloud");

    // An update of an item without a row inserts it and keeps the row's id.
    const Result<ClipboardItem> updated = awaitTask(repo.update(item("first upload")));
    ASSERT_TRUE(updated.isValue());
    EXPECT_TRUE(updated.value().serverId);
    EXPECT_TRUE(updated.value().lastSynced);

    EXPECT_TRUE(awaitTask(repo.remove(created.value())).value());
    // Two rows exist, one from the create and one from the update. The first was just removed and
    // still counts, as removing only marks it and this listing does not filter deleted rows out.
    EXPECT_EQ(awaitTask(repo.getItems()).value().items.size(), 2);
    // An item that is not found is an empty value in a successful Result, not a failure.
    EXPECT_FALSE(awaitTask(repo.get(5)).value());

    // The look-up succeeds and the insert is refused. The body has a message but no code, and the
    // failure's code is then the general "BackendError", unlike the "no_internet" of a lost
    // connection.
    backend.injectFault(BackendFault::respond("POST", "/rest/v1/clipboard_items", 403, R"({"message":"not yours"})"));
    const Result<ClipboardItem> refused = awaitTask(repo.create(item("x")));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().message(), "not yours");
    EXPECT_EQ(refused.failure().code(), "BackendError");
}
