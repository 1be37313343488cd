#include "SyncManagerHolder.h"

#include "SyncLog.h"
#include "SyncWorker.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/worker/Completion.h"
#include "store/worker/FreedMemory.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace quillet {

namespace {

using S = SyncManagerState;

constexpr qint64 kSyncStatusId = 1;
constexpr qint64 kMicrosPerSecond = 1000000;

Condition equals(const QString &property, qint64 value) {
    return Condition::compare(Condition::Kind::Equal, property, SqlValue(value));
}

// The rows of `page` whose serverId matches none of the later rows': the later row of two
// with one serverId wins. Answers how many were dropped.
template <class E> qint64 keepLaterRows(QList<E> &page) {
    QHash<qint64, qsizetype> lastRowOf;
    for (qsizetype i = 0; i < page.size(); ++i)
        if (page[i].serverId) lastRowOf.insert(*page[i].serverId, i);
    QList<E> kept;
    kept.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i)
        if (!page[i].serverId || lastRowOf.value(*page[i].serverId) == i) kept << std::move(page[i]);
    const qint64 dropped = page.size() - kept.size();
    page = std::move(kept);
    return dropped;
}

// The local rows whose serverId is one of `serverIds`; none when there are none.
Opt<Condition> serverIdIn(const QList<Opt<qint64>> &serverIds) {
    QList<Condition> parts;
    for (const Opt<qint64> &id : serverIds)
        if (id) parts << equals(QStringLiteral("serverId"), *id);
    if (parts.isEmpty()) return std::nullopt;
    return Condition::anyOf(std::move(parts));
}

// How many rows each changed-rows read repeats of the rows before it.
constexpr qint64 kItemPageOverlap = 50;
constexpr qint64 kCollectionPageOverlap = 10;
// How often one table pass may read a page again from further back before it gives up.
constexpr int kMaxRereads = 20;

// Pages through a result set that others change while it is read, by offset, without losing a
// row. A row that leaves the set (deleted elsewhere, or pushed by this device past the device
// filter) moves every later row up; so each read starts `overlap` rows before the end of what
// was read, and a page that shares no row with what was read (more rows left than the overlap)
// is read again from further back. Rows are told apart by their server id: a row already read
// in the pass is not taken again.
class OverlappingPages {
public:
    OverlappingPages(qint64 pageSize, qint64 overlap) : m_pageSize(pageSize), m_overlap(overlap) {}

    // Where the next read starts.
    qint64 offset() const { return std::max<qint64>(0, m_end - m_overlap - m_back); }

    // Takes the ids of the rows a read at offset() answered and answers those the pass meets for
    // the first time. None when the page does not join up with the rows read before: nothing is
    // taken, and the next read starts further back.
    Opt<QSet<qint64>> take(const QList<Opt<qint64>> &rowIds) {
        const qint64 at = offset();
        const auto isTaken = [&](const Opt<qint64> &id) { return id && m_taken.contains(*id); };
        if (at > 0 && std::none_of(rowIds.begin(), rowIds.end(), isTaken)) {
            m_back += m_pageSize - m_overlap;
            return std::nullopt;
        }
        QSet<qint64> fresh;
        for (const Opt<qint64> &id : rowIds)
            if (id && !m_taken.contains(*id)) fresh.insert(*id);
        m_taken.unite(fresh);
        m_end = at + rowIds.size();
        m_back = 0;
        return fresh;
    }

private:
    qint64 m_pageSize;
    qint64 m_overlap;
    qint64 m_end = 0;  // the offset just past the rows read so far
    qint64 m_back = 0; // how much further back than the overlap the next read starts
    QSet<qint64> m_taken;
};

// Whether a row of a page is one the pass has not read before: rows without an id always are.
template <class E> bool isFresh(const E &row, const QSet<qint64> &fresh) {
    return !row.serverId || fresh.contains(*row.serverId);
}

Failure unreadableRowsFailure(qint64 count) {
    return Failure(
        QCoreApplication::translate("SyncManagerHolder", "Entries that could not be read were skipped during sync: %1")
            .arg(count),
        QStringLiteral("sync-unreadable-rows"));
}

Failure rowsMovingFailure() {
    return Failure(QCoreApplication::translate(
                       "SyncManagerHolder", "The entries changed too often while they were synced. Try again later."),
                   QStringLiteral("sync-rows-moving"));
}

