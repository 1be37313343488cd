/*
 * Drives a cloud persistence holder end to end against a fake backend and a fake drive and checks
 * the states it emits, the requests it causes and what ends up stored. The fixture signs in, loads
 * a drive token, builds the holder on top and records its states in one shared list; each test
 * pushes, downloads or deletes an item and then reads that list together with the request logs.
 * Since the list and the logs only grow, steps clear them first wherever they check exact
 * sequences or silence. Faults, stalls and held answers open the windows in which edits, stops and
 * competing pushes are made.
 */
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/CloudClipboardRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/InstantRetry.h"
#include "support/SignedInAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;

namespace {

using S = CloudPersistanceState;

// Texts travel as they are: no vault is set up on this device.
class NoVault : public ItemEncryption {
public:
    // Both directions hand the item back unchanged, so tests can compare a backend row's text with
    // the literal they pushed.
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

// Takes the part of the state's typeName after the first dot, so a name ending in ".saved" gives
// "saved". A typeName without a dot would give an empty string. The expected lists in the tests
// are written in these short names.
QString kind(const CloudPersistanceState &state) {
    return state.visit(
        [](const auto &v) { return QString::fromLatin1(std::remove_cvref_t<decltype(v)>::typeName).section('.', 1); });
}

// Members used here but not declared, such as client, backend, drive, config, auth, db and userId,
// come from SignedInAccount. The holder under test is wired to the same backend and drive that the
// tests inspect.
class CloudPersistanceHolderTest : public ::testing::Test, protected SignedInAccount {
protected:
    // Signing in comes first because the lines after it use the client and the user id; if it
    // fails fatally, the macro leaves SetUp at once.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(signIn());
        repository = std::make_shared<CloudClipboardRepository>(
            std::make_shared<ClipboardItemRemoteDataSource>(*client, instantRetry()), std::make_shared<NoVault>());
        driveService = std::make_shared<DriveService>(drive.url(), dir.filePath("offline"));
        // The drive is connected: its stored token is the one the test drive takes.
        const QJsonObject token = backend.seedDriveToken(userId, DateTime::nowUtc().toIso8601(), 3600);
        drive.setAccessToken(token.value("access_token").toString());
        // The credentials are loaded and awaited before the holder exists, so its uploads find a
        // token ready. Tests that want no token build their own holder on a fresh newDriveSetup()
        // and skip the load.
        driveSetup = newDriveSetup();
        ASSERT_TRUE(awaitTask(driveSetup->loadDriveCredentials()));
        localItems = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db));
        holder = std::make_shared<CloudPersistanceHolder>(auth, DriveTokenSource::of(driveSetup), repository,
                                                          driveService, config, "device-1", nullptr, localItems);
        // Only this holder's states land in the list. Tests that build a second holder have to
        // listen to it with a list of their own.
        listening = holder->listen([this](const S &, const S &state) { states << state; });
        // Sign-in and set-up have already talked to the backend. Emptying the log here lets a test
        // count requests from zero or assert that there were none.
        backend.clearRequests();
    }
    void TearDown() override { settleCache(); }

    // A drive set-up that has loaded nothing: no token.
    std::shared_ptr<DriveSetupHolder> newDriveSetup() {
        return std::make_shared<DriveSetupHolder>(
            std::make_shared<DriveCredentialsRemoteDataSource>(*client, DriveConsentSettings{}, UrlOpener{}));
    }
    // Keeps the order and the repeats, so comparing with a full list also proves that no extra
    // state came in between.
    QStringList kinds() const {
        QStringList out;
        for (const S &s : states) out << kind(s);
        return out;
    }
    // The default local id differs from the one in image(), so a text and an image in the same
    // test count as two items. Two texts made with the default id are the same item to the holder,
    // which several tests rely on.
    ClipboardItem text(const QString &value, qint64 localId = 5) {
        ClipboardItem item = ClipboardItem::fromText(value);
        item.id = localId;
        return item;
    }
    // Writes a real PNG, because uploads read the file from disk and a blur hash is expected of
    // it. The id is part of the file name, so images with different ids do not overwrite each
    // other. The size is read back after saving, which gives the limit tests the exact byte count.
    ClipboardItem image(qint64 localId = 6) {
        const QString path = dir.filePath(QStringLiteral("shot-%1.png").arg(localId));
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 90));
        EXPECT_TRUE(picture.save(path, "PNG"));
        ClipboardItem item =
            ClipboardItem::fromMedia(path, ".png", "image/png", QStringLiteral("shot"), QFileInfo(path).size());
        item.id = localId;
        return item;
    }
    // Counts since the log was last cleared. The query is a separate field and is not compared, so
    // updates of different rows add up under one path.
    int requestsTo(const QByteArray &method, const QString &path) const {
        int n = 0;
        for (const auto &r : backend.requests())
            if (r.method == method && r.path == path) ++n;
        return n;
    }
    // Needs a non-empty list whose last state is saved, deletedItem or an error that carries an
    // item; with another state the final line would dereference null. The reference points into
    // the list, so copy the item if it must outlive the next change to it.
    const ClipboardItem &lastItem() const {
        const S &last = states.last();
        if (const auto *s = last.as<S::Saved>()) return s->item;
        if (const auto *s = last.as<S::DeletedItem>()) return s->item;
        return *last.as<S::Error>()->item;
    }
    // Valid only when the last state is an error, so check the kind first.
    const Failure &lastFailure() const { return states.last().as<S::Error>()->failure; }
    // A file item synced from another device: its row and drive file exist, and its local row
    // has no file yet.
    ClipboardItem syncedFile(const QByteArray &bytes) {
        // The order matters: the drive file comes first because its id goes into the row, the row
        // next because its id goes into the item, and the local copy last so that it holds both.
        // The stored item is returned rather than the one built here, so callers work with what
        // the local repository gave back.
        ClipboardItem item =
            ClipboardItem::fromFile(QString(), ".pdf", "application/pdf", QStringLiteral("Report"), bytes.size());
        item.localPath = std::nullopt;
        item.userId = userId;
        item.driveFileId = drive.addFile(bytes, "application/pdf");
        item.serverId = backend.insertRow("clipboard_items", item.toJson().toQJsonObject());
        item.lastSynced = DateTime::now();
        const Result<ClipboardItem> stored = awaitTask(localItems->create(item));
        EXPECT_TRUE(stored.isValue());
        return stored.value();
    }
    // The backend row's members as the last update of item table row `serverId` sent them.
    QJsonObject lastPatchOf(qint64 serverId) const {
        // Later matches overwrite earlier ones, so the newest update wins. With no matching
        // request the result is an empty object, and comparisons with real values then fail.
        QJsonObject body;
        for (const auto &r : backend.requests())
            if (r.method == "PATCH" && r.path == QLatin1String("/rest/v1/clipboard_items") &&
                r.query == QStringLiteral("id=eq.%1").arg(serverId))
                body = QJsonDocument::fromJson(r.body).object();
        return body;
    }

    // Members are destroyed in reverse order, so the subscription goes first, before the list its
    // callback appends to and before the holder it listens to. Keep it declared last.
    std::shared_ptr<ClipboardRepository> localItems;
    std::shared_ptr<CloudClipboardRepository> repository;
    std::shared_ptr<DriveService> driveService;
    std::shared_ptr<DriveSetupHolder> driveSetup;
    std::shared_ptr<CloudPersistanceHolder> holder;
    QList<S> states;
    Subscription listening;
};

} // namespace

