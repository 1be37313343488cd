// The way an item takes to the account and back: the local store saves it, the root listener
// hands it to the cloud persistence, and the cloud's answer is stored locally as synced. Real
// backend and drive servers on 127.0.0.1, a real database in a temporary folder.

#include "app/root/RootListeners.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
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
#include "support/InstantRetry.h"
#include "support/SignedInAccount.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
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
        localItems = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db));
        offline = std::make_shared<OfflinePersistanceHolder>(
            auth, localItems, std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>()), config,
            "device-1");
        // The drive is connected: its stored token is the one the test drive takes.
        const QJsonObject token = backend.seedDriveToken(userId, DateTime::nowUtc().toIso8601(), 3600);
        drive.setAccessToken(token.value("access_token").toString());
        driveSetup = std::make_shared<DriveSetupHolder>(
            std::make_shared<DriveCredentialsRemoteDataSource>(*client, DriveConsentSettings{}, UrlOpener{}));
        ASSERT_TRUE(awaitTask(driveSetup->loadDriveCredentials()));
        cloud = std::make_shared<CloudPersistanceHolder>(
            auth, DriveTokenSource::of(driveSetup),
            std::make_shared<CloudClipboardRepository>(
                std::make_shared<ClipboardItemRemoteDataSource>(*client, instantRetry(retryWaits)), encryptor),
            std::make_shared<DriveService>(drive.url(), dir.filePath("offline")), config, "device-1", nullptr,
            localItems);
        RootListeners::Services services;
        services.config = config;
        services.offline = offline;
        services.cloud = cloud;
        root = std::make_unique<RootListeners>(std::move(services));
        cloudStates = cloud->listen([this](const CloudPersistanceState &, const CloudPersistanceState &state) {
            pushes +=
                state.is<CloudPersistanceState::CreatingItem>() || state.is<CloudPersistanceState::UpdatingItem>();
            if (const auto *s = state.as<CloudPersistanceState::Saved>()) saves << s->item;
            if (const auto *e = state.as<CloudPersistanceState::Error>()) failures << e->failure;
        });
        backend.clearRequests();
    }
    void TearDown() override {
        root.reset();
        cloud.reset();
        driveSetup.reset();
        encryptor.reset();
        settleCache();
    }

    Opt<ClipboardItem> local(qint64 id) { return awaitTask(offline->getItemById(id)); }
    // The writes to the item table (a create first reads whether its row exists already).
    QList<LoggedRequest> itemRequests() const {
        QList<LoggedRequest> out;
        for (const LoggedRequest &r : backend.requests())
            if (r.path == QLatin1String("/rest/v1/clipboard_items") && r.method != "GET") out << r;
        return out;
    }
    int itemWrites(const QByteArray &method) const {
        int n = 0;
        for (const LoggedRequest &r : itemRequests()) n += r.method == method;
        return n;
    }
    // A stored image as the capture leaves it: a local file, no row, no drive file.
    ClipboardItem image(const QString &name) {
        const QString path = dir.filePath(name + ".png");
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(QColor(20, 160, 90));
        EXPECT_TRUE(picture.save(path, "PNG"));
        return ClipboardItem::fromMedia(path, ".png", "image/png", name, QFileInfo(path).size());
    }
    // Stores `item` as the capture does; its push starts at once. Answers its local id.
    qint64 capture(const ClipboardItem &item) {
        awaitTask(offline->saveItem(item));
        return lastLocalId();
    }
    static BackendFault holdOnce(const QByteArray &method) {
        BackendFault hold = BackendFault::hold(method, "/rest/v1/clipboard_items");
        hold.times = 1;
        return hold;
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
    std::shared_ptr<ClipboardRepository> localItems;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<DriveSetupHolder> driveSetup;
    std::shared_ptr<CloudPersistanceHolder> cloud;
    std::unique_ptr<RootListeners> root;
    Subscription cloudStates;
    Waits retryWaits = std::make_shared<QList<std::chrono::milliseconds>>();
    int pushes = 0;             // rows created or updated, counted as each starts
    QList<ClipboardItem> saves; // the items of the cloud's `saved` states
    QList<Failure> failures;    // the failures of the cloud's `error` states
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

// A change that comes while the item's row is being made waits for it and then updates that
// row: one row, one drive file, and the local row keeps the change all along.
TEST_F(CloudPushTest, AChangeDuringAPushUpdatesTheRowThatPushMade) {
    struct Case {
        const char *name;
        bool picture;
    };
    for (const Case &c : {Case{"a text", false}, Case{"an image", true}}) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        drive.clearRequests();
        const int rowsBefore = int(backend.rows("clipboard_items").size());
        const int filesBefore = int(drive.files().size());
        backend.injectFault(holdOnce("POST"));
        backend.injectFault(holdOnce("PATCH"));
        const qint64 id = capture(c.picture ? image("photo") : ClipboardItem::fromText("draft"));
        ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));

        // Renamed while the create is on its way.
        ClipboardItem renamed = *local(id);
        renamed.title = QStringLiteral("renamed");
        awaitTask(offline->saveItem(renamed));
        ASSERT_TRUE(runQueuedWork());
        EXPECT_EQ(itemWrites("POST"), 1) << "the change waits for the create";

        // The create's answer is stored with the change in it; the update is then on its way.
        backend.releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
        ASSERT_TRUE(waitUntil([&] { return local(id)->serverId.has_value(); }));
        EXPECT_EQ(local(id)->title, "renamed");
        const qint64 serverId = *local(id)->serverId;

        backend.releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return row(serverId).value("title").toString() == "renamed"; }));
        ASSERT_TRUE(waitUntil([&] { return saves.size() >= 2 && saves.last().title == "renamed"; }));
        ASSERT_TRUE(runQueuedWork());
        EXPECT_EQ(int(backend.rows("clipboard_items").size()), rowsBefore + 1);
        EXPECT_EQ(itemWrites("POST"), 1);
        ASSERT_EQ(itemWrites("PATCH"), 1);
        EXPECT_EQ(itemRequests().last().query, QStringLiteral("id=eq.%1").arg(serverId));
        EXPECT_EQ(int(drive.files().size()), filesBefore + (c.picture ? 1 : 0));
        EXPECT_EQ(local(id)->serverId, serverId);
        EXPECT_EQ(local(id)->title, "renamed");
        if (c.picture) {
            EXPECT_EQ(local(id)->driveFileId, row(serverId).value("driveFileId").toString());
        }
        backend.clearFaults();
    }
}