// Starts a pass from a timer without anyone waiting for it; its errors end up in the log.
QCoro::Task<void> runUnattended(QPointer<SyncManagerHolder> holder, SyncFlags flags) {
    if (!holder) co_return;
    try {
        co_await holder->syncNow(flags);
    } catch (...) {
        qCCritical(syncLog).noquote() << "The sync pass failed:" << Failure::fromCurrentException().message();
    }
}

} // namespace

// What the steps of one pass share.
struct SyncManagerHolder::Pass {
    Opt<SyncStatus> status;
    DateTime start;
    bool silent = false;
    bool fullCollections = false;
    bool clipboardShown = false;
    bool collectionsShown = false;
    Opt<Failure> mergeFailure;
    // Rows of either table the pass could not read and the user has not heard of yet.
    qint64 unreadable = 0;
    // Whether the pass met a row it could not read at all.
    bool skipped = false;
    // Whether a page went into the database.
    bool merged = false;
    // The last failure of a page the pass emitted.
    Opt<Failure> lastFailure;
    // Set by stopSyncing: from then on the pass writes and emits nothing.
    bool dropped = false;
    // Settled when what the worker is writing for the pass (a page, the links) is written.
    Opt<Completion<>> merging;
    // What the pass answers, for the callers that asked while it ran.
    Completion<Opt<Failure>> outcome;

    Opt<DateTime> lastSync() const { return status ? status->lastSync : std::nullopt; }
};

SyncManagerHolder::SyncManagerHolder(std::shared_ptr<ObjectDatabase> database, std::shared_ptr<AuthHolder> auth,
                                     std::shared_ptr<SyncRepository> repository, QString deviceId, Options options,
                                     QObject *parent)
    : QObject(parent), m_database(std::move(database)), m_auth(std::move(auth)), m_repository(std::move(repository)),
      m_deviceId(std::move(deviceId)), m_options(std::move(options)), m_worker(new SyncWorker(this)) {
    m_worker->start(DatabaseFile::of(*m_database).folder);
}

SyncManagerHolder::~SyncManagerHolder() = default;

DateTime SyncManagerHolder::now() const { return m_options.clock ? m_options.clock() : DateTime::now(); }

Opt<QString> SyncManagerHolder::userId() const { return m_auth->signedInUserId(); }

Opt<SyncStatus> SyncManagerHolder::readSyncStatus() {
    return m_database->read([&] { return m_database->syncStatuses().get(kSyncStatusId); });
}

QCoro::Task<Opt<Failure>> SyncManagerHolder::syncNow(SyncFlags flags) {
    if (m_pass) {
        const Completion<Opt<Failure>> running = m_pass->outcome;
        co_return co_await running;
    }
    const QPointer<SyncManagerHolder> self(this);
    if (m_options.clockChecked) {
        auto checking = m_options.clockChecked();
        co_await std::move(checking);
        if (!self) co_return std::nullopt;
        // Another caller of the same check started its pass first.
        if (m_pass) {
            const Completion<Opt<Failure>> running = m_pass->outcome;
            co_return co_await running;
        }
    }
    if (!m_auth->state().is<AuthState::Authenticated>()) {
        emitState(S::Unknown{});
        co_return std::nullopt;
    }
    if (m_options.isEnabled && !m_options.isEnabled()) {
        emitState(S::Unknown{});
        co_return Failure::syncNotEnabled();
    }
    const DateTime start = now();
    if (!flags.force) {
        const qint64 elapsed =
            m_lastSyncAttempt
                ? (start.microsecondsSinceEpoch() - m_lastSyncAttempt->microsecondsSinceEpoch()) / kMicrosPerSecond
                : 20;
        if (elapsed < m_options.minSyncIntervalSeconds) {
            const Failure failure = Failure::frequentSyncRequest(m_options.minSyncIntervalSeconds - elapsed);
            emitState(S::Failed{failure});
            co_return failure;
        }
        m_lastSyncAttempt = start;
    }

    auto pass = std::make_shared<Pass>();
    // The saved time is the pass's start: rows written elsewhere while it runs are read by
    // the next one.
    pass->start = start;
    m_pass = pass;
    // Whatever way the pass ends (an answer, an error, the holder going), the flags clear,
    // unless a stop has let a later pass begin, and whoever waits for the pass hears of it.
    struct ClearFlags {
        QPointer<SyncManagerHolder> holder;
        std::shared_ptr<Pass> pass;
        ~ClearFlags() {
            pass->outcome.complete(std::nullopt);
            if (!holder || holder->m_pass != pass) return;
            holder->m_pass.reset();
            holder->m_firstSync = false;
        }
    } clearFlags{self, pass};
    try {
        auto running = runPass(pass, flags);
        Opt<Failure> answer = co_await std::move(running);
        pass->outcome.complete(answer);
        co_return answer;
    } catch (...) {
        pass->outcome.fail(std::current_exception());
        throw;
    }
}