TEST_F(CloudPersistanceHolderTest, ATextGetsItsRowThenUpdatesIt) {
    awaitTask(holder->syncItem(text("hello")));
    EXPECT_EQ(kinds(), (QStringList{"creatingItem", "saved"}));
    // The item was passed in without a user; the holder fills in the signed-in one before it
    // announces the insert.
    EXPECT_EQ(states[0].as<S::CreatingItem>()->item.userId, userId);
    const auto *saved = states.last().as<S::Saved>();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->created);
    // The local id survives the round trip, which lets a listener match the answer to the local
    // row it came from.
    EXPECT_EQ(saved->item.id, 5);
    ASSERT_TRUE(saved->item.serverId);
    EXPECT_TRUE(saved->item.lastSynced);
    EXPECT_EQ(requestsTo("POST", "/rest/v1/clipboard_items"), 1);
    // This header asks the backend to send the inserted row back, which is where the new server id
    // can be read from.
    EXPECT_EQ(backend.requests().last().header("Prefer"), "return=representation");
    EXPECT_EQ(backend.requests().last().header("Authorization"), "Bearer " + client->session()->accessToken.toUtf8());
    EXPECT_EQ(row(*saved->item.serverId).value("text").toString(), "hello");

    ClipboardItem edited = saved->item;
    edited.text = QStringLiteral("edited");
    states.clear();
    awaitTask(holder->syncItem(edited));
    EXPECT_EQ(kinds(), (QStringList{"updatingItem", "saved"}));
    // The created flag tells an insert from an update, since both end in the same kind of state.
    EXPECT_FALSE(states.last().as<S::Saved>()->created);
    EXPECT_EQ(backend.requests().last().method, "PATCH");
    EXPECT_EQ(backend.requests().last().query, QStringLiteral("id=eq.%1").arg(*saved->item.serverId));
    EXPECT_EQ(row(*saved->item.serverId).value("text").toString(), "edited");
}

