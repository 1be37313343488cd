#include "SyncWorker.h"

#include "clipboard/ItemFiles.h"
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

qint64 linkPulledItems(ObjectDatabase &database, const CollectionLinks &links) {
    Collection<ClipboardItem> &items = database.clipboardItems();
    qint64 count = 0;
    for (const CollectionLink &link : links) {
        database.write([&] {
            QList<ClipboardItem> linked =
                items.query()
                    .where(
                        Condition::compare(Condition::Kind::Equal, QStringLiteral("serverCollectionId"), link.serverId))
                    .where(Condition::isNull(QStringLiteral("collectionId")))
                    .findAll();
            if (linked.isEmpty()) return;
            for (ClipboardItem &item : linked) {
                const qint64 id = item.id;
                item = item.copyWith({.collectionId = link.localId});
                item.id = id;
            }
            items.putAll(linked);
            count += linked.size();
        });
    }
    return count;
}

qint64 removeDeletedItems(ObjectDatabase &database, const QList<qint64> &serverIds) {
    if (serverIds.isEmpty()) return 0;
    QList<Condition> parts;
    for (const qint64 id : serverIds)
        parts << Condition::compare(Condition::Kind::Equal, QStringLiteral("serverId"), SqlValue(id));
    Collection<ClipboardItem> &items = database.clipboardItems();
    const QList<ClipboardItem> found = database.write([&] {
        QList<ClipboardItem> rows = items.query().where(Condition::anyOf(std::move(parts))).findAll();
        QList<qint64> ids;
        for (const ClipboardItem &item : rows) ids << item.id;
        items.removeAll(ids);
        return rows;
    });
    // Only once the rows are gone: a failed write leaves every file where it was.
    for (const ClipboardItem &item : found) deleteLocalFile(item);
    return found.size();
}

namespace {

// A page's write leaves a -wal file of its size. The write after the frames are in the database
// cuts it back, and the cut costs as long as the file is big: it is made here, before the reply,
// so that no later write of the main thread makes it. A reader still on an older state leaves
// the file as it is, for a later write to cut.
void emptyJournal(ObjectDatabase &database) {
    try {
        database.sql().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
    }
}

} // namespace

RequestWorkerEntry syncWorkerEntry(const QString &folder) {
    return RequestWorkerEntry(
        WorkerEntry::fromFunction([folder](const QVariant &message, const WorkerEntry::Reply &reply) {
            try {
                const auto database = [&folder] { return openDatabaseNow({&ClipboardItemSchema()}, folder); };
                qint64 count = 0;
                if (isMessageOf<QList<ClipboardItem>>(message))
                    count = mergePulledItems(*database(), message.value<QList<ClipboardItem>>());
                else if (isMessageOf<CollectionLinks>(message))
                    count = linkPulledItems(*database(), message.value<CollectionLinks>());
                else if (isMessageOf<DeletedItemIds>(message))
                    count = removeDeletedItems(*database(), message.value<DeletedItemIds>().serverIds);
                else
                    throw ArgumentError(QStringLiteral("A sync worker request is a page of items, collection links "
                                                       "or deleted item ids"));
                emptyJournal(*database());
                reply(QVariant::fromValue(count));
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

QCoro::Task<qint64> SyncWorker::merge(QList<ClipboardItem> items) { return ask(QVariant::fromValue(std::move(items))); }

QCoro::Task<qint64> SyncWorker::link(CollectionLinks links) { return ask(QVariant::fromValue(std::move(links))); }

QCoro::Task<qint64> SyncWorker::remove(DeletedItemIds deleted) { return ask(QVariant::fromValue(std::move(deleted))); }

QCoro::Task<qint64> SyncWorker::ask(QVariant request) {
    const QPointer<RequestWorker> worker(m_worker);
    if (!worker) throw WorkerEndedError(QStringLiteral("Worker \"%1\" was not started").arg(kSyncWorkerName));
    auto readiness = worker->ready();
    const bool ready = co_await std::move(readiness);
    if (!worker || !ready)
        throw WorkerEndedError(QStringLiteral("Worker \"%1\" ended before it was ready").arg(kSyncWorkerName));
    auto pending = worker->request(std::move(request));
    const QVariant reply = co_await std::move(pending);
    if (isMessageOf<WorkerFailure>(reply)) throw WorkerTaskError(reply.value<WorkerFailure>());
    if (reply.metaType() != QMetaType::fromType<qint64>())
        throw WorkerError(QStringLiteral("Worker \"%1\" sent a reply that is not a count").arg(kSyncWorkerName));
    co_return reply.value<qint64>();
}

} // namespace quillet