QCoro::Task<Opt<Failure>> SyncManagerHolder::runPass(std::shared_ptr<Pass> pass, SyncFlags flags) {
    const QPointer<SyncManagerHolder> self(this);
    pass->status = readSyncStatus();
    pass->silent = flags.silent;
    pass->fullCollections = flags.fullCollections;
    m_firstSync = !pass->status;
    emitState(S::Checking{m_firstSync});

    // Started together: each runs until it waits for the backend.
    QCoro::Task<TablePassResult> items = syncItems(pass);
    QCoro::Task<TablePassResult> collections = syncCollections(pass);
    const TablePassResult itemResult = co_await std::move(items);
    const TablePassResult collectionResult = co_await std::move(collections);
    if (!self || pass->dropped) co_return std::nullopt;
    if (pass->mergeFailure) {
        emitState(S::Failed{*pass->mergeFailure});
        co_return pass->mergeFailure;
    }

    auto relinking = relinkItemsToCollections(pass);
    co_await std::move(relinking);
    if (!self || pass->dropped) co_return std::nullopt;
    // Rows that cannot be read are skipped for good, so the pass is still saved; the user
    // hears of each write of such a row once in the run.
    if (pass->unreadable > 0) emitState(S::Failed{unreadableRowsFailure(pass->unreadable)});
    // A table that failed on any page leaves the last sync where it was, so the rows it never
    // fetched are asked for again.
    const bool failed = itemResult.failure || collectionResult.failure;
    const bool changed = itemResult.changed || collectionResult.changed;
    // A failed pass ends on its failure, so that whoever shows the last state shows that; what
    // it did change is announced first, for the lists to show it.
    // Skipped rows count as read: a pass that met only those is saved, so the next one moves
    // past them.
    const bool read = changed || pass->skipped;
    if (!failed || changed) saveSyncResult(!failed && (read || m_firstSync), !flags.silent, pass->start);
    Opt<Failure> answer;
    if (failed) {
        answer = pass->lastFailure.value_or(itemResult.failure ? *itemResult.failure : *collectionResult.failure);
        emitState(S::Failed{*answer});
    }
    if (pass->merged) {
        auto giving = giveBackFreedMemory();
        co_await std::move(giving);
    }
    co_return answer;
}

void SyncManagerHolder::onSyncPageFailure(const Failure &failure) {
    if (m_pass) m_pass->lastFailure = failure;
    emitState(S::Failed{failure});
}

void SyncManagerHolder::noteUnreadableRows(Pass &pass, const QString &table, const QList<UnreadableRow> &rows,
                                           const QSet<qint64> &fresh) {
    for (const UnreadableRow &row : rows) {
        if (row.id && !fresh.contains(*row.id)) continue;
        pass.skipped = true;
        const QString id = row.id ? QString::number(*row.id) : QStringLiteral("none");
        if (row.id) {
            const QString key = table + QLatin1Char('/') + id + QLatin1Char('/') + row.modified;
            if (m_toldUnreadable.contains(key)) continue;
            m_toldUnreadable.insert(key);
        }
        ++pass.unreadable;
        qCWarning(syncLog).noquote() << QStringLiteral("A pulled row of %1 cannot be read and is skipped (id %2): %3")
                                            .arg(table, id, row.reason);
    }
}

