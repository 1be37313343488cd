#include "ClipboardItemRemoteDataSource.h"

#include "BackendTables.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "model/json/IsoDateConverter.h"

namespace quillet {

QCoro::Task<Opt<qint64>> ClipboardItemRemoteDataSource::findRowMadeHere(ClipboardItem item) {
    if (!item.deviceId || item.deviceId->isEmpty()) co_return std::nullopt;
    TableQuery query(kItemsTable);
    if (!item.userId.isEmpty() && item.userId != kLocalUserId) query.eq(QStringLiteral("userId"), item.userId);
    query.eq(QStringLiteral("created"), IsoDateConverter::toJson(item.created))
        .eq(QStringLiteral("deviceId"), *item.deviceId)
        .eq(QStringLiteral("type"), enumName(item.type))
        .isNull(QStringLiteral("deletedAt"))
        .limit(1);
    QCoro::Task<QJsonArray> reading = m_client.select(std::move(query));
    const QJsonArray rows = co_await std::move(reading);
    if (rows.isEmpty()) co_return std::nullopt;
    const QJsonValue id = rows.first().toObject().value(QStringLiteral("id"));
    if (!id.isDouble()) co_return std::nullopt;
    co_return id.toInteger();
}

QCoro::Task<ClipboardItem> ClipboardItemRemoteDataSource::createRemoteItem(ClipboardItem item) {
    const JsonObject row = item.toJson();
    // A create whose answer never came (the program ended, the connection broke) may have
    // stored its row: that row is this item's, and is written over instead of doubled.
    QCoro::Task<Opt<qint64>> looking = findRowMadeHere(item);
    const Opt<qint64> madeHere = co_await std::move(looking);
    if (madeHere) {
        co_await m_client.updateById(kItemsTable, *madeHere, row);
        ClipboardItem stored = item.copyWith({.serverId = madeHere, .lastSynced = DateTime::now()});
        stored.id = item.id;
        co_return stored;
    }
    const QJsonArray rows = co_await m_client.insert(kItemsTable, row);
    if (rows.isEmpty()) throw Error(QStringLiteral("No element"));
    const QJsonValue id = rows.first().toObject().value(QStringLiteral("id"));
    ClipboardItem stored = item.copyWith(
        {.serverId = id.isDouble() ? Opt<qint64>(id.toInteger()) : std::nullopt, .lastSynced = DateTime::now()});
    stored.id = item.id;
    co_return stored;
}

QCoro::Task<ClipboardItem> ClipboardItemRemoteDataSource::updateRemoteItem(ClipboardItem item) {
    if (!item.serverId) co_return co_await createRemoteItem(std::move(item));
    const JsonObject row = item.toJson();
    co_await m_client.updateById(kItemsTable, *item.serverId, row);
    co_return item;
}

QCoro::Task<bool> ClipboardItemRemoteDataSource::softDeleteRemoteItem(ClipboardItem item) {
    if (!item.serverId) co_return true;
    const DateTime now = DateTime::now();
    const ClipboardItem marked =
        item.copyWith({.modified = now, .deletedAt = now, .text = QString(), .url = QString()});
    const JsonObject row = marked.toJson();
    co_await m_client.updateById(kItemsTable, *item.serverId, row);
    co_return true;
}

QCoro::Task<PagedResult<ClipboardItem>> ClipboardItemRemoteDataSource::fetchRemoteItemsPage(qint64 offset) {
    const Opt<QString> owner = m_client.currentUserId();
    if (!owner) co_return PagedResult<ClipboardItem>{};
    TableQuery query(kItemsTable);
    query.eq(QStringLiteral("userId"), *owner);
    newestFirst(query, offset, kItemPageSize);
    co_return co_await readPage<ClipboardItem>(m_client, std::move(query), kItemPageSize, &ClipboardItem::fromJson);
}

QCoro::Task<Opt<ClipboardItem>> ClipboardItemRemoteDataSource::get(Opt<qint64>) { co_return std::nullopt; }

QCoro::Task<int> ClipboardItemRemoteDataSource::decryptAll() {
    throw Error(QStringLiteral("The backend table is not decrypted in place"));
    co_return 0;
}

} // namespace quillet