// A delete while the item's row is being made or written wins: the late answer does not bring
// the local row back, and the backend row (with the drive file an upload made) goes too.
TEST_F(CloudPushTest, ADeleteDuringAPushWins) {
    struct Case {
        const char *name;
        bool picture;
        bool synced; // the push under way is an update of the item's row
    };
    const QList<Case> cases = {
        {"a text being created", false, false},
        {"an image whose row is being created", true, false},
        {"a text whose row is being updated", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 id = -1;
        if (c.synced) {
            id = captureSynced("to be edited").id;
            backend.injectFault(holdOnce("PATCH"));
            ClipboardItem edited = *local(id);
            edited.text = QStringLiteral("edited");
            awaitTask(offline->saveItem(edited));
        } else {
            backend.injectFault(holdOnce("POST"));
            id = capture(c.picture ? image("doomed") : ClipboardItem::fromText("short-lived"));
        }
        ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
        saves.clear();

        awaitTask(cloud->deleteItem(*local(id)));
        ASSERT_TRUE(waitUntil([&] { return !local(id); }));
        backend.releaseHeld();

        // The row the push made or wrote is marked deleted once its id is known.
        qint64 serverId = -1;
        ASSERT_TRUE(waitUntil([&] {
            const QJsonArray rows = backend.rows("clipboard_items");
            const QJsonObject last = rows.last().toObject();
            serverId = last.value("id").toInteger();
            return !last.value("deletedAt").isNull();
        }));
        if (c.picture) {
            const QString fileId = row(serverId).value("driveFileId").toString();
            ASSERT_FALSE(fileId.isEmpty());
            EXPECT_TRUE(waitUntil([&] { return !drive.file(fileId); })) << "the uploaded file goes too";
        }
        ASSERT_TRUE(runQueuedWork());
        EXPECT_FALSE(local(id)) << "the late answer does not restore the local row";
        EXPECT_TRUE(saves.isEmpty());
        backend.clearFaults();
    }
}

// A download ends with a state that stores its file's path, also when the push that follows
// it stores nothing: the card stops showing the download and the next tap opens the file.
TEST_F(CloudPushTest, AFinishedDownloadIsKeptWhateverThePushDoes) {
    struct Case {
        const char *name;
        bool syncOn;
        bool clockFlagged;
        bool updateRefused;
    };
    const QList<Case> cases = {
        {"sync off", false, false, false},
        {"the clock flagged", true, true, false},
        {"the row update refused", true, false, true},
        {"the row updated", true, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A file synced from another device: its row and drive file exist, the local file not.
        const QByteArray bytes = QByteArray("%PDF-1.4 report ") + QByteArray::number(++n);
        ClipboardItem remote =
            ClipboardItem::fromFile(QString(), ".pdf", "application/pdf", QStringLiteral("Report"), bytes.size());
        remote.localPath = std::nullopt;
        remote.userId = userId;
        remote.driveFileId = drive.addFile(bytes, "application/pdf");
        remote.serverId = backend.insertRow("clipboard_items", remote.toJson().toQJsonObject());
        remote.lastSynced = DateTime::now();
        awaitTask(offline->saveItem(remote, true));
        const qint64 id = lastLocalId();

        awaitTask(config->setEnableSync(c.syncOn));
        config->setClockUnSynced(c.clockFlagged);
        if (c.updateRefused)
            backend.injectFault(BackendFault::respond("PATCH", "/rest/v1/clipboard_items", 500, R"({"message":"no"})"));
        QList<CloudPersistanceState> seen;
        Subscription watching = cloud->listen([&](const CloudPersistanceState &, const CloudPersistanceState &s) {
            if (s.visit([&](const auto &v) {
                    if constexpr (requires { v.item.id; }) return v.item.id == id;
                    return false;
                }))
                seen << s;
        });
        awaitTask(cloud->downloadFile(*local(id)));
        ASSERT_TRUE(waitUntil([&] { return local(id)->localPath.has_value(); }));
        QFile file(*local(id)->localPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        ASSERT_TRUE(runQueuedWork());
        ASSERT_FALSE(seen.isEmpty());
        const auto *last = seen.last().as<CloudPersistanceState::Saved>();
        ASSERT_TRUE(last) << seen.last().toString().toStdString();
        EXPECT_FALSE(last->item.downloading);
        EXPECT_EQ(last->item.localPath, local(id)->localPath);

        backend.clearFaults();
        config->setClockUnSynced(false);
        awaitTask(config->setEnableSync(true));
    }
}

// What changes while a file downloads stays: the download's end adds the new path to the item
// as it is by then, locally and in its backend row; an item deleted meanwhile (as a pull applies
// a delete made on another device) is not brought back.
TEST_F(CloudPushTest, AChangeWhileAFileDownloadsIsKept) {
    struct Case {
        const char *name;
        std::function<void(ClipboardItem &)> edit; // none: the local row is deleted
    };
    const QList<Case> cases = {
        {"renamed", [](ClipboardItem &i) { i.title = QStringLiteral("Quarterly report"); }},
        {"described", [](ClipboardItem &i) { i.description = QStringLiteral("The one with the charts"); }},
        {"moved to a collection",
         [](ClipboardItem &i) {
             i.collectionId = 3;
             i.serverCollectionId = 31;
         }},
        {"deleted elsewhere", nullptr},
    };
    const QStringList edited = {"title", "description", "collectionId"};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = QByteArray("%PDF-1.4 downloading ") + QByteArray::number(++n);
        ClipboardItem remote =
            ClipboardItem::fromFile(QString(), ".pdf", "application/pdf", QStringLiteral("Report"), bytes.size());
        remote.localPath = std::nullopt;
        remote.userId = userId;
        remote.driveFileId = drive.addFile(bytes, "application/pdf");
        remote.serverId = backend.insertRow("clipboard_items", remote.toJson().toQJsonObject());
        remote.lastSynced = DateTime::now();
        awaitTask(offline->saveItem(remote, true));
        const qint64 id = lastLocalId();
        const qint64 serverId = *remote.serverId;

        drive.holdDownloads(true);
        QCoro::Task<void> downloading = cloud->downloadFile(*local(id));
        ASSERT_TRUE(waitUntil([&] { return drive.heldDownloads() == 1; }));
        ClipboardItem changed = *local(id);
        if (c.edit) {
            // Saved as the edit page saves it; its own push goes out at once.
            saves.clear();
            c.edit(changed);
            awaitTask(offline->saveItem(changed));
            ASSERT_TRUE(waitUntil([&] { return !saves.isEmpty(); }));
        } else {
            ASSERT_TRUE(awaitTask(localItems->remove(changed)).isValue());
        }
        drive.holdDownloads(false);
        drive.releaseDownloads();
        awaitTask(std::move(downloading));

        if (!c.edit) {
            ASSERT_TRUE(runQueuedWork());
            EXPECT_FALSE(local(id)) << "the deleted item came back";
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return local(id)->localPath.has_value(); }));
        ASSERT_TRUE(runQueuedWork());
        const ClipboardItem stored = *local(id);
        QFile file(*stored.localPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        const QJsonObject want = changed.toJson().toQJsonObject();
        const QJsonObject kept = stored.toJson().toQJsonObject();
        const QJsonObject onBackend = row(serverId);
        for (const QString &member : edited) {
            EXPECT_EQ(kept.value(member), want.value(member)) << member.toStdString();
            EXPECT_EQ(onBackend.value(member), want.value(member)) << member.toStdString();
        }
        EXPECT_EQ(stored.collectionId, changed.collectionId);
    }
}

// A create whose row the backend stored but whose answer never came (cut off, or not one byte
// of it, once or three times on end) is not sent again: the push tries again by itself, finds
// the row and takes it over, and the item is stored locally with that row's id.
TEST_F(CloudPushTest, APushCutOffAfterTheRowWasStoredTakesThatRowOver) {
    struct Case {
        const char *text;
        BackendFault fault;
        Opt<BackendFault> alsoLookUps = std::nullopt; // the look-ups after the first lose their answers
    };
    const QString items = QStringLiteral("/rest/v1/clipboard_items");
    const QList<Case> cases = {
        {"cut off amid the answer", BackendFault::storeThenDrop("POST", items).forTimes(1)},
        {"no byte of the answer", BackendFault::storeThenHangUp("POST", items).forTimes(1)},
        {"three answers lost", BackendFault::storeThenHangUp("POST", items).forTimes(1),
         BackendFault::storeThenHangUp("GET", items).afterRequests(1).forTimes(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const qsizetype rowsBefore = backend.rows("clipboard_items").size();
        backend.clearRequests();
        backend.injectFault(c.fault);
        if (c.alsoLookUps) backend.injectFault(*c.alsoLookUps);
        const qint64 id = capture(ClipboardItem::fromText(c.text));
        ASSERT_TRUE(waitUntil([&] { return local(id)->serverId.has_value(); }));
        backend.clearFaults();
        EXPECT_EQ(backend.rows("clipboard_items").size(), rowsBefore + 1);
        EXPECT_EQ(itemWrites("POST"), 1);
        EXPECT_EQ(row(*local(id)->serverId).value("text").toString(), c.text);
        EXPECT_TRUE(local(id)->lastSynced);
    }
}

// When every attempt of the push loses its answer, the item stays without a row id; "Sync" on
// its card later takes over the row that the first attempt stored.
TEST_F(CloudPushTest, APushWhoseEveryAttemptWasCutOffIsTakenOverBySync) {
    // The first look-up is answered; the insert and every later look-up lose their answers.
    backend.injectFault(BackendFault::storeThenHangUp("POST", "/rest/v1/clipboard_items"));
    backend.injectFault(BackendFault::storeThenHangUp("GET", "/rest/v1/clipboard_items").afterRequests(1));
    const qint64 id = capture(ClipboardItem::fromText("stored, never answered"));
    ASSERT_TRUE(waitUntil([&] { return cloud->state().is<CloudPersistanceState::Error>(); }));
    ASSERT_TRUE(runQueuedWork());
    using std::chrono::milliseconds;
    EXPECT_EQ(*retryWaits, (QList<milliseconds>{milliseconds(2000), milliseconds(4000), milliseconds(8000)}));
    backend.clearFaults();
    ASSERT_EQ(backend.rows("clipboard_items").size(), 1);
    EXPECT_FALSE(local(id)->serverId);
    const qint64 stored = backend.rows("clipboard_items").first().toObject().value("id").toInteger();

    // Edited since, then "Sync" on its card.
    ClipboardItem edited = *local(id);
    edited.title = QStringLiteral("named later");
    awaitTask(offline->saveItem(edited, true));
    ClipboardItem asked = *local(id);
    asked.userIntent = true;
    awaitTask(cloud->syncItem(asked));
    ASSERT_TRUE(waitUntil([&] { return local(id)->serverId.has_value(); }));
    EXPECT_EQ(local(id)->serverId, stored);
    EXPECT_EQ(backend.rows("clipboard_items").size(), 1);
    EXPECT_EQ(row(stored).value("title").toString(), "named later");
    EXPECT_EQ(itemWrites("POST"), 1);

    // A row another device made at the same moment is not this item's.
    ClipboardItem twin = ClipboardItem::fromText("twin");
    QJsonObject foreign = twin.toJson().toQJsonObject();
    foreign["deviceId"] = "device-2";
    foreign["userId"] = userId;
    backend.insertRow("clipboard_items", foreign);
    awaitTask(offline->saveItem(twin));
    const qint64 twinId = lastLocalId();
    ASSERT_TRUE(waitUntil([&] { return local(twinId)->serverId.has_value(); }));
    EXPECT_EQ(backend.rows("clipboard_items").size(), 3);
    EXPECT_EQ(itemWrites("POST"), 2);
}

// A change that waits for its item's push ends when a logout resets the holder and when the
// holder goes: whoever waits for it resumes, so no push is left waiting for ever.
TEST_F(CloudPushTest, AChangeWaitingForAPushEndsWhenTheHolderGoes) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the holder is destroyed" : "the holder is reset");
        backend.injectFault(holdOnce("POST"));
        ClipboardItem stored = *local(capture(ClipboardItem::fromText("first")));
        ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
        stored.title = QStringLiteral("changed meanwhile");
        QCoro::Task<void> waiting = cloud->syncItem(stored);
        ASSERT_TRUE(runQueuedWork());
        ASSERT_FALSE(waiting.isReady()) << "the change waits for the create";

        if (destroyed) {
            root.reset();
            cloud.reset();
        } else {
            cloud->forgetItemTransfers();
        }
        EXPECT_TRUE(waitUntil([&] { return waiting.isReady(); }));
        backend.releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 0; }));
        ASSERT_TRUE(runQueuedWork());
        backend.clearFaults();
    }
}

