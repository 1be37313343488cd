#include "ClipboardItemRemoteDataSource.h"

#include "BackendTables.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"

namespace quillet {

QCoro::Task<ClipboardItem> ClipboardItemRemoteDataSource::createRemoteItem(ClipboardItem item) {
    const JsonObject row = item.toJson();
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

QCoro::Task<void> ClipboardItemRemoteDataSource::decryptAll() {
    throw Error(QStringLiteral("The backend table is not decrypted in place"));
    co_return;
}

} // namespace quillet