// User intent decides between silence and an error: a background push that may not go out says
// nothing, while one the user asked for reports syncNotEnabled. A flagged clock gives the same
// failure as sync being off.
TEST_F(CloudPersistanceHolderTest, WhenNothingIsPushed) {
    struct Case {
        const char *name;
        bool enableSync;
        bool clockFlagged;
        bool userIntent;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"sync off", false, false, false, {}},
        {"sync off, asked for", false, false, true, {"error"}},
        {"clock flagged", true, true, false, {}},
        {"clock flagged, asked for", true, true, true, {"error"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        awaitTask(config->setEnableSync(c.enableSync));
        config->setClockUnSynced(c.clockFlagged);
        // Each round uses the same local id, so the pushes held in the two clock cases belong to
        // one item and later produce one row, not two.
        ClipboardItem item = text("quiet");
        item.userIntent = c.userIntent;
        awaitTask(holder->syncItem(item));
        EXPECT_EQ(kinds(), c.expected);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(lastFailure(), Failure::syncNotEnabled());
        }
    }
    awaitTask(config->setEnableSync(true));
    // The push held while the clock was flagged (the newest of the item's) goes once it is right.
    states.clear();
    config->setClockUnSynced(false);
    ASSERT_TRUE(waitUntil([&] { return kinds().size() == 2; }));
    // The wait above stops as soon as two states are there. Draining the queued work and comparing
    // again shows that no second push follows.
    ASSERT_TRUE(runQueuedWork());
    EXPECT_EQ(kinds(), (QStringList{"creatingItem", "saved"}));
    EXPECT_EQ(backend.rows("clipboard_items").size(), 1);
    backend.clearRequests();

    // The local mode sends nothing, whatever was asked for.
    auth->continueWithoutAccount();
    ASSERT_TRUE(auth->isLocalUser());
    states.clear();
    ClipboardItem asked = text("local");
    asked.userIntent = true;
    awaitTask(holder->syncItem(asked));
    awaitTask(holder->syncItem(image()));
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CloudPersistanceHolderTest, AnImageIsUploadedThenItsRowCreated) {
    const ClipboardItem item = image();
    awaitTask(holder->syncItem(item));
    const QStringList seen = kinds();
    // The number of progress states depends on how the upload proceeds, so only the first state
    // and the last two are pinned. Four as the minimum leaves room for at least one more state
    // between them.
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.first(), "uploadingFile");
    EXPECT_EQ(seen.mid(seen.size() - 2), (QStringList{"creatingItem", "saved"}));
    double progress = 0;
    for (const S &s : states) {
        if (const auto *u = s.as<S::UploadingFile>()) {
            EXPECT_TRUE(u->item.uploading);
            EXPECT_EQ(u->item.id, item.id);
            // Progress may stay level or rise but not fall. A missing value counts as 0: the run
            // none, 0.5, 1 passes as 0>=0, 0.5>=0 and 1>=0.5, while a missing value after 0.5
            // would fail.
            EXPECT_GE(u->item.uploadProgress.value_or(0), progress);
            progress = u->item.uploadProgress.value_or(progress);
        }
    }
    const ClipboardItem saved = lastItem();
    EXPECT_FALSE(saved.uploading);
    ASSERT_TRUE(saved.driveFileId);
    ASSERT_TRUE(saved.imgBlurHash);
    EXPECT_FALSE(saved.imgBlurHash->isEmpty());
    QFile source(*item.localPath);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_TRUE(drive.file(*saved.driveFileId)->bytes == source.readAll());
    const QJsonObject stored = row(*saved.serverId);
    EXPECT_EQ(stored.value("driveFileId").toString(), *saved.driveFileId);
    EXPECT_EQ(stored.value("imgBlurHash").toString(), *saved.imgBlurHash);
    // A finished upload must leave no pending entry behind for the item.
    EXPECT_FALSE(driveService->pendingUploadOf(item));

    // Once it has a row, it is only updated.
    drive.clearRequests();
    states.clear();
    awaitTask(holder->syncItem(saved));
    EXPECT_EQ(kinds(), (QStringList{"updatingItem", "saved"}));
    EXPECT_TRUE(drive.requests().isEmpty());
}