// An upload that the item's delete stops ends with the delete, without an error of its own, and
// an item deleted while its push waits for a clock check under way is not uploaded at all.
TEST_F(CloudPushTest, AnUploadStoppedByItsItemsDeleteEndsSilently) {
    struct Case {
        const char *name;
        bool duringTheCheck; // deleted while the push waits for the clock check, else while it uploads
    };
    // The stalled chunk stays stalled: that case comes last.
    for (const Case &c : {Case{"while its push waits for the clock check", true}, Case{"while it uploads", false}}) {
        SCOPED_TRACE(c.name);
        // The pushes are this test's own, so it knows when each has ended.
        root.reset();
        drive.clearRequests();
        failures.clear();
        const int filesBefore = int(drive.files().size());
        awaitTask(offline->saveItem(image("stopped")));
        const ClipboardItem stored = *local(lastLocalId());
        if (c.duringTheCheck)
            config->beginClockCheck();
        else
            drive.stallChunk(1);
        QCoro::Task<void> pushing = cloud->syncItem(stored);
        if (c.duringTheCheck) {
            ASSERT_TRUE(runQueuedWork());
        } else {
            ASSERT_TRUE(waitUntil([&] {
                for (const testdrive::DriveRequest &r : drive.requests())
                    if (r.method == "PUT" && r.status == 0) return true;
                return false;
            }));
        }
        ASSERT_FALSE(pushing.isReady());

        awaitTask(cloud->deleteItem(stored));
        if (c.duringTheCheck) config->endClockCheck();
        awaitTask(std::move(pushing));
        ASSERT_TRUE(runQueuedWork());
        EXPECT_TRUE(failures.isEmpty()) << failures.first().toString().toStdString();
        EXPECT_EQ(int(drive.files().size()), filesBefore);
        if (c.duringTheCheck) {
            EXPECT_TRUE(drive.requests().isEmpty()) << "nothing was sent to the drive";
        }
        EXPECT_TRUE(itemRequests().isEmpty());
    }
}

