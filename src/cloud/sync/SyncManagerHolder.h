#pragma once

#include "model/AppConfig.h"
#include "model/ClipCollection.h"
#include "model/ClipboardItem.h"
#include "model/Failure.h"
#include "model/Result.h"
#include "model/state/StateHolder.h"
#include "model/state/SyncManagerState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace quillet {

class AuthHolder;
class ObjectDatabase;
class SyncRepository;
struct SyncQuery;
struct UnreadableRow;
template <class T> struct PulledPage;
class SyncWorker;

// The flags of one pull sync pass.
struct SyncFlags {
    // No partlySynced states and no refresh request in synced: the auto-sync timer's passes.
    bool silent = false;
    // The collection pass reads every collection row of the user, as on a first pass.
    bool fullCollections = false;
    // Skips the minimum interval between passes and does not record the attempt.
    bool force = false;
};

// What one table pass found: whether it changed anything locally, and its failure.
struct TablePassResult {
    bool changed = false;
    Opt<Failure> failure = {};
};

// Brings the local database up to date with the signed-in user's backend tables: pulls the
// item and collection rows that other devices changed since the last saved pass, applies
// their deletions, links pulled items to their local collections and records when the pass
// began (SyncStatus, row 1). It only reads from the backend. Item pages are merged on the
// "SyncWorker" thread, collection pages on the main thread. Main thread only.
class SyncManagerHolder : public QObject, public StateHolder<SyncManagerState> {
    Q_OBJECT
public:
    struct Options {
        qint64 minSyncIntervalSeconds = 15;
        // How far back a pass reaches for items when it has no recent last sync.
        qint64 syncWindowHours = 1440;
        // The device clock; the system clock by default.
        std::function<DateTime()> clock;
        // Whether the user has sync switched on and the clock is not flagged; on when empty.
        std::function<bool()> isEnabled;
        // Awaited before a pass asks isEnabled: the device-time check under way, if any.
        std::function<QCoro::Task<void>()> clockChecked;
    };

    // Starts the "SyncWorker" at once, for the database's own file.
    SyncManagerHolder(std::shared_ptr<ObjectDatabase> database, std::shared_ptr<AuthHolder> auth,
                      std::shared_ptr<SyncRepository> repository, QString deviceId, Options options,
                      QObject *parent = nullptr);
    SyncManagerHolder(std::shared_ptr<ObjectDatabase> database, std::shared_ptr<AuthHolder> auth,
                      std::shared_ptr<SyncRepository> repository, QString deviceId, QObject *parent = nullptr)
        : SyncManagerHolder(std::move(database), std::move(auth), std::move(repository), std::move(deviceId), {},
                            parent) {}
    ~SyncManagerHolder() override;

    // One pass. While another pass runs (or starts after the same device-time check) no second
    // one begins: the call waits for the running pass and answers what it answers, or throws
    // what it throws. Answers none after emitting unknown when no account is signed in; switched off (or the clock flagged) it emits unknown and
    // answers the "sync-not-enabled" failure. Unless forced, a pass within the minimum interval
    // of the last attempt is refused with the "frequent-sync-request" failure (emitted as
    // failed and answered). A failed page is emitted as failed at once and the pass goes on;
    // a pass with a failed page ends on failed with the last such failure, after its synced
    // state when it changed anything, and answers that failure. A merge that fails ends the
    // pass with its failure. Rows that cannot be read are skipped, the pass goes on and is
    // saved, and one failed state ("sync-unreadable-rows") tells how many there were that no
    // earlier pass of the run told of. Pages are read so that rows leaving the result meanwhile
    // move no row past the pass. Errors of the local database are thrown.
    QCoro::Task<Opt<Failure>> syncNow(SyncFlags flags = {});

    // The stored SyncStatus, row 1, or none.
    Opt<SyncStatus> readSyncStatus();

