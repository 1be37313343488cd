#include "cloud/backend/BackendClient.h"
#include "cloud/backend/BackendError.h"
#include "cloud/tables/ClipCollectionRemoteDataSource.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "servers/backend/TestBackend.h"
#include "store/repository/CloudClipboardRepository.h"
#include "support/AwaitTask.h"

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
    QStringList names;
    int depth = 0;
    bool inString = false;
    QByteArray current;
    bool expectKey = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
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
            expectKey = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return names;
}

const QStringList kItemRowOrder = {
    "created",   "modified",    "deviceId",  "type",         "userId",   "title",        "description",   "deletedAt",
    "encrypted", "text",        "url",       "textCategory", "fileName", "fileMimeType", "fileExtension", "driveFileId",
    "fileSize",  "imgBlurHash", "sourceUrl", "sourceApp",    "os",       "collectionId", "copiedCount",   "lastCopied"};

// Texts travel as they are: no vault is set up on this device.
class NoVault : public ItemEncryption {
public:
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

class RemoteSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        userId = backend.addUser("ann@example.org", "pw");
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "ua",
                                                 dir.filePath("s.json"));
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        items = std::make_shared<ClipboardItemRemoteDataSource>(*client);
        backend.clearRequests();
    }
    ClipboardItem item(const QString &text) {
        ClipboardItem i = ClipboardItem::fromText(text, std::nullopt, userId);
        i.deviceId = QStringLiteral("this-device");
        i.id = 42; // the local database id travels through untouched
        return i;
    }
    int requestCount() { return int(backend.requests().size()); }
    QString lastQuery() { return backend.requests().last().query; }
    QJsonObject rowWithId(const QString &table, qint64 id) {
        for (const QJsonValue &r : backend.rows(table))
            if (r.toObject().value("id").toInteger() == id) return r.toObject();
        return {};
    }
    void seedItems(int n, const QString &deviceId, const QString &modified) {
        for (int i = 0; i < n; ++i) {
            ClipboardItem it = ClipboardItem::fromText(QStringLiteral("seed %1").arg(i), std::nullopt, userId);
            it.deviceId = deviceId;
            QJsonObject row = it.toJson().toQJsonObject();
            row["modified"] = modified;
            backend.insertRow("clipboard_items", row);
        }
    }

    TestBackend backend;
    QTemporaryDir dir;
    QString userId;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<ClipboardItemRemoteDataSource> items;
};

} // namespace

TEST_F(RemoteSourcesTest, ItemRowsAreCreatedUpdatedAndSoftDeleted) {
    const ClipboardItem created = awaitTask(items->createRemoteItem(item("hello")));
    ASSERT_TRUE(created.serverId);
    EXPECT_TRUE(created.lastSynced);
    EXPECT_EQ(created.id, 42);
    EXPECT_EQ(backend.requests().last().header("prefer"), "return=representation");
    // The row's members travel in the table's order, not sorted.
    EXPECT_EQ(memberOrder(backend.requests().last().body), kItemRowOrder);
    EXPECT_EQ(rowWithId("clipboard_items", *created.serverId).value("text").toString(), "hello");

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

    EXPECT_TRUE(awaitTask(items->softDeleteRemoteItem(edited)));
    const QJsonObject deleted = rowWithId("clipboard_items", *created.serverId);
    EXPECT_FALSE(deleted.value("deletedAt").isNull());
    EXPECT_EQ(deleted.value("text").toString(), "");
    const int before = requestCount();
    EXPECT_TRUE(awaitTask(items->softDeleteRemoteItem(item("never uploaded"))));
    EXPECT_EQ(requestCount(), before);
}