QCoro::Task<TablePassResult> SyncManagerHolder::syncItems(std::shared_ptr<Pass> pass) {
    const QPointer<SyncManagerHolder> self(this);
    // A first pass also takes this device's own rows.
    const Opt<QString> deviceFilter = pass->lastSync() ? Opt<QString>(m_deviceId) : std::nullopt;
    OverlappingPages pages(kSyncItemPage, kItemPageOverlap);
    int rereads = 0;
    qint64 added = 0;
    qint64 updated = 0;
    bool hasMore = true;
    Opt<Failure> failure;
    while (hasMore) {
        emitState(S::Checking{m_firstSync});
        const Opt<QString> user = userId();
        if (!user) {
            failure = Failure::notLoggedIn();
            onSyncPageFailure(*failure);
            break;
        }
        // Worked out again for every page: a long pass keeps its window.
        const DateTime current = now();
        const DateTime windowStart = current.addSeconds(-m_options.syncWindowHours * 3600);
        Opt<DateTime> since = pass->lastSync();
        if (!since || (current.microsecondsSinceEpoch() - since->microsecondsSinceEpoch()) / kMicrosPerSecond / 3600 >=
                          m_options.syncWindowHours)
            since = windowStart;
        SyncQuery query{deviceFilter, since, pages.offset(), *user};
        auto fetching = m_repository->fetchChangedItems(std::move(query));
        Result<PulledPage<ClipboardItem>> page = co_await std::move(fetching);
        if (!self || pass->dropped) co_return {};
        if (page.isFailure()) {
            failure = page.failure();
            onSyncPageFailure(*failure);
            break;
        }
        PulledPage<ClipboardItem> &pulled = page.value();
        const Opt<QSet<qint64>> fresh = pages.take(pulled.rowIds);
        if (!fresh) {
            if (++rereads <= kMaxRereads) continue;
            failure = rowsMovingFailure();
            onSyncPageFailure(*failure);
            break;
        }
        hasMore = pulled.hasMore;
        noteUnreadableRows(*pass, kItemsTable, pulled.unreadable, *fresh);
        pulled.items.removeIf([&](const ClipboardItem &item) { return !isFresh(item, *fresh); });
        const qint64 size = pulled.items.size();
        if (size == 0) continue;
        qint64 matched = 0;
        Completion<> merged;
        pass->merging = merged;
        auto settle = qScopeGuard([merged]() mutable { merged.complete(); });
        try {
            auto merging = m_worker->merge(std::move(pulled.items));
            matched = co_await std::move(merging);
        } catch (...) {
            if (!self || pass->dropped) co_return {};
            const Failure mergeFailure = Failure::fromCurrentException();
            qCCritical(syncLog).noquote() << "Merging a page of pulled items failed:" << mergeFailure.message();
            pass->mergeFailure = mergeFailure;
            onSyncPageFailure(mergeFailure);
            co_return TablePassResult{false, mergeFailure};
        }
        if (!self || pass->dropped) co_return {};
        pass->merged = true;
        added += size - matched;
        updated += matched;
        if (!pass->silent && !pass->clipboardShown) {
            pass->clipboardShown = true;
            emitState(S::PartlySynced{true, false});
        }
    }

    // A table whose changes could not be read leaves its deletions to the next pass, which asks
    // from the same last sync: a backend that does not answer costs one time-out, not two.
    std::pair<qint64, Opt<Failure>> itemDeletions{0, std::nullopt};
    if (!failure) {
        const QString countText = QStringLiteral("Deleted clipboard items count: %1");
        auto deleting = syncDeletions<ClipboardItem>(pass, &SyncRepository::fetchDeletedItems,
                                                     &SyncManagerHolder::applyItemDeletions, countText);
        itemDeletions = co_await std::move(deleting);
        if (!self || pass->dropped) co_return {};
    }
    const auto [deleted, deletionFailure] = itemDeletions;
    const Opt<Failure> passFailure = failure ? failure : deletionFailure;
    if (added == 0 && updated == 0 && deleted <= 0) co_return TablePassResult{false, passFailure};
    emitState(S::ClipboardSynced{added, updated, deleted, pass->silent});
    co_return TablePassResult{true, passFailure};
}

