#pragma once

#include "CreateRetry.h"
#include "store/datasource/ClipboardItemDataSource.h"

#include <QJsonArray>

namespace quillet {

class BackendClient;

// Items in the backend table "clipboard_items", one row at a time. Rows are never removed:
// a delete marks the row and empties its text and link.
class ClipboardItemRemoteDataSource : public ClipboardItemDataSource {
public:
    explicit ClipboardItemRemoteDataSource(BackendClient &client, CreateRetry retry = CreateRetry::standard())
        : m_client(client), m_retry(std::move(retry)) {}

    // Inserts the item's row and answers the item with its `serverId` and `lastSynced`. A row
    // that this device made for the same item before (same `created`, `deviceId` and type, not
    // deleted), whose answer never arrived, is taken over and written instead; of several such
    // rows the oldest is kept and the others are soft-deleted. An insert is never sent twice:
    // when its connection fails, the create is tried again as a whole (the look-up first),
    // `retry.attempts` times in all, and then throws the last connection failure.
    QCoro::Task<ClipboardItem> createRemoteItem(ClipboardItem item);
    QCoro::Task<ClipboardItem> updateRemoteItem(ClipboardItem item);
    QCoro::Task<bool> softDeleteRemoteItem(ClipboardItem item);
    QCoro::Task<PagedResult<ClipboardItem>> fetchRemoteItemsPage(qint64 offset);

    QCoro::Task<ClipboardItem> create(ClipboardItem item) override { return createRemoteItem(std::move(item)); }
    // As `createRemoteItem`; names the drive files of the rows taken over that no live row
    // names now that the item's row names its own.
    QCoro::Task<CreatedItem> createItem(ClipboardItem item) override;
    QCoro::Task<ClipboardItem> update(ClipboardItem item) override { return updateRemoteItem(std::move(item)); }
    // Single rows are not read from the backend.
    QCoro::Task<Opt<ClipboardItem>> get(Opt<qint64> id) override;
    // The signed-in user's rows of the whole table newest first, 50 rows from the offset (an
    // empty page, nothing sent, without a signed-in user); the other arguments do not apply.
    QCoro::Task<PagedResult<ClipboardItem>> getItems(ItemListQuery query) override {
        return fetchRemoteItemsPage(query.offset);
    }
    QCoro::Task<bool> remove(ClipboardItem item) override { return softDeleteRemoteItem(std::move(item)); }
    QCoro::Task<int> decryptAll() override;

private:
    // Inserts the item's row, with no look-up before.
    QCoro::Task<ClipboardItem> insertRow(ClipboardItem item);
    // One attempt of `createItem`.
    QCoro::Task<CreatedItem> createOnce(ClipboardItem item);
    // The live rows with the item's `created`, `deviceId` and type, oldest first.
    QCoro::Task<QJsonArray> rowsMadeHere(ClipboardItem item);
    // Of `driveFileIds`, those that no live row of the user names.
    QCoro::Task<QStringList> unnamedOf(QStringList driveFileIds, QString userId);

    BackendClient &m_client;
    CreateRetry m_retry;
};

} // namespace quillet