TEST_F(RemoteSourcesTest, AnInsertWithoutARowBackFails) {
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
    struct Case {
        const char *name;
        QString deviceId;    // of the row already there
        qint64 createdShift; // microseconds between the row's creation time and the item's
        bool deleted;
        bool takenOver;
    };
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
        earlier.created = mine.created.addMicroseconds(c.createdShift);
        earlier.deviceId = c.deviceId;
        earlier.text = QStringLiteral("as first sent");
        if (c.deleted) earlier.deletedAt = DateTime::now();
        const qint64 existing = backend.insertRow("clipboard_items", earlier.toJson().toQJsonObject());
        const qsizetype rowsBefore = backend.rows("clipboard_items").size();
        backend.clearRequests();

        const ClipboardItem created = awaitTask(items->createRemoteItem(mine));
        ASSERT_TRUE(created.serverId);
        EXPECT_TRUE(created.lastSynced);
        EXPECT_EQ(created.id, 42);
        const QList<testbackend::LoggedRequest> sent = backend.requests();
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
            EXPECT_EQ(rowWithId("clipboard_items", existing).value("text").toString(), "as first sent");
        }
    }
}

TEST_F(RemoteSourcesTest, PagesOfTheWholeTable) {
    seedItems(51, "d", "2024-03-01T10:00:00.000Z");
    const auto first = awaitTask(items->fetchRemoteItemsPage(0));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId + "&order=modified.desc.nullslast&offset=0&limit=50");
    EXPECT_EQ(first.items.size(), 50);
    EXPECT_TRUE(first.hasMore);
    const auto second = awaitTask(items->fetchRemoteItemsPage(50));
    EXPECT_EQ(second.items.size(), 1);
    EXPECT_FALSE(second.hasMore);

    ClipCollectionRemoteDataSource collections(*client);
    awaitTask(collections.fetchRemoteCollectionsPage(20, 40));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId + "&order=modified.desc.nullslast&offset=40&limit=20");

    // Without an owner to filter on, nothing is asked for.
    awaitTask(client->signOut());
    const int before = requestCount();
    EXPECT_TRUE(awaitTask(items->fetchRemoteItemsPage(0)).items.isEmpty());
    EXPECT_TRUE(awaitTask(collections.fetchRemoteCollectionsPage(20, 0)).items.isEmpty());
    EXPECT_EQ(requestCount(), before);
}

TEST_F(RemoteSourcesTest, SyncReadsFilterAndPage) {
    SyncRemoteDataSource sync(*client);
    const DateTime since = *DateTime::parseIso8601("2024-03-01T10:00:05.000Z");
    seedItems(1001, "other-device", "2024-03-02T10:00:00.000Z");

    const auto first = awaitTask(
        sync.fetchChangedItemsPage({.deviceId = "this device&x", .since = since, .offset = 0, .userId = userId}));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId +
                               "&deletedAt=is.null&modified=gt.2024-03-01T10%3A00%3A00.000Z"
                               "&deviceId=neq.this%20device%26x&order=modified.desc.nullslast&offset=0&limit=1000");
    EXPECT_EQ(first.items.size(), 1000);
    EXPECT_TRUE(first.hasMore);
    EXPECT_TRUE(first.items[0].lastSynced);
    const auto second =
        awaitTask(sync.fetchChangedItemsPage({.deviceId = "", .since = since, .offset = 1000, .userId = userId}));
    EXPECT_FALSE(lastQuery().contains("deviceId"));
    EXPECT_EQ(second.items.size(), 1);
    EXPECT_FALSE(second.hasMore);

    // A deletion read without a last pass answers at once.
    const int before = requestCount();
    EXPECT_TRUE(awaitTask(sync.fetchDeletedItemsPage({.userId = userId})).items.isEmpty());
    EXPECT_TRUE(awaitTask(sync.fetchDeletedCollectionsPage({.userId = userId})).items.isEmpty());
    EXPECT_EQ(requestCount(), before);

    awaitTask(sync.fetchChangedCollectionsPage({.userId = userId}));
    EXPECT_EQ(lastQuery(),
              "select=*&userId=eq." + userId + "&deletedAt=is.null&order=modified.desc.nullslast&offset=0&limit=100");
    awaitTask(sync.fetchDeletedItemsPage({.deviceId = "me", .since = since, .userId = userId}));
    EXPECT_EQ(lastQuery(), "select=*&userId=eq." + userId +
                               "&deletedAt=gte.2024-03-01T10%3A00%3A00.000Z&deviceId=neq.me&order=modified.desc."
                               "nullslast&offset=0&limit=1000");
}

