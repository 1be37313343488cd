#include "SyncWorker.h"

#include "model/Errors.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/StoredCollections.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"

#include <QHash>

#include <exception>

namespace quillet {

qint64 mergePulledItems(ObjectDatabase &database, QList<ClipboardItem> items) {
    // Rows of one page that share a serverId would otherwise both be added as new items; the
    // later row is the one kept, and the earlier ones count as merged into it.
    QHash<qint64, qsizetype> lastRowOf;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].serverId) lastRowOf.insert(*items[i].serverId, i);
    QList<ClipboardItem> page;
    page.reserve(items.size());
    qint64 count = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].serverId && lastRowOf.value(*items[i].serverId) != i) {
            ++count;
            continue;
        }
        page << std::move(items[i]);
    }

    Collection<ClipboardItem> &stored = database.clipboardItems();
    database.read([&] {
        for (ClipboardItem &item : page) {
            if (!item.serverId) continue;
            const std::optional<ClipboardItem> match =
                stored.query()
                    .where(Condition::compare(Condition::Kind::Equal, QStringLiteral("serverId"), *item.serverId))
                    .findFirst();
            if (!match) continue;
            ++count;
            ClipboardItem merged = item.copyWith({.lastSynced = match->lastSynced, .localPath = match->localPath});
            merged.id = match->id;
            item = std::move(merged);
        }
    });
    database.write([&] { stored.putAll(page); });
    return count;
}

RequestWorkerEntry syncWorkerEntry(const QString &folder) {
    return RequestWorkerEntry(
        WorkerEntry::fromFunction([folder](const QVariant &message, const WorkerEntry::Reply &reply) {
            try {
                if (!message.canConvert<QList<ClipboardItem>>())
                    throw ArgumentError(QStringLiteral("A sync worker request is a page of items"));
                ObjectDatabase *database = openDatabaseNow({&ClipboardItemSchema()}, folder);
                reply(QVariant::fromValue(mergePulledItems(*database, message.value<QList<ClipboardItem>>())));
            } catch (...) {
                reply(QVariant::fromValue(describeFailure(std::current_exception())));
            }
        }));
}

SyncWorker::SyncWorker(QObject *parent) : QObject(parent) {}

SyncWorker::~SyncWorker() = default; // the RequestWorker child disposes of the thread

void SyncWorker::start(const QString &folder) {
    if (m_worker) return;
    auto *worker = new RequestWorker(this);
    worker->start(syncWorkerEntry(folder), kSyncWorkerName);
    m_worker = worker;
}

QCoro::Task<qint64> SyncWorker::merge(QList<ClipboardItem> items) {
    const QPointer<RequestWorker> worker(m_worker);
    if (!worker) throw WorkerEndedError(QStringLiteral("Worker \"%1\" was not started").arg(kSyncWorkerName));
    auto readiness = worker->ready();
    const bool ready = co_await std::move(readiness);
    if (!worker || !ready)
        throw WorkerEndedError(QStringLiteral("Worker \"%1\" ended before it was ready").arg(kSyncWorkerName));
    auto pending = worker->request(QVariant::fromValue(std::move(items)));
    const QVariant reply = co_await std::move(pending);
    if (isMessageOf<WorkerFailure>(reply)) throw WorkerTaskError(reply.value<WorkerFailure>());
    if (reply.metaType() != QMetaType::fromType<qint64>())
        throw WorkerError(QStringLiteral("Worker \"%1\" sent a reply that is not a count").arg(kSyncWorkerName));
    co_return reply.value<qint64>();
}

} // namespace quillet