// The first upload's row was stored but none of its answers came; the next push uploads the
// file again and takes that row over. The drive keeps one file for the item: the first upload's
// goes, unless another row still names it.
TEST_F(CloudPersistanceHolderTest, ATakenOverRowLeavesOneDriveFileForTheItem) {
    for (const bool namedElsewhere : {false, true}) {
        SCOPED_TRACE(namedElsewhere ? "another row names the first file too" : "no other row names the first file");
        QStringList filesBefore;
        // Both rounds share one drive, so files are counted against this snapshot. From n files
        // the failed push makes n+1 and the second push uploads another; removing the first brings
        // it back to n+1, and keeping it for the other row leaves n+2.
        for (const testdrive::DriveFile &f : drive.files()) filesBefore << f.id;
        // A different local id per round keeps the second round from meeting the row that the
        // first one left behind.
        ClipboardItem item = image(namedElsewhere ? 9 : 8);
        item.deviceId = QStringLiteral("device-1");
        // The first look-up is answered; the insert and every later look-up lose their answers.
        backend.injectFault(BackendFault::storeThenHangUp("POST", "/rest/v1/clipboard_items"));
        backend.injectFault(BackendFault::storeThenHangUp("GET", "/rest/v1/clipboard_items").afterRequests(1));
        states.clear();
        awaitTask(holder->syncItem(item));
        backend.clearFaults();
        ASSERT_EQ(kind(states.last()), "error");
        // To the holder a lost answer looks like a lost connection, although the row was in fact
        // stored.
        EXPECT_EQ(lastFailure().code(), "no_internet");
        ASSERT_EQ(drive.files().size(), filesBefore.size() + 1);
        // The first file's id is found as the one that was not on the drive before.
        QString first;
        for (const testdrive::DriveFile &f : drive.files())
            if (!filesBefore.contains(f.id)) first = f.id;
        // Taken after the failed push, so it already includes the row whose answer was lost. An
        // unchanged count later proves that this row was taken over and not duplicated; the extra
        // one in the second round is the row seeded below.
        const qsizetype rowsBefore = backend.rows("clipboard_items").size();
        if (namedElsewhere) {
            ClipboardItem other = text("another item");
            other.userId = userId;
            other.driveFileId = first;
            backend.insertRow("clipboard_items", other.toJson().toQJsonObject());
        }

        // "Sync" on its card.
        item.userIntent = true;
        states.clear();
        awaitTask(holder->syncItem(item));
        ASSERT_EQ(kind(states.last()), "saved");
        const ClipboardItem saved = lastItem();
        ASSERT_TRUE(saved.driveFileId);
        EXPECT_NE(*saved.driveFileId, first);
        EXPECT_EQ(backend.rows("clipboard_items").size(), rowsBefore + (namedElsewhere ? 1 : 0));
        EXPECT_EQ(row(*saved.serverId).value("driveFileId").toString(), *saved.driveFileId);
        EXPECT_TRUE(drive.file(*saved.driveFileId));
        EXPECT_EQ(drive.file(first).has_value(), namedElsewhere);
        EXPECT_EQ(drive.files().size(), filesBefore.size() + (namedElsewhere ? 2 : 1));
    }
}