    // A periodic silent, forced pass every `interval`; a zero interval stops the timer.
    void startAutoSync(std::chrono::milliseconds interval);
    void stopAutoSync();
    bool isAutoSyncRunning() const { return m_autoSyncTimer != nullptr; }

    // For the logout: empties the SyncStatus collection in one write transaction, then emits
    // unknown.
    void resetSyncManager();

    // For the logout, before the local data goes: stops the timer and drops the pass in flight.
    // Whatever that pass still fetches is written nowhere and emits no state; it ends on its
    // own when its request does. Completes once a page the pass had already handed to the
    // worker is written, so nothing of the pass reaches the database after this.
    QCoro::Task<void> stopSyncing();

    bool isSyncing() const { return m_pass != nullptr; }
    // The start of the last pass that was not forced.
    const Opt<DateTime> &lastSyncAttempt() const { return m_lastSyncAttempt; }
    SyncWorker &worker() const { return *m_worker; }

private:
    struct Pass;

    DateTime now() const;
    QCoro::Task<Opt<Failure>> runPass(std::shared_ptr<Pass> pass, SyncFlags flags);
    // The pass's steps; each table pass answers whether it changed anything and its failure.
    QCoro::Task<TablePassResult> syncItems(std::shared_ptr<Pass> pass);
    QCoro::Task<TablePassResult> syncCollections(std::shared_ptr<Pass> pass);
    // The rows of one table deleted in the cloud since the pass's last sync, page by page, each
    // page removed here with apply; answers how many were removed and the failure that ended it.
    template <typename T> using DeletedRows = QCoro::Task<Result<PulledPage<T>>> (SyncRepository::*)(SyncQuery);
    template <typename T>
    QCoro::Task<std::pair<qint64, Opt<Failure>>>
    syncDeletions(std::shared_ptr<Pass> pass, DeletedRows<T> fetch,
                  QCoro::Task<qint64> (SyncManagerHolder::*apply)(std::shared_ptr<Pass>, QList<Opt<qint64>>),
                  QString countText);
    qint64 mergeCollectionPage(QList<ClipCollection> page);
    // Remove the local rows whose serverId is one of `serverIds`; answer how many went.
    // The items are removed by the worker: finding them reads whole rows.
    QCoro::Task<qint64> applyItemDeletions(std::shared_ptr<Pass> pass, QList<Opt<qint64>> serverIds);
    QCoro::Task<qint64> applyCollectionDeletions(std::shared_ptr<Pass> pass, QList<Opt<qint64>> serverIds);
    // Notes the rows of `table` that a page could not read and the pass meets for the first
    // time (`fresh`, or without an id); counts and logs those the run has not told of yet, each
    // write of a row once.
    void noteUnreadableRows(Pass &pass, const QString &table, const QList<UnreadableRow> &rows,
                            const QSet<qint64> &fresh);
    // Gives pulled items the local id of the collection their serverCollectionId names, on the
    // worker; items whose collection is not stored locally wait for a later pass.
    QCoro::Task<void> relinkItemsToCollections(std::shared_ptr<Pass> pass);
    void saveSyncResult(bool save, bool refreshLocalCache, const DateTime &passStart);
    void onSyncPageFailure(const Failure &failure);
    Opt<QString> userId() const;

    std::shared_ptr<ObjectDatabase> m_database;
    std::shared_ptr<AuthHolder> m_auth;
    std::shared_ptr<SyncRepository> m_repository;
    QString m_deviceId;
    Options m_options;
    // The pass in flight, if any.
    std::shared_ptr<Pass> m_pass;
    QPointer<QTimer> m_autoSyncTimer;
    Opt<DateTime> m_lastSyncAttempt;
    bool m_firstSync = false;
    // The unreadable rows already told of in this run ("<table>/<id>/<modified>"); forgotten
    // at the logout.
    QSet<QString> m_toldUnreadable;
    SyncWorker *m_worker; // a child
};

} // namespace quillet