template <typename T>
QCoro::Task<std::pair<qint64, Opt<Failure>>> SyncManagerHolder::syncDeletions(
    std::shared_ptr<Pass> pass, DeletedRows<T> fetch,
    QCoro::Task<qint64> (SyncManagerHolder::*apply)(std::shared_ptr<Pass>, QList<Opt<qint64>>), QString countText) {
    if (!pass->status) co_return std::pair<qint64, Opt<Failure>>{0, std::nullopt};
    const QPointer<SyncManagerHolder> self(this);
    qint64 offset = 0;
    qint64 count = 0;
    bool hasMore = true;
    Opt<Failure> failure;
    while (hasMore) {
        emitState(S::Checking{m_firstSync});
        const Opt<QString> user = userId();
        if (!user) {
            failure = Failure::notLoggedIn();
            onSyncPageFailure(*failure);
            break;
        }
        SyncQuery query{m_deviceId, pass->lastSync(), offset, *user};
        auto fetching = (*m_repository.*fetch)(std::move(query));
        const Result<PulledPage<T>> page = co_await std::move(fetching);
        if (!self || pass->dropped) co_return std::pair<qint64, Opt<Failure>>{0, std::nullopt};
        if (page.isFailure()) {
            failure = page.failure();
            onSyncPageFailure(*failure);
            break;
        }
        hasMore = page.value().hasMore;
        // A deletion needs only the row's id: a row that cannot be read otherwise is applied too.
        const QList<Opt<qint64>> &rowIds = page.value().rowIds;
        offset += rowIds.size();
        if (rowIds.isEmpty()) continue;
        auto applying = (this->*apply)(pass, rowIds);
        count += co_await std::move(applying);
        if (!self || pass->dropped) co_return std::pair<qint64, Opt<Failure>>{0, std::nullopt};
    }
    qCInfo(syncLog).noquote() << countText.arg(count);
    co_return std::pair<qint64, Opt<Failure>>{count, failure};
}

QCoro::Task<qint64> SyncManagerHolder::applyItemDeletions(std::shared_ptr<Pass> pass, QList<Opt<qint64>> serverIds) {
    DeletedItemIds deleted;
    for (const Opt<qint64> &id : serverIds)
        if (id) deleted.serverIds << *id;
    if (deleted.serverIds.isEmpty()) co_return 0;
    Completion<> removed;
    pass->merging = removed;
    auto settle = qScopeGuard([removed]() mutable { removed.complete(); });
    auto removing = m_worker->remove(std::move(deleted));
    co_return co_await std::move(removing);
}

QCoro::Task<TablePassResult> SyncManagerHolder::syncCollections(std::shared_ptr<Pass> pass) {
    const QPointer<SyncManagerHolder> self(this);
    const Opt<DateTime> lastSync = pass->fullCollections ? std::nullopt : pass->lastSync();
    const Opt<QString> deviceFilter = lastSync ? Opt<QString>(m_deviceId) : std::nullopt;
    OverlappingPages pages(kSyncCollectionPage, kCollectionPageOverlap);
    int rereads = 0;
    qint64 added = 0;
    qint64 updated = 0;
    bool hasMore = true;
    Opt<Failure> failure;
    while (hasMore) {
        emitState(S::Checking{m_firstSync});
        const Opt<QString> user = userId();
        if (!user) {
            failure = Failure::notLoggedIn();
            onSyncPageFailure(*failure);
            break;
        }
        SyncQuery query{deviceFilter, lastSync, pages.offset(), *user};
        auto fetching = m_repository->fetchChangedCollections(std::move(query));
        Result<PulledPage<ClipCollection>> page = co_await std::move(fetching);
        if (!self || pass->dropped) co_return {};
        if (page.isFailure()) {
            failure = page.failure();
            onSyncPageFailure(*failure);
            break;
        }
        PulledPage<ClipCollection> &pulled = page.value();
        const Opt<QSet<qint64>> fresh = pages.take(pulled.rowIds);
        if (!fresh) {
            if (++rereads <= kMaxRereads) continue;
            failure = rowsMovingFailure();
            onSyncPageFailure(*failure);
            break;
        }
        hasMore = pulled.hasMore;
        noteUnreadableRows(*pass, kCollectionsTable, pulled.unreadable, *fresh);
        pulled.items.removeIf([&](const ClipCollection &collection) { return !isFresh(collection, *fresh); });
        const qint64 size = pulled.items.size();
        if (size == 0) continue;
        const qint64 matched = mergeCollectionPage(std::move(pulled.items));
        added += size - matched;
        updated += matched;
        if (!pass->silent && !pass->collectionsShown) {
            pass->collectionsShown = true;
            emitState(S::PartlySynced{false, true});
        }
    }

    std::pair<qint64, Opt<Failure>> deletions{0, std::nullopt};
    if (!pass->fullCollections && !failure) {
        const QString countText = QStringLiteral("Deleted clip collection count: %1");
        auto deleting = syncDeletions<ClipCollection>(pass, &SyncRepository::fetchDeletedCollections,
                                                      &SyncManagerHolder::applyCollectionDeletions, countText);
        deletions = co_await std::move(deleting);
        if (!self || pass->dropped) co_return {};
    }
    const Opt<Failure> passFailure = failure ? failure : deletions.second;
    if (added == 0 && updated == 0 && deletions.first <= 0) co_return TablePassResult{false, passFailure};
    emitState(S::CollectionSynced{added, updated, deletions.first, pass->silent});
    co_return TablePassResult{true, passFailure};
}

