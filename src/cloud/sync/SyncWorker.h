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
// a WorkerFailure when the merge failed (the worker keeps running).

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
    // Pages sent to the worker and not answered yet.
    int pendingCount() const { return m_worker ? m_worker->pendingCount() : 0; }

private:
    QPointer<RequestWorker> m_worker;
};

} // namespace quillet

Q_DECLARE_METATYPE(QList<quillet::ClipboardItem>)
