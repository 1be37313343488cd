/*
 * Stores clipboard items as rows of a backend table, with a create that can be repeated after a
 * lost answer. createItem runs createOnce under retryingCreate; each attempt looks up the live
 * rows made earlier for the item, then inserts a row or takes over the oldest and soft-deletes the
 * others. Rows taken over may name drive files the item no longer uses, so createOnce also reports
 * those that no live row names any more. An update of an item without a server id goes through the
 * same create path.
 */
#include "ClipboardItemRemoteDataSource.h"

#include "BackendTables.h"
#include "CreateRetry.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "model/json/IsoDateConverter.h"

#include <algorithm>

namespace quillet {

QCoro::Task<QJsonArray> ClipboardItemRemoteDataSource::rowsMadeHere(ClipboardItem item) {
    TableQuery query(kItemsTable);
    // An item with an empty user id or kLocalUserId names no account, so its look-up goes without
    // an owner filter.
    if (!item.userId.isEmpty() && item.userId != kLocalUserId) query.eq(QStringLiteral("userId"), item.userId);
    query.eq(QStringLiteral("created"), IsoDateConverter::toJson(item.created))
        .eq(QStringLiteral("deviceId"), *item.deviceId)
        .eq(QStringLiteral("type"), enumName(item.type))
        .isNull(QStringLiteral("deletedAt"))
        .limit(100);
    QCoro::Task<QJsonArray> reading = m_client.select(std::move(query));
    const QJsonArray rows = co_await std::move(reading);
    co_return rowsWithIdOldestFirst(rows);
}

QCoro::Task<ClipboardItem> ClipboardItemRemoteDataSource::insertRow(ClipboardItem item) {
    const JsonObject row = item.toJson();
    const QJsonArray rows = co_await m_client.insert(kItemsTable, row);
    if (rows.isEmpty()) throw Error(QStringLiteral("No element"));
    const QJsonValue id = rows.first().toObject().value(QStringLiteral("id"));
    ClipboardItem stored = item.copyWith(
        {.serverId = id.isDouble() ? Opt<qint64>(id.toInteger()) : std::nullopt, .lastSynced = DateTime::now()});
    stored.id = item.id;
    co_return stored;
}

// Asks once per file, one after another. Whether a live row exists is all that counts, so one row
// with only its id is enough.
QCoro::Task<QStringList> ClipboardItemRemoteDataSource::unnamedOf(QStringList driveFileIds, QString userId) {
    QStringList unnamed;
    for (const QString &fileId : driveFileIds) {
        TableQuery query(kItemsTable);
        if (!userId.isEmpty() && userId != kLocalUserId) query.eq(QStringLiteral("userId"), userId);
        query.eq(QStringLiteral("driveFileId"), fileId)
            .isNull(QStringLiteral("deletedAt"))
            .columns({QStringLiteral("id")})
            .limit(1);
        QCoro::Task<QJsonArray> reading = m_client.select(std::move(query));
        const QJsonArray naming = co_await std::move(reading);
        if (naming.isEmpty()) unnamed << fileId;
    }
    co_return unnamed;
}

QCoro::Task<CreatedItem> ClipboardItemRemoteDataSource::createOnce(ClipboardItem item) {
    const JsonObject row = item.toJson();
    // A create whose answer never came (the program ended, the connection broke) may have
    // stored its row, or more than one: the oldest is this item's and is written over, the
    // others go, so that other devices drop their copies of them.
    QCoro::Task<QJsonArray> looking = rowsMadeHere(item);
    const QJsonArray madeHere = co_await std::move(looking);
    if (madeHere.isEmpty()) {
        QCoro::Task<ClipboardItem> inserting = insertRow(item);
        const ClipboardItem stored = co_await std::move(inserting);
        co_return CreatedItem{stored, {}};
    }
    const qint64 kept = rowIdOf(madeHere.first());
    // Must come before unnamedOf: until this write the kept row may still name its former drive
    // file, which would then count as in use.
    co_await m_client.updateById(kItemsTable, kept, row);
    QStringList named;
    for (const QJsonValue &earlier : madeHere) {
        const QString fileId = earlier.toObject().value(QStringLiteral("driveFileId")).toString();
        // Collects each former file once and leaves out the item's own. If the item names file C
        // and the rows found name A, A and C, `named` is just A.
        if (!fileId.isEmpty() && fileId != item.driveFileId.value_or(QString()) && !named.contains(fileId))
            named << fileId;
        if (rowIdOf(earlier) == kept) continue;
        // Pointing a copy of the item at the extra row lets softDeleteRemoteItem mark that row by
        // its serverId.
        ClipboardItem twin = item.copyWith({.serverId = rowIdOf(earlier)});
        QCoro::Task<bool> removing = softDeleteRemoteItem(twin);
        co_await std::move(removing);
    }
    // Runs after the loop because the extra rows are live until marked and would make their files
    // look named. A file that some other live row names stays out of the answer.
    QCoro::Task<QStringList> checking = unnamedOf(named, item.userId);
    const QStringList unnamed = co_await std::move(checking);
    ClipboardItem stored = item.copyWith({.serverId = kept, .lastSynced = DateTime::now()});
    stored.id = item.id;
    co_return CreatedItem{stored, unnamed};
}

QCoro::Task<CreatedItem> ClipboardItemRemoteDataSource::createItem(ClipboardItem item) {
    // Without a device id the row cannot be found again: a lost answer is not tried again.
    const bool canLookUp = item.deviceId && !item.deviceId->isEmpty();
    if (!canLookUp) {
        QCoro::Task<ClipboardItem> inserting = insertRow(item);
        const ClipboardItem stored = co_await std::move(inserting);
        co_return CreatedItem{stored, {}};
    }
    // Each attempt works on the closure's own copy of the item. `this` is captured as a plain
    // pointer, so the data source must outlive the create.
    std::function<QCoro::Task<CreatedItem>()> attempt = [this, item] { return createOnce(item); };
    QCoro::Task<CreatedItem> creating = retryingCreate(m_retry, whileSignedInAs(m_client), std::move(attempt));
    co_return co_await std::move(creating);
}

QCoro::Task<ClipboardItem> ClipboardItemRemoteDataSource::createRemoteItem(ClipboardItem item) {
    QCoro::Task<CreatedItem> creating = createItem(std::move(item));
    const CreatedItem created = co_await std::move(creating);
    // The list of unnamed drive files is dropped here; a caller that needs it has to use
    // createItem.
    co_return created.item;
}

QCoro::Task<ClipboardItem> ClipboardItemRemoteDataSource::updateRemoteItem(ClipboardItem item) {
    if (!item.serverId) co_return co_await createRemoteItem(std::move(item));
    const JsonObject row = item.toJson();
    co_await m_client.updateById(kItemsTable, *item.serverId, row);
    // The item comes back as given, with lastSynced unchanged.
    co_return item;
}

QCoro::Task<bool> ClipboardItemRemoteDataSource::softDeleteRemoteItem(ClipboardItem item) {
    // With no server id there is no row to mark, and that counts as done; the collections' soft
    // delete answers false in this case.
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
    // Soft-deleted rows are not filtered out. The same page size goes to the range and to
    // readPage, which reports more rows when the page is full; a table of exactly 50 rows
    // therefore costs a second, empty page.
    query.eq(QStringLiteral("userId"), *owner);
    newestFirst(query, offset, kItemPageSize);
    co_return co_await readPage<ClipboardItem>(m_client, std::move(query), kItemPageSize, &ClipboardItem::fromJson);
}

QCoro::Task<Opt<ClipboardItem>> ClipboardItemRemoteDataSource::get(Opt<qint64>) { co_return std::nullopt; }

QCoro::Task<int> ClipboardItemRemoteDataSource::decryptAll() {
    throw Error(QStringLiteral("The backend table is not decrypted in place"));
    // The co_return is never reached but makes the function a coroutine, so the error is thrown
    // where the task is awaited and not by the call itself.
    co_return 0;
}

} // namespace quillet