// The two rules differ in how they treat user intent: switched-off file sync refuses the upload
// either way, while the size limit holds back only automatic pushes. The limit is inclusive: with
// a file of size s, a limit of s uploads and a limit of s-1 does not.
TEST_F(CloudPersistanceHolderTest, FileRulesBeforeAnUpload) {
    const ClipboardItem item = image();
    const qint64 size = *item.fileSize;
    struct Case {
        const char *name;
        bool fileSync;
        qint64 limit;
        bool userIntent;
        Opt<Failure> failure; // none: uploaded
    };
    const QList<Case> cases = {
        {"file sync off", false, size * 10, false, Failure::fileSyncNotEnabled()},
        {"file sync off, asked for", false, size * 10, true, Failure::fileSyncNotEnabled()},
        {"one byte over the limit", true, size - 1, false, Failure::autoUploadRestriction()},
        {"over the limit, asked for", true, size - 1, true, std::nullopt},
        {"exactly the limit", true, size, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        // Cleared for each case, so that an empty log proves the refusal came before any contact
        // with the drive.
        drive.clearRequests();
        awaitTask(config->setEnableFileSync(c.fileSync));
        awaitTask(config->setDontUploadOver(c.limit));
        ClipboardItem asked = item;
        asked.userIntent = c.userIntent;
        awaitTask(holder->syncItem(asked));
        if (c.failure) {
            EXPECT_EQ(kinds(), QStringList{"error"});
            EXPECT_EQ(lastFailure(), *c.failure);
            EXPECT_EQ(lastItem().userId, userId);
            EXPECT_TRUE(drive.requests().isEmpty());
        } else {
            // The last two cases push the same local item, so the later one meets a backend that
            // already has its row. Only the final state is therefore checked.
            EXPECT_EQ(kinds().last(), "saved");
        }
    }
}

TEST_F(CloudPersistanceHolderTest, FailuresAreShownOnceAndLeaveTheItemLocal) {
    // No drive token: nothing is sent to the drive.
    CloudPersistanceHolder noDrive(auth, DriveTokenSource::of(newDriveSetup()), repository, driveService, config,
                                   "device-1");
    // The fixture's list hears only the fixture's holder, so this one needs its own.
    QList<S> seen;
    Subscription l = noDrive.listen([&](const S &, const S &s) { seen << s; });
    awaitTask(noDrive.syncItem(image()));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].is<S::UploadingFile>());
    const auto *error = seen[1].as<S::Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->failure, Failure::driveNotAvailable());
    // The failed item must leave the uploading state and carry the failure itself, so a listener
    // that stores the item records both.
    EXPECT_FALSE(error->item->uploading);
    EXPECT_EQ(error->item->failure, Failure::driveNotAvailable());
    EXPECT_TRUE(drive.requests().isEmpty());

    // A final upload answer without a file id is a failure; no row is made.
    drive.setOmitFileId(true);
    awaitTask(holder->syncItem(image(7)));
    EXPECT_EQ(kinds().last(), "error");
    EXPECT_EQ(lastFailure().message(), "The drive's answer carries no file id");
    // The hash worked out for the image is kept on the item although the upload failed.
    EXPECT_TRUE(lastItem().imgBlurHash);
    EXPECT_EQ(requestsTo("POST", "/rest/v1/clipboard_items"), 0);

    // A refused insert is told once and not tried again.
    states.clear();
    backend.injectFault(BackendFault::respond("POST", "/rest/v1/clipboard_items", 500, R"({"message":"down"})"));
    awaitTask(holder->syncItem(text("lost?")));
    EXPECT_EQ(kinds(), (QStringList{"creatingItem", "error"}));
    EXPECT_EQ(lastFailure().message(), "down");
    EXPECT_EQ(lastItem().failure, lastFailure());
    EXPECT_FALSE(lastItem().serverId);
    // The log was not cleared in this test, so the single insert also confirms that the two failed
    // image pushes made none.
    EXPECT_EQ(requestsTo("POST", "/rest/v1/clipboard_items"), 1);
}

