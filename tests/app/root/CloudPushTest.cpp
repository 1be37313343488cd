// The way an item takes to the account and back: the local store saves it, the root listener
// hands it to the cloud persistence, and the cloud's answer is stored locally as synced. Real
// backend and drive servers on 127.0.0.1, a real database in a temporary folder.

#include "app/root/RootListeners.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/drive/DriveService.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/TextCipher.h"
#include "cloud/vault/VaultSecret.h"
#include "store/db/Collection.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/CloudClipboardRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/FakeClipboardPort.h"
#include "support/SignedInAccount.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::LoggedRequest;

namespace {

// The members of a row in the order the backend's peers read them.
const QStringList kRowMembers = {
    "created",   "modified",    "deviceId",  "type",         "userId",   "title",        "description",   "deletedAt",
    "encrypted", "text",        "url",       "textCategory", "fileName", "fileMimeType", "fileExtension", "driveFileId",
    "fileSize",  "imgBlurHash", "sourceUrl", "sourceApp",    "os",       "collectionId", "copiedCount",   "lastCopied"};

// The top-level member names of a compact JSON object whose texts hold no quotes or braces.
QStringList memberOrder(const QByteArray &json) {
    QStringList names;
    int depth = 0;
    bool inString = false;
    bool expectKey = false;
    QByteArray current;
    for (const char c : json) {
        if (inString) {
            if (c == '"') {
                inString = false;
                if (depth == 1 && expectKey) names << QString::fromUtf8(current);
                expectKey = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            expectKey = ++depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return names;
}

class CloudPushTest : public ::testing::Test, protected SignedInAccount {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(signIn());
        // The program's own encryption: until it is active, texts go out as they are.
        encryptor = std::make_shared<EncryptorService>();
        offline = std::make_shared<OfflinePersistanceHolder>(
            auth, std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db)),
            std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>()), config, "device-1");
        cloud = std::make_shared<CloudPersistanceHolder>(
            auth, DriveTokenSource{},
            std::make_shared<CloudClipboardRepository>(std::make_shared<ClipboardItemRemoteDataSource>(*client),
                                                       encryptor),
            std::make_shared<DriveService>(drive.url(), dir.filePath("offline")), config, "device-1");
        RootListeners::Services services;
        services.config = config;
        services.offline = offline;
        services.cloud = cloud;
        root = std::make_unique<RootListeners>(std::move(services));
        cloudStates = cloud->listen([this](const CloudPersistanceState &, const CloudPersistanceState &state) {
            pushes +=
                state.is<CloudPersistanceState::CreatingItem>() || state.is<CloudPersistanceState::UpdatingItem>();
        });
        backend.clearRequests();
    }
    void TearDown() override {
        root.reset();
        cloud.reset();
        encryptor.reset();
        settleCache();
    }

    Opt<ClipboardItem> local(qint64 id) { return awaitTask(offline->getItemById(id)); }
    QList<LoggedRequest> itemRequests() const {
        QList<LoggedRequest> out;
        for (const LoggedRequest &r : backend.requests())
            if (r.path == QLatin1String("/rest/v1/clipboard_items")) out << r;
        return out;
    }
    // Saves a new text as the capture does and waits until the account's answer is stored.
    ClipboardItem captureSynced(const QString &text) {
        awaitTask(offline->saveItem(ClipboardItem::fromText(text)));
        const qint64 id = lastLocalId();
        EXPECT_TRUE(waitUntil([&] {
            const Opt<ClipboardItem> stored = local(id);
            return stored && stored->serverId && stored->lastSynced;
        }));
        return *local(id);
    }
    qint64 lastLocalId() {
        const auto page = awaitTask(std::make_shared<ClipboardItemLocalDataSource>(db)->getItems({}));
        return page.items.isEmpty() ? -1 : page.items.first().id;
    }

    std::shared_ptr<EncryptorService> encryptor;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<CloudPersistanceHolder> cloud;
    std::unique_ptr<RootListeners> root;
    Subscription cloudStates;
    int pushes = 0; // rows created or updated, counted as each starts
};

} // namespace

