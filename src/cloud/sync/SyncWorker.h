#pragma once

#include "model/ClipboardItem.h"
#include "store/worker/RequestWorker.h"
#include "store/worker/RequestWorkerEntry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace quillet {

class ObjectDatabase;

// Pages of pulled items are merged into the local database on a worker thread of their own,
// "SyncWorker", which opens the database for itself. A request is one page (a
// QList<ClipboardItem>), its reply the number of page items that replaced a stored item, or
// a WorkerFailure when the merge failed (the worker keeps running). A CollectionLinks request
// gives pulled items their local collection, a DeletedItemIds request removes the items
// deleted elsewhere; their replies are the number of items linked or removed.

// The local id of the collection whose server id pulled items name as their collection.
struct CollectionLink {
    qint64 serverId = 0;
    qint64 localId = 0;
};
using CollectionLinks = QList<CollectionLink>;

// The server ids of item rows deleted in the cloud.
struct DeletedItemIds {
    QList<qint64> serverIds;
};

inline const QString kSyncWorkerName = QStringLiteral("SyncWorker");
// The start data's entry naming the folder of the database file.
inline const QString kSyncWorkerFolderKey = QStringLiteral("folder");

// ---- Worker side (plain functions, so tests can run them on any thread) ----

// Merges one page into `database`: each item whose serverId matches a stored item takes that
// item's database id, lastSynced and localPath and replaces it; the others are added. Rows of
// one page with the same serverId become one record, the later row's. One read and one write
// transaction. Answers how many page items went into an existing record. Throws what the
// database throws; nothing is written then.
qint64 mergePulledItems(ObjectDatabase &database, QList<ClipboardItem> items);

// Gives every stored item that names one of the links' server ids as its collection, and has
// no local collection, that link's local id; one write transaction per link, in order.
// Answers how many items were linked. Throws what the database throws.
qint64 linkPulledItems(ObjectDatabase &database, const CollectionLinks &links);

// Removes the stored items whose serverId is one of `serverIds` in one write transaction, then
// their local files. Answers how many items were removed. Throws what the database throws;
// nothing is removed then.
qint64 removeDeletedItems(ObjectDatabase &database, const QList<qint64> &serverIds);

// What the worker thread runs: it opens the database of `folder` at its first request and
// keeps it open for the life of the thread.
RequestWorkerEntry syncWorkerEntry(const QString &folder);

// ---- Main side ----

// The main thread's handle on the "SyncWorker". Main thread only.
class SyncWorker : public QObject {
    Q_OBJECT

public:
    explicit SyncWorker(QObject *parent = nullptr);
    ~SyncWorker() override;

    // Starts the worker thread for the database in `folder`, once.
    void start(const QString &folder);
    bool isStarted() const { return m_worker != nullptr; }

    // Waits until the worker is ready, sends the page and answers the matched count. Throws
    // the merge's error again (its type name and message kept), WorkerEndedError when the
    // worker ended before it answered.
    QCoro::Task<qint64> merge(QList<ClipboardItem> items);
    // Waits until the worker is ready and links the pulled items (linkPulledItems); answers how
    // many were linked. Throws as merge does.
    QCoro::Task<qint64> link(CollectionLinks links);
    // Waits until the worker is ready and removes the items (removeDeletedItems); answers how
    // many were removed. Throws as merge does.
    QCoro::Task<qint64> remove(DeletedItemIds deleted);
    // Pages sent to the worker and not answered yet.
    int pendingCount() const { return m_worker ? m_worker->pendingCount() : 0; }

private:
    QCoro::Task<qint64> ask(QVariant request);

    QPointer<RequestWorker> m_worker;
};

} // namespace quillet

Q_DECLARE_METATYPE(QList<quillet::ClipboardItem>)
Q_DECLARE_METATYPE(quillet::CollectionLinks)
Q_DECLARE_METATYPE(quillet::DeletedItemIds)