TEST_F(CloudPersistanceHolderTest, DownloadsOnceAndStoresThePathThroughAnUpdate) {
    const QByteArray bytes = "%PDF-1.4 tiny";
    const ClipboardItem item = syncedFile(bytes);

    awaitTask(holder->downloadFile(item));
    // Waiting for an error as well lets a failed download show up in the comparison below instead
    // of as a plain timeout.
    ASSERT_TRUE(
        waitUntil([&] { return !states.isEmpty() && (states.last().is<S::Saved>() || states.last().is<S::Error>()); }));
    EXPECT_EQ(kinds(), (QStringList{"downloadingFile", "updatingItem", "saved"}));
    EXPECT_TRUE(states[0].as<S::DownloadingFile>()->item.downloading);
    const ClipboardItem saved = lastItem();
    EXPECT_TRUE(saved.modified.isAfter(item.modified)); // the update stamps it
    ASSERT_TRUE(saved.localPath);
    QFile file(*saved.localPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(requestsTo("PATCH", "/rest/v1/clipboard_items"), 1);

    // The file is there: nothing more.
    states.clear();
    awaitTask(holder->downloadFile(saved));
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(CloudPersistanceHolderTest, DeletesTheDriveFileAndTheRow) {
    // Never synced, no drive file: no backend call.
    awaitTask(holder->deleteItem(text("local only")));
    EXPECT_EQ(kinds(), (QStringList{"deletingItem", "deletedItem"}));
    EXPECT_FALSE(lastItem().lastSynced);
    EXPECT_TRUE(backend.requests().isEmpty());

    // A synced image: its drive file goes, its row is marked deleted.
    states.clear();
    awaitTask(holder->syncItem(image()));
    // Keep this copy: the item in the deletedItem state has lost its server id and drive file id,
    // and the checks below need both to look up what was deleted.
    const ClipboardItem synced = lastItem();
    ASSERT_TRUE(synced.serverId);
    states.clear();
    awaitTask(holder->deleteItem(synced));
    EXPECT_EQ(kinds(), (QStringList{"deletingItem", "deletedItem"}));
    const ClipboardItem deleted = lastItem();
    EXPECT_FALSE(deleted.serverId);
    EXPECT_FALSE(deleted.lastSynced);
    EXPECT_FALSE(deleted.driveFileId);
    EXPECT_FALSE(drive.file(*synced.driveFileId));
    const QJsonObject stored = row(*synced.serverId);
    // The row is still there after the delete; it is marked by a timestamp rather than removed.
    EXPECT_FALSE(stored.value("deletedAt").isNull());
    EXPECT_EQ(stored.value("deviceId").toString(), "device-1");

    // No drive token: neither the drive file nor the row is deleted.
    const QString fileId = drive.addFile("x", "image/png");
    ClipboardItem withFile = synced;
    withFile.driveFileId = fileId;
    CloudPersistanceHolder noDrive(auth, DriveTokenSource::of(newDriveSetup()), repository, driveService, config,
                                   "device-1");
    QList<S> seen;
    Subscription l = noDrive.listen([&](const S &, const S &s) { seen << s; });
    backend.clearRequests();
    awaitTask(noDrive.deleteItem(withFile));
    // The drive file is dealt with before the row, and its failure ends the delete. The row that
    // names the file is left untouched, so the file does not become unreachable.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].as<S::Error>()->failure, Failure::driveNotAvailable());
    EXPECT_TRUE(drive.file(fileId));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CloudPersistanceHolderTest, AnUploadWaitsForTheDriveSetUpToSettle) {
    auto setup = newDriveSetup();
    CloudPersistanceHolder waiting(auth, DriveTokenSource::of(setup), repository, driveService, config, "device-1");
    QList<S> seen;
    Subscription l = waiting.listen([&](const S &, const S &s) { seen << s; });
    // The credentials are still being read when the upload asks for a token.
    QCoro::Task<bool> loading = setup->loadDriveCredentials();
    awaitTask(waiting.syncItem(image()));
    EXPECT_TRUE(awaitTask(std::move(loading)));
    ASSERT_FALSE(seen.isEmpty());
    ASSERT_TRUE(seen.last().is<S::Saved>()) << seen.last().toString().toStdString();
    EXPECT_TRUE(seen.last().as<S::Saved>()->item.driveFileId);
}

// The logout's stop: an upload stalled on its chunk and a row insert whose answer is still on
// its way end without a state, so the root listener writes nothing of them locally.
TEST_F(CloudPersistanceHolderTest, AStopDropsWhatTheTransfersInFlightWouldAnswer) {
    drive.stallChunk(1);
    const ClipboardItem picture = image();
    QCoro::Task<void> uploading = holder->syncItem(picture);
    // A PUT logged with status 0 is one the drive has received but not answered, so the upload is
    // known to be in the middle of its chunk when the stop comes.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : drive.requests())
            if (r.method == "PUT" && r.status == 0) return true;
        return false;
    }));
    backend.injectFault(BackendFault::hold("POST", "/rest/v1/clipboard_items"));
    QCoro::Task<void> pushing = holder->syncItem(text("in flight"));
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    // The states announcing the upload and the insert came before the stop and are dropped here,
    // so whatever appears from now on was caused after it.
    states.clear();

    holder->forgetItemTransfers();
    EXPECT_FALSE(driveService->pendingUploadOf(picture));
    // The answer is released only after the stop, so it reaches a push that has already been given
    // up. Both calls must still finish, otherwise the awaits below would hang.
    backend.releaseHeld();
    awaitTask(std::move(uploading));
    awaitTask(std::move(pushing));
    EXPECT_EQ(kinds(), QStringList()) << "neither the stopped upload nor the answered insert is reported";
    EXPECT_EQ(backend.rows("clipboard_items").size(), 1) << "only the insert reached the backend";

    // What begins after the stop is pushed as before.
    backend.clearFaults();
    // The faults are cleared first so that this insert is answered, and the new id makes it an
    // item the stop knew nothing about.
    awaitTask(holder->syncItem(text("after the stop", 7)));
    EXPECT_EQ(kinds(), (QStringList{"creatingItem", "saved"}));
}