TEST_F(CloudPushTest, ACapturedTextIsInsertedOnceAndStoredAsSynced) {
    const ClipboardItem synced = captureSynced("captured");
    const QList<LoggedRequest> sent = itemRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("Prefer"), "return=representation");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + client->session()->accessToken.toUtf8());
    EXPECT_EQ(memberOrder(sent[0].body), kRowMembers);
    const QJsonObject stored = row(*synced.serverId);
    EXPECT_EQ(stored.value("text").toString(), "captured");
    EXPECT_EQ(stored.value("userId").toString(), userId);
    EXPECT_EQ(synced.userId, userId);
    // Storing the answer locally sends nothing more.
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(itemRequests().size(), 1);
}

TEST_F(CloudPushTest, WithEncryptionOnTheRowCarriesOnlyTheCipherText) {
    const QString dataSecret = serializeVaultSecret(generateVaultSecret());
    encryptor->setActive(true);
    awaitTask(encryptor->startEncryptor(dataSecret));
    const ClipboardItem synced = captureSynced("a note for my eyes only");

    const QList<LoggedRequest> sent = itemRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(memberOrder(sent[0].body), kRowMembers);
    EXPECT_FALSE(sent[0].body.contains("a note for my eyes only"));
    const QJsonObject stored = row(*synced.serverId);
    EXPECT_TRUE(stored.value("encrypted").toBool());
    TextCipher cipher(parseVaultSecret(dataSecret));
    EXPECT_EQ(stored.value("text").toString(), cipher.encryptWithVault("a note for my eyes only"));
    EXPECT_EQ(cipher.decryptWithVault(stored.value("text").toString()), "a note for my eyes only");
    // Only the account's copy is encrypted.
    EXPECT_EQ(synced.text, "a note for my eyes only");
    EXPECT_FALSE(synced.encrypted);
}

TEST_F(CloudPushTest, EditsCopiesBackAndDeletesReachTheRow) {
    ClipboardItem item = captureSynced("first");
    backend.clearRequests();

    // An edit updates the row.
    item.text = QStringLiteral("edited");
    awaitTask(offline->saveItem(item));
    ASSERT_TRUE(waitUntil([&] { return row(*item.serverId).value("text").toString() == "edited"; }));
    ASSERT_EQ(itemRequests().size(), 1);
    EXPECT_EQ(itemRequests()[0].method, "PATCH");
    EXPECT_EQ(itemRequests()[0].query, QStringLiteral("id=eq.%1").arg(*item.serverId));

    // Nine copies back send nothing; the tenth sends the item.
    ASSERT_TRUE(waitUntil([&] { return local(item.id)->lastSynced != item.lastSynced; }));
    backend.clearRequests();
    pushes = 0;
    for (int count = 1; count <= 10; ++count) {
        ClipboardItem copied = *local(item.id);
        copied.copiedCount = count;
        awaitTask(offline->saveItem(copied, false, QStringList{QStringLiteral("copiedCount")}));
        ASSERT_TRUE(runQueuedWork());
        if (count < 10) {
            EXPECT_TRUE(itemRequests().isEmpty()) << count;
            EXPECT_EQ(pushes, 0) << count;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return row(*item.serverId).value("copiedCount").toInteger() == 10; }));
    EXPECT_EQ(itemRequests().size(), 1);

    // A delete marks the row deleted, then the local row goes.
    ASSERT_TRUE(waitUntil([&] { return !itemRequests().isEmpty() && local(item.id)->copiedCount == 10; }));
    awaitTask(cloud->deleteItem(*local(item.id)));
    EXPECT_FALSE(row(*item.serverId).value("deletedAt").isNull());
    ASSERT_TRUE(waitUntil([&] { return !local(item.id); }));
}

TEST_F(CloudPushTest, TheLocalModeSendsNothing) {
    auth->continueWithoutAccount();
    awaitTask(offline->saveItem(ClipboardItem::fromText("mine only")));
    ASSERT_TRUE(runQueuedWork());
    EXPECT_TRUE(itemRequests().isEmpty());
    EXPECT_EQ(pushes, 0);
    EXPECT_FALSE(local(lastLocalId())->serverId);
}