// While the clock is flagged the drive is not written either: a new image is not uploaded and
// a deleted one keeps its drive file and row until the clock is found right; the local row of
// the deleted one goes at once. Then both are sent.
TEST_F(CloudPushTest, DriveWritesAreHeldWhileTheClockIsFlagged) {
    const qint64 doomedId = capture(image("doomed"));
    ASSERT_TRUE(waitUntil([&] { return local(doomedId)->serverId.has_value(); }));
    const ClipboardItem doomed = *local(doomedId);
    ASSERT_TRUE(doomed.driveFileId);
    ASSERT_TRUE(drive.file(*doomed.driveFileId));
    drive.clearRequests();
    backend.clearRequests();

    config->setClockUnSynced(true);
    const qint64 heldId = capture(image("held"));
    awaitTask(cloud->deleteItem(doomed));
    ASSERT_TRUE(waitUntil([&] { return !local(doomedId); })) << "the delete is stored here at once";
    ASSERT_TRUE(runQueuedWork());
    EXPECT_TRUE(drive.requests().isEmpty());
    EXPECT_TRUE(itemRequests().isEmpty());
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(drive.file(*doomed.driveFileId));
    EXPECT_TRUE(row(*doomed.serverId).value("deletedAt").isNull());

    // As a check that finds the clock right clears it.
    config->setClockUnSynced(false);
    EXPECT_TRUE(waitUntil([&] { return !drive.file(*doomed.driveFileId); }));
    EXPECT_TRUE(waitUntil([&] { return !row(*doomed.serverId).value("deletedAt").isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return local(heldId) && local(heldId)->serverId.has_value(); }));
    const ClipboardItem held = *local(heldId);
    ASSERT_TRUE(held.driveFileId);
    EXPECT_TRUE(drive.file(*held.driveFileId));
    EXPECT_EQ(row(*held.serverId).value("driveFileId").toString(), *held.driveFileId);
    EXPECT_TRUE(failures.isEmpty());
}