// Changes that come while an item's row is being made wait for it; only the newest is sent,
// as an update of that row, and every call ends once the change it brought was sent.
TEST_F(CloudPersistanceHolderTest, OnlyTheNewestChangeWaitingForAPushIsSent) {
    backend.injectFault(BackendFault::hold("POST", "/rest/v1/clipboard_items"));
    const ClipboardItem first = text("v1");
    QCoro::Task<void> creating = holder->syncItem(first);
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    // Both changes are copies of the first item and carry no server id. That the last one still
    // goes out as an update shows that the holder adds the id it got from the create.
    ClipboardItem second = first;
    second.text = QStringLiteral("v2");
    ClipboardItem third = first;
    third.text = QStringLiteral("v3");
    QCoro::Task<void> waitingSecond = holder->syncItem(second);
    QCoro::Task<void> waitingThird = holder->syncItem(third);
    EXPECT_EQ(requestsTo("POST", "/rest/v1/clipboard_items"), 1);

    // Faults are cleared before the held answer is released, so the requests that follow are
    // answered normally.
    backend.clearFaults();
    backend.releaseHeld();
    awaitTask(std::move(waitingThird));
    awaitTask(std::move(waitingSecond));
    awaitTask(std::move(creating));
    // Three calls give two pushes: v1 creates the row, v3 updates it, and v2 is replaced while
    // waiting and gets no state of its own.
    ASSERT_EQ(kinds(), (QStringList{"creatingItem", "saved", "updatingItem", "saved"}));
    // The create's answer already carries the change that follows it.
    const auto *created = states[1].as<S::Saved>();
    ASSERT_TRUE(created->item.serverId);
    // If this state still carried v1, a listener storing it would overwrite the newer local text.
    EXPECT_EQ(created->item.text, "v3");
    const auto *updated = states[3].as<S::Saved>();
    EXPECT_FALSE(updated->created);
    EXPECT_EQ(updated->item.serverId, created->item.serverId);
    EXPECT_EQ(requestsTo("POST", "/rest/v1/clipboard_items"), 1);
    EXPECT_EQ(requestsTo("PATCH", "/rest/v1/clipboard_items"), 1);
    EXPECT_EQ(backend.rows("clipboard_items").size(), 1);
    EXPECT_EQ(row(*created->item.serverId).value("text").toString(), "v3");

    // With nothing under way, each push goes out at once.
    states.clear();
    ClipboardItem fourth = updated->item;
    fourth.text = QStringLiteral("v4");
    awaitTask(holder->syncItem(fourth));
    EXPECT_EQ(kinds(), (QStringList{"updatingItem", "saved"}));
}

