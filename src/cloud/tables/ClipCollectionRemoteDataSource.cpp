#include "ClipCollectionRemoteDataSource.h"

#include "BackendTables.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"

namespace quillet {

namespace {
ClipCollection synced(const ClipCollection &c, Opt<qint64> serverId) {
    ClipCollection copy = c.copyWith({.serverId = serverId, .lastSynced = DateTime::now()});
    copy.id = c.id;
    return copy;
}
} // namespace

QCoro::Task<ClipCollection> ClipCollectionRemoteDataSource::createRemoteCollection(ClipCollection collection) {
    if (!m_client.currentUserId()) co_return collection;
    const JsonObject row = collection.toJson();
    const QJsonArray rows = co_await m_client.insert(kCollectionsTable, row);
    if (rows.isEmpty()) throw Error(QStringLiteral("No element"));
    const QJsonValue id = rows.first().toObject().value(QStringLiteral("id"));
    co_return synced(collection, id.isDouble() ? Opt<qint64>(id.toInteger()) : std::nullopt);
}

QCoro::Task<ClipCollection> ClipCollectionRemoteDataSource::updateRemoteCollection(ClipCollection collection) {
    if (!collection.serverId) co_return collection;
    const JsonObject row = collection.toJson();
    co_await m_client.updateById(kCollectionsTable, *collection.serverId, row);
    co_return synced(collection, collection.serverId);
}

QCoro::Task<bool> ClipCollectionRemoteDataSource::softDeleteRemoteCollection(ClipCollection collection) {
    if (!collection.serverId) co_return false;
    const DateTime now = DateTime::now();
    const ClipCollection marked = collection.copyWith({.modified = now, .deletedAt = now});
    const JsonObject row = marked.toJson();
    co_await m_client.updateById(kCollectionsTable, *collection.serverId, row);
    co_return true;
}

QCoro::Task<PagedResult<ClipCollection>> ClipCollectionRemoteDataSource::fetchRemoteCollectionsPage(qint64 limit,
                                                                                                    qint64 offset) {
    const Opt<QString> owner = m_client.currentUserId();
    if (!owner) co_return PagedResult<ClipCollection>{};
    TableQuery query(kCollectionsTable);
    query.eq(QStringLiteral("userId"), *owner);
    newestFirst(query, offset, limit);
    co_return co_await readPage<ClipCollection>(m_client, std::move(query), limit, &ClipCollection::fromJson);
}

QCoro::Task<Opt<ClipCollection>> ClipCollectionRemoteDataSource::get(qint64) { co_return std::nullopt; }

} // namespace quillet