qint64 SyncManagerHolder::mergeCollectionPage(QList<ClipCollection> page) {
    qint64 matched = keepLaterRows(page);
    Collection<ClipCollection> &stored = m_database->clipCollections();
    m_database->read([&] {
        for (ClipCollection &collection : page) {
            if (!collection.serverId) continue;
            const std::optional<ClipCollection> match =
                stored.query().where(equals(QStringLiteral("serverId"), *collection.serverId)).findFirst();
            if (!match) continue;
            ++matched;
            ClipCollection merged = collection.copyWith({.lastSynced = match->lastSynced});
            merged.id = match->id;
            collection = std::move(merged);
        }
    });
    m_database->write([&] { stored.putAll(page); });
    return matched;
}

QCoro::Task<qint64> SyncManagerHolder::applyCollectionDeletions(std::shared_ptr<Pass>, QList<Opt<qint64>> serverIds) {
    const Opt<Condition> matching = serverIdIn(serverIds);
    if (!matching) co_return 0;
    Collection<ClipCollection> &collections = m_database->clipCollections();
    co_return m_database->write([&] {
        const QList<qint64> ids = collections.query().where(*matching).findIds();
        return collections.removeAll(ids);
    });
}

QCoro::Task<void> SyncManagerHolder::relinkItemsToCollections(std::shared_ptr<Pass> pass) {
    Collection<ClipboardItem> &items = m_database->clipboardItems();
    const qint64 waiting = m_database->read([&] {
        return items.query()
            .where(Condition::isNull(QStringLiteral("collectionId")))
            .where(Condition::notNull(QStringLiteral("serverCollectionId")))
            .count();
    });
    if (waiting == 0) co_return;
    CollectionLinks links;
    for (const ClipCollection &collection :
         m_database->clipCollections().query().where(Condition::notNull(QStringLiteral("serverId"))).findAll())
        links << CollectionLink{*collection.serverId, collection.id};
    if (links.isEmpty()) co_return;
    // The items are rewritten by the worker: they may be many, and their texts long.
    Completion<> linked;
    pass->merging = linked;
    auto settle = qScopeGuard([linked]() mutable { linked.complete(); });
    auto linking = m_worker->link(std::move(links));
    co_await std::move(linking);
}

void SyncManagerHolder::saveSyncResult(bool save, bool refreshLocalCache, const DateTime &passStart) {
    const Opt<SyncStatus> stored = readSyncStatus();
    const bool firstBuild = !stored;
    DateTime lastSynced = passStart;
    if (save) {
        SyncStatus status;
        status.lastSync = passStart;
        status.id = kSyncStatusId;
        m_database->write([&] { m_database->syncStatuses().put(status); });
    } else {
        lastSynced = stored && stored->lastSync ? *stored->lastSync : now();
    }
    emitState(S::Synced{lastSynced, refreshLocalCache, firstBuild});
}

void SyncManagerHolder::startAutoSync(std::chrono::milliseconds interval) {
    stopAutoSync();
    if (interval.count() <= 0) return;
    auto *timer = new QTimer(this);
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, [this] { runUnattended(this, SyncFlags{.silent = true, .force = true}); });
    timer->start();
    m_autoSyncTimer = timer;
}

void SyncManagerHolder::stopAutoSync() {
    if (m_autoSyncTimer) {
        m_autoSyncTimer->stop();
        m_autoSyncTimer->deleteLater();
    }
    m_autoSyncTimer = nullptr;
}

QCoro::Task<void> SyncManagerHolder::stopSyncing() {
    stopAutoSync();
    const std::shared_ptr<Pass> pass = std::exchange(m_pass, nullptr);
    if (!pass) co_return;
    m_firstSync = false;
    pass->dropped = true;
    qCInfo(syncLog) << "The sync pass in flight was stopped; what it still fetches is dropped.";
    if (pass->merging && !pass->merging->isSettled()) {
        const Completion<> merging = *pass->merging;
        co_await merging;
    }
}

void SyncManagerHolder::resetSyncManager() {
    m_database->write([&] { m_database->syncStatuses().clear(); });
    m_toldUnreadable.clear();
    emitState(S::Unknown{});
}

} // namespace quillet
