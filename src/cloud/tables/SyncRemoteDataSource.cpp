#include "SyncRemoteDataSource.h"

#include "BackendTables.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "store/repository/Guarded.h"

#include <vector>

namespace quillet {

namespace {

// The owner filter comes first.
TableQuery syncQuery(const QString &table, const SyncQuery &q) {
    TableQuery query(table);
    query.eq(QStringLiteral("userId"), q.userId);
    return query;
}

void otherDevice(TableQuery &query, const SyncQuery &q) {
    if (q.deviceId && !q.deviceId->isEmpty()) query.neq(QStringLiteral("deviceId"), *q.deviceId);
}

void page(TableQuery &query, const SyncQuery &q, qint64 size) { newestFirst(query, q.offset, size); }

// Rows marked deleted since the last pass, from other devices.
TableQuery deletedSince(const QString &table, const SyncQuery &q, qint64 size) {
    TableQuery query = syncQuery(table, q);
    query.gte(QStringLiteral("deletedAt"), filterTime(*q.since));
    otherDevice(query, q);
    page(query, q, size);
    return query;
}

// Nothing before a first pass: there is no deletion to apply yet.
template <class T, class Read>
QCoro::Task<PagedResult<T>> deletedPage(BackendClient &client, QString table, SyncQuery q, qint64 size, Read read) {
    if (!q.since) {
        const PagedResult<T> none;
        co_return none;
    }
    co_return co_await readPage<T>(client, deletedSince(table, q, size), size, read);
}

ClipboardItem pulledItem(const QJsonObject &row) {
    ClipboardItem item = ClipboardItem::fromJson(row);
    item.lastSynced = DateTime::now();
    return item;
}

ClipCollection collectionRowToLocal(const QJsonObject &row) {
    ClipCollection c = ClipCollection::fromJson(row);
    c.lastSynced = DateTime::now();
    return c;
}

} // namespace

QCoro::Task<PagedResult<ClipboardItem>> SyncRemoteDataSource::fetchChangedItemsPage(SyncQuery q) {
    if (!q.since) throw ArgumentError(QStringLiteral("A changed-items read needs the time of the last pass"));
    TableQuery query = syncQuery(kItemsTable, q);
    query.isNull(QStringLiteral("deletedAt")).gt(QStringLiteral("modified"), filterTime(*q.since));
    otherDevice(query, q);
    page(query, q, kSyncItemPage);
    co_return co_await readPage<ClipboardItem>(m_client, query, kSyncItemPage, pulledItem);
}

QCoro::Task<PagedResult<ClipboardItem>> SyncRemoteDataSource::fetchDeletedItemsPage(SyncQuery q) {
    return deletedPage<ClipboardItem>(m_client, kItemsTable, std::move(q), kSyncItemPage, &ClipboardItem::fromJson);
}

QCoro::Task<PagedResult<ClipCollection>> SyncRemoteDataSource::fetchChangedCollectionsPage(SyncQuery q) {
    TableQuery query = syncQuery(kCollectionsTable, q);
    query.isNull(QStringLiteral("deletedAt"));
    if (q.since) query.gt(QStringLiteral("modified"), filterTime(*q.since));
    otherDevice(query, q);
    page(query, q, kSyncCollectionPage);
    co_return co_await readPage<ClipCollection>(m_client, query, kSyncCollectionPage, collectionRowToLocal);
}

QCoro::Task<PagedResult<ClipCollection>> SyncRemoteDataSource::fetchDeletedCollectionsPage(SyncQuery q) {
    return deletedPage<ClipCollection>(m_client, kCollectionsTable, std::move(q), kSyncCollectionPage,
                                       &ClipCollection::fromJson);
}

QCoro::Task<PagedResult<ClipboardItem>> SyncRepository::changedAndDecrypted(SyncQuery query) {
    const PagedResult<ClipboardItem> page = co_await m_remote->fetchChangedItemsPage(std::move(query));
    std::vector<QCoro::Task<ClipboardItem>> running;
    for (const ClipboardItem &item : page.items) running.push_back(m_encryption->decryptItem(item));
    PagedResult<ClipboardItem> out;
    out.hasMore = page.hasMore;
    for (auto &task : running) out.items << co_await task;
    co_return out;
}

QCoro::Task<Result<PagedResult<ClipboardItem>>> SyncRepository::fetchChangedItems(SyncQuery q) {
    co_return co_await guarded(changedAndDecrypted(std::move(q)));
}
QCoro::Task<Result<PagedResult<ClipboardItem>>> SyncRepository::fetchDeletedItems(SyncQuery q) {
    co_return co_await guarded(m_remote->fetchDeletedItemsPage(std::move(q)));
}
QCoro::Task<Result<PagedResult<ClipCollection>>> SyncRepository::fetchChangedCollections(SyncQuery q) {
    co_return co_await guarded(m_remote->fetchChangedCollectionsPage(std::move(q)));
}
QCoro::Task<Result<PagedResult<ClipCollection>>> SyncRepository::fetchDeletedCollections(SyncQuery q) {
    co_return co_await guarded(m_remote->fetchDeletedCollectionsPage(std::move(q)));
}

} // namespace quillet