TEST_F(RemoteSourcesTest, SyncRepositoryTurnsErrorsIntoFailures) {
    auto sync = std::make_shared<SyncRemoteDataSource>(*client);
    SyncRepository repo(sync, std::make_shared<NoVault>());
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
        backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 200, body));
        const auto unread = awaitTask(repo.fetchChangedItems({.since = DateTime::now(), .userId = userId}));
        ASSERT_TRUE(unread.isFailure());
        EXPECT_EQ(unread.failure().message(), QStringLiteral("The backend's answer is not a list of rows"));
        backend.clearFaults();
    }
}

TEST_F(RemoteSourcesTest, ARowThatCannotBeReadIsNamedAndTheOthersAreRead) {
    auto sync = std::make_shared<SyncRemoteDataSource>(*client);
    SyncRepository repo(sync, std::make_shared<NoVault>());
    seedItems(2, "d", "2024-03-01T10:00:00.000Z");
    QJsonArray rows = backend.rows("clipboard_items");
    QJsonObject noType = rows[0].toObject();
    noType.remove("type");
    noType["id"] = 7;
    QJsonObject stringInText = rows[1].toObject();
    stringInText["text"] = QStringLiteral("a \"quoted\" ] text, with {braces}");
    // A missing type, a row that is no object, a text with brackets and quotes, a row without an id.
    const QByteArray body = "[ " + QJsonDocument(noType).toJson(QJsonDocument::Compact) + " ,\n 5, " +
                            QJsonDocument(stringInText).toJson(QJsonDocument::Compact) + "," + R"({"type":"text"})" +
                            " ]\n";
    backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 200, body));
    const auto page =
        awaitTask(repo.fetchChangedItems({.since = DateTime::now().addSeconds(-3650LL * 86400), .userId = userId}));
    ASSERT_TRUE(page.isValue()) << page.failure().message().toStdString();
    ASSERT_EQ(page.value().items.size(), 1);
    EXPECT_EQ(page.value().items[0].text, stringInText["text"].toString());
    EXPECT_EQ(page.value().items[0].serverId, stringInText["id"].toInteger());
    EXPECT_EQ(page.value().rowIds, (QList<Opt<qint64>>{7, std::nullopt, stringInText["id"].toInteger(), std::nullopt}));
    ASSERT_EQ(page.value().unreadable.size(), 3);
    EXPECT_EQ(page.value().unreadable[0].id, 7);
    EXPECT_TRUE(page.value().unreadable[0].reason.startsWith("A value must be provided"))
        << page.value().unreadable[0].reason.toStdString();
    EXPECT_FALSE(page.value().unreadable[1].reason.isEmpty());
    EXPECT_EQ(page.value().unreadable[1].id, std::nullopt);
    EXPECT_EQ(page.value().unreadable[2].id, std::nullopt);
    EXPECT_FALSE(page.value().hasMore);
}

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
    EXPECT_FALSE(awaitTask(collections.softDeleteRemoteCollection(c)));
    EXPECT_EQ(awaitTask(collections.updateRemoteCollection(c)), c);

    awaitTask(client->signOut());
    const int before = requestCount();
    EXPECT_EQ(awaitTask(collections.createRemoteCollection(c)), c);
    EXPECT_EQ(requestCount(), before);
}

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
    EXPECT_EQ(awaitTask(repo.getItems()).value().items.size(), 2);
    EXPECT_FALSE(awaitTask(repo.get(5)).value());

    backend.injectFault(BackendFault::respond("POST", "/rest/v1/clipboard_items", 403, R"({"message":"not yours"})"));
    const Result<ClipboardItem> refused = awaitTask(repo.create(item("x")));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().message(), "not yours");
    EXPECT_EQ(refused.failure().code(), "BackendError");
}
