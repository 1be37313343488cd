#pragma once

#include "model/ClipboardItem.h"
#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "store/datasource/ClipboardItemDataSource.h"
#include "store/worker/Completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace quillet {

class AppConfigHolder;
class AuthHolder;
class BackendWriteGate;
class ClipboardRepository;
class DriveService;
class DriveSetupHolder;

// What the holder needs of the drive set-up: a wait while it settles (a load or a refresh
// under way) and a valid access token, or none when the drive is not connected.
struct DriveTokenSource {
    std::function<QCoro::Task<void>()> waitSettled;
    std::function<QCoro::Task<Opt<QString>>()> validToken;

    // The drive set-up holder's wait and tokens.
    static DriveTokenSource of(std::shared_ptr<DriveSetupHolder> setup);
};

// Mirrors one item at a time into the account: creates or updates its row in the backend
// table, uploads the file of a file or media item to the drive before the row is created,
// downloads such a file for offline use and deletes an item's drive file and row. It never
// writes the local database: every outcome is a state, which the root listener stores.
// Every write to the backend or the drive goes through the gate: while the clock is flagged
// it is held there and sent once a check finds the clock right. Main thread only; operations
// on different items run side by side.
class CloudPersistanceHolder : public QObject, public StateHolder<CloudPersistanceState> {
    Q_OBJECT
public:
    // `localItems` is the local history the root listener stores the states in; a finished
    // download reads its item's row there. Without it, the downloaded item is taken as it is.
    CloudPersistanceHolder(std::shared_ptr<AuthHolder> auth, DriveTokenSource driveSetup,
                           std::shared_ptr<ClipboardRepository> cloudRepository, std::shared_ptr<DriveService> drive,
                           std::shared_ptr<AppConfigHolder> config, QString deviceId,
                           std::shared_ptr<BackendWriteGate> gate = nullptr,
                           std::shared_ptr<ClipboardRepository> localItems = nullptr, QObject *parent = nullptr);

    CloudPersistanceHolder(const CloudPersistanceHolder &) = delete;
    CloudPersistanceHolder &operator=(const CloudPersistanceHolder &) = delete;
    ~CloudPersistanceHolder() override;

    // Pushes one item: nothing for the local mode or without a signed-in user; with sync off
    // (or the clock flagged) only an item the user asked for gets the "sync-not-enabled" error,
    // and with the clock flagged the push is held until the clock is found right.
    // An item with a row is updated (a file item is not uploaded again); a new text or link gets
    // its row; a new file or media item is uploaded first. Ends once its outcome is emitted.
    // One push per stored item is under way at a time: a change that comes meanwhile waits and
    // is then sent as an update of the row that push made (only the newest waiting change is
    // sent), and the `saved` state of the first push already carries it. A change of an item
    // deleted meanwhile is dropped.
    QCoro::Task<void> syncItem(ClipboardItem item);
    // Creates the item's row and emits how it went. When the item was deleted while its row was
    // being made, nothing is emitted and the new row is soft-deleted (its drive file too).
    QCoro::Task<void> createItemInCloud(ClipboardItem item);
    // The upload and the item's blur hash side by side; the row follows once both are done.
    QCoro::Task<void> uploadFileItem(ClipboardItem item);
    // Emits `uploadingFile` with `item` at sent ÷ total.
    void onUploadProgress(const ClipboardItem &item, qint64 sent, qint64 total);
    // Fetches the file of a synced file or media item; nothing when it is there or on its way.
    // A finished download adds the new local path to the item as its local row is by then (a
    // title, description or collection changed meanwhile stays) and updates the backend row
    // with that, whose `saved` state stores it; when that push stores nothing (sync off, the
    // clock flagged, a failed update), the download ends with a `saved` state of that item all
    // the same, so its file is kept. When the item's row went meanwhile, its file goes too and
    // nothing is stored or pushed; when its row cannot be read, the file goes and the failure
    // is the download's.
    QCoro::Task<void> downloadFile(ClipboardItem item);
    // Stops the item's transfers, deletes its drive file and soft-deletes its row; a never
    // synced item is only reported deleted. A push of the item under way ends without a state
    // and soft-deletes the row it made or wrote; a change waiting to be pushed is dropped, and
    // an upload stopped by the delete ends silently. While the clock is flagged the item is
    // reported deleted at once and its drive file and row are deleted once the clock is right.
    QCoro::Task<void> deleteItem(ClipboardItem item);