// A finished download ends with a state that stores it, also when no push follows.
TEST_F(CloudPersistanceHolderTest, ADownloadEndsSavedWhenNothingIsPushed) {
    struct Case {
        const char *name;
        bool syncOn;
        bool clockFlagged;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"sync off", false, false, {"downloadingFile", "saved"}},
        {"pushed", true, false, {"downloadingFile", "updatingItem", "saved"}},
        {"the clock flagged", true, true, {"downloadingFile", "saved"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new drive file, backend row and local row, because a file that has
        // already been downloaded would produce no states at all.
        const ClipboardItem item = syncedFile("%PDF-1.4 tiny");
        awaitTask(config->setEnableSync(c.syncOn));
        config->setClockUnSynced(c.clockFlagged);
        states.clear();
        awaitTask(holder->downloadFile(item));
        ASSERT_TRUE(waitUntil([&] { return kinds().size() == c.expected.size(); }));
        // Lets a late push surface before the exact comparison, which matters most for the cases
        // that expect none.
        ASSERT_TRUE(runQueuedWork());
        EXPECT_EQ(kinds(), c.expected);
        const ClipboardItem saved = lastItem();
        EXPECT_FALSE(saved.downloading);
        ASSERT_TRUE(saved.localPath);
        EXPECT_TRUE(QFileInfo::exists(*saved.localPath));
    }
    // The update held for the clock goes once it is right.
    states.clear();
    config->setClockUnSynced(false);
    ASSERT_TRUE(waitUntil([&] { return kinds().size() == 2; }));
    EXPECT_EQ(kinds(), (QStringList{"updatingItem", "saved"}));
}

// A download ends with the item as its local row is once the file has come: an edit made
// meanwhile is what the backend row gets and what the `saved` state stores with the new path,
// and an item whose row went meanwhile is not stored again, nor its file kept.
TEST_F(CloudPersistanceHolderTest, ADownloadEndsWithTheItemAsItIsWhenItsFileHasCome) {
    struct Case {
        const char *name;
        std::function<void(ClipboardItem &)> edit; // none: the local row is deleted
    };
    const QList<Case> cases = {
        {"a new title", [](ClipboardItem &i) { i.title = QStringLiteral("Renamed while it came"); }},
        {"a new description", [](ClipboardItem &i) { i.description = QStringLiteral("Read before Friday"); }},
        {"another collection",
         [](ClipboardItem &i) {
             i.collectionId = 4;
             i.serverCollectionId = 42;
         }},
        {"the row deleted", nullptr},
    };
    const QStringList edited = {"title", "description", "collectionId"};
    // Hidden files are counted too, so a leftover under a hidden name would also show. The count
    // is compared with one taken in the same round, since earlier rounds leave their files behind.
    const auto filesStored = [this] {
        return QDir(dir.filePath("offline/files")).entryList(QDir::Files | QDir::Hidden).size();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ClipboardItem item = syncedFile("%PDF-1.4 " + QByteArray(c.name));
        const qsizetype filesBefore = filesStored();
        // Holding the answer opens a window in which the local row can be changed while the
        // download is under way.
        drive.holdDownloads(true);
        states.clear();
        backend.clearRequests();
        QCoro::Task<void> downloading = holder->downloadFile(item);
        ASSERT_TRUE(waitUntil([&] { return drive.heldDownloads() == 1; }));

        Opt<ClipboardItem> now = awaitTask(localItems->get(item.id)).value();
        ASSERT_TRUE(now);
        if (c.edit) {
            // The edit goes through the local repository only and the holder is not told. It can
            // reach the backend only if the holder reads the local row again once the file has
            // come.
            c.edit(*now);
            ASSERT_TRUE(awaitTask(localItems->update(*now)).isValue());
        } else {
            ASSERT_TRUE(awaitTask(localItems->remove(*now)).isValue());
        }
        drive.holdDownloads(false);
        drive.releaseDownloads();
        awaitTask(std::move(downloading));

        if (!c.edit) {
            // Nothing is expected to happen, so there is no state to wait for; the queued work is
            // drained before the absence is checked.
            ASSERT_TRUE(runQueuedWork());
            EXPECT_EQ(kinds(), QStringList{"downloadingFile"});
            EXPECT_EQ(requestsTo("PATCH", "/rest/v1/clipboard_items"), 0);
            EXPECT_EQ(filesStored(), filesBefore) << "the file of a deleted item is not kept";
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return !states.isEmpty() && states.last().is<S::Saved>(); }))
            << kinds().join(", ").toStdString();
        EXPECT_EQ(kinds(), (QStringList{"downloadingFile", "updatingItem", "saved"}));
        const ClipboardItem saved = lastItem();
        EXPECT_EQ(saved.id, item.id);
        ASSERT_TRUE(saved.localPath);
        EXPECT_TRUE(QFileInfo::exists(*saved.localPath));
        const QJsonObject want = now->toJson().toQJsonObject();
        const QJsonObject got = saved.toJson().toQJsonObject();
        const QJsonObject sent = lastPatchOf(*item.serverId);
        // Only these members are compared, because others, such as the path and the modified time,
        // rightly change with the download. Each case checks all three, so the ones it did not
        // edit must also have come through unchanged.
        for (const QString &member : edited) {
            EXPECT_EQ(got.value(member), want.value(member)) << member.toStdString();
            EXPECT_EQ(sent.value(member), want.value(member)) << member.toStdString();
        }
        EXPECT_EQ(saved.collectionId, now->collectionId);
    }
}
