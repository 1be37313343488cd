/*
 * Stores collections as rows of a backend table and hands back copies that carry the server id and
 * the sync time. A create runs createOnce under retryingCreate: each attempt first looks for live
 * rows an earlier one left behind, then inserts a row or writes over the oldest found. Updates and
 * deletes find their row by the collection's serverId, so callers need the copy a create answers.
 * A delete is an update that sets deletedAt, which takes the row out of later look-ups.
 */
#include "ClipCollectionRemoteDataSource.h"

#include "BackendTables.h"
#include "CreateRetry.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "model/json/IsoDateConverter.h"

#include <algorithm>

namespace quillet {

namespace {
ClipCollection synced(const ClipCollection &c, Opt<qint64> serverId) {
    ClipCollection copy = c.copyWith({.serverId = serverId, .lastSynced = DateTime::now()});
    // The local id is set outright, so the copy keeps the id of `c` whatever copyWith does with
    // it.
    copy.id = c.id;
    return copy;
}

} // namespace

QCoro::Task<ClipCollection> ClipCollectionRemoteDataSource::insertRow(ClipCollection collection) {
    const JsonObject row = collection.toJson();
    const QJsonArray rows = co_await m_client.insert(kCollectionsTable, row);
    // An empty answer is no connection failure to isConnectionFailure, so it ends the create
    // without another attempt.
    if (rows.isEmpty()) throw Error(QStringLiteral("No element"));
    const QJsonValue id = rows.first().toObject().value(QStringLiteral("id"));
    co_return synced(collection, id.isDouble() ? Opt<qint64>(id.toInteger()) : std::nullopt);
}

// Needs a collection with a device id, which is dereferenced unchecked; createRemoteCollection
// sends those without one straight to insertRow.
QCoro::Task<QJsonArray> ClipCollectionRemoteDataSource::rowsMadeHere(ClipCollection collection, QString userId) {
    TableQuery query(kCollectionsTable);
    query.eq(QStringLiteral("userId"), userId)
        .eq(QStringLiteral("created"), IsoDateConverter::toJson(collection.created))
        .eq(QStringLiteral("deviceId"), *collection.deviceId)
        .isNull(QStringLiteral("deletedAt"))
        .limit(100);
    QCoro::Task<QJsonArray> reading = m_client.select(std::move(query));
    const QJsonArray rows = co_await std::move(reading);
    co_return rowsWithIdOldestFirst(rows);
}

QCoro::Task<ClipCollection> ClipCollectionRemoteDataSource::createOnce(ClipCollection collection, QString userId) {
    // A create whose answer never came may have stored its row, or more than one: the oldest
    // is this collection's and is written over, the others go.
    QCoro::Task<QJsonArray> looking = rowsMadeHere(collection, userId);
    const QJsonArray madeHere = co_await std::move(looking);
    if (madeHere.isEmpty()) {
        QCoro::Task<ClipCollection> inserting = insertRow(collection);
        co_return co_await std::move(inserting);
    }
    const qint64 kept = rowIdOf(madeHere.first());
    const JsonObject row = collection.toJson();
    // The kept row is written before the others are marked, so a failed write leaves all of them
    // live for the next look-up. With ids 12, 15 and 19, row 12 is written and 15 and 19 are
    // soft-deleted; if the connection breaks after 15, the next attempt finds 12 and 19 and again
    // keeps 12.
    co_await m_client.updateById(kCollectionsTable, kept, row);
    for (const QJsonValue &earlier : madeHere) {
        if (rowIdOf(earlier) == kept) continue;
        // The soft delete picks its row by serverId, so the twin is this collection pointed at the
        // extra row.
        ClipCollection twin = collection.copyWith({.serverId = rowIdOf(earlier)});
        QCoro::Task<bool> removing = softDeleteRemoteCollection(twin);
        co_await std::move(removing);
    }
    co_return synced(collection, kept);
}

QCoro::Task<ClipCollection> ClipCollectionRemoteDataSource::createRemoteCollection(ClipCollection collection) {
    const Opt<QString> userId = m_client.currentUserId();
    if (!userId) co_return collection;
    // Without a device id the row cannot be found again: a lost answer is not tried again.
    if (!collection.deviceId || collection.deviceId->isEmpty()) {
        QCoro::Task<ClipCollection> inserting = insertRow(collection);
        co_return co_await std::move(inserting);
    }
    // The closure owns copies of the collection and user id because it is called anew for each
    // attempt. It holds `this` as a plain pointer, so the data source must outlive the create.
    std::function<QCoro::Task<ClipCollection>()> attempt = [this, collection, userId] {
        return createOnce(collection, *userId);
    };
    QCoro::Task<ClipCollection> creating = retryingCreate(m_retry, whileSignedInAs(m_client), std::move(attempt));
    co_return co_await std::move(creating);
}

QCoro::Task<ClipCollection> ClipCollectionRemoteDataSource::updateRemoteCollection(ClipCollection collection) {
    // A collection without a server id comes back unchanged; unlike an item's update, this one
    // does not turn into a create.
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
    // No filter on deletedAt: soft-deleted rows come in the page too.
    query.eq(QStringLiteral("userId"), *owner);
    newestFirst(query, offset, limit);
    co_return co_await readPage<ClipCollection>(m_client, std::move(query), limit, &ClipCollection::fromJson);
}

QCoro::Task<Opt<ClipCollection>> ClipCollectionRemoteDataSource::get(qint64) { co_return std::nullopt; }

} // namespace quillet