    // For the logout: stops every upload and download at once, and every operation begun
    // before it ends without a state, so none of their outcomes reaches the local database.
    void forgetItemTransfers();

private:
    // How one push of an item ended.
    struct PushOutcome {
        Opt<ClipboardItem> saved = std::nullopt; // the item as its row now is, after a `saved` state
        bool deleted = false;                    // the item was deleted while it was being pushed
    };
    // A change of an item that came while the item's push was under way. Its callers wait for
    // `done`, which resumes them from the event loop even when the holder has gone by then.
    struct WaitingChange {
        ClipboardItem item;
        Completion<PushOutcome> done; // once it was sent, or dropped
    };
    // The pushes of one stored item while one is under way.
    struct ItemPushes {
        std::shared_ptr<WaitingChange> waiting; // sent once the push under way ends
        std::shared_ptr<WaitingChange> sending; // the waiting change being sent now
        bool deleted = false;                   // the item was deleted meanwhile
        bool transfersStopped = false;          // a delete stopped its upload, whatever it did next
    };

    // Pushes the item now, or after the push of it that is under way.
    QCoro::Task<PushOutcome> pushInTurn(ClipboardItem item);
    QCoro::Task<PushOutcome> pushNow(ClipboardItem item);
    QCoro::Task<PushOutcome> uploadThenCreate(ClipboardItem item);
    // Creates the item's row, or updates the one it has, and emits how it went.
    QCoro::Task<PushOutcome> writeItemRow(ClipboardItem item, bool create);
    // The row of an item deleted while it was being pushed: soft-deleted, with the drive file
    // its upload made. Failures are only logged.
    QCoro::Task<void> removeRowOfDeleted(ClipboardItem written, bool madeByUpload);
    // The account's part of a delete whose item is gone here: its drive file and its row, now
    // or, while the clock is flagged, once it is found right. Failures are only logged.
    QCoro::Task<void> sendDelete(ClipboardItem item, quint64 generation);
    // Deletes the drive files `driveFileIds` of `item` (a deleted item's, or those of rows its
    // new row took over that no row names any more); failures are only logged, after `stays`.
    QCoro::Task<void> removeDriveFiles(ClipboardItem item, QStringList driveFileIds, QString stays);
    // The repository's update, in the form of a create's answer.
    static QCoro::Task<Result<CreatedItem>> updatedRow(std::shared_ptr<ClipboardRepository> repository,
                                                       ClipboardItem item);
    // Hands the gate a push, or the account's part of a delete, to send once the clock is right.
    void holdPush(const ClipboardItem &item);
    void holdDelete(const ClipboardItem &item);
    static QCoro::Task<void> sendHeld(QPointer<CloudPersistanceHolder> self, quint64 generation, ClipboardItem item,
                                      bool deletion);
    // Ends a finished download: gives the item's current local row the new path, pushes it and,
    // when that push stores nothing, emits it as saved.
    QCoro::Task<void> endDownload(ClipboardItem called, ClipboardItem downloaded, quint64 generation);
    bool deletedWhilePushing(const ClipboardItem &item) const;
    bool transfersStoppedByDelete(const ClipboardItem &item) const;
    // Ends every waiting change without sending it.
    void dropWaitingChanges();
    void settle(const std::shared_ptr<WaitingChange> &change, PushOutcome outcome);
    // Gives the drive a valid token of the drive set-up for a transfer of `item` begun in
    // `generation`. False when the transfer must end: the holder went or stopped (no state),
    // or there is no token (the item's "drive not available" error).
    QCoro::Task<bool> handDriveToken(ClipboardItem item, quint64 generation);
    // Whether an operation begun in `generation` may still emit its outcome.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }

    std::shared_ptr<AuthHolder> m_auth;
    DriveTokenSource m_driveSetup;
    std::shared_ptr<ClipboardRepository> m_cloudRepository;
    std::shared_ptr<DriveService> m_drive;
    std::shared_ptr<AppConfigHolder> m_config;
    QString m_deviceId;
    std::shared_ptr<BackendWriteGate> m_gate;
    std::shared_ptr<ClipboardRepository> m_localItems;
    // Counts the stops: an operation keeps the count it began with.
    quint64 m_generation = 0;
    // By local id, the stored items whose push is under way.
    std::map<qint64, ItemPushes> m_pushes;
};

} // namespace quillet
