#pragma once

#include "store/datasource/ClipboardItemDataSource.h"

namespace quillet {

class BackendClient;

// Items in the backend table "clipboard_items", one row at a time. Rows are never removed:
// a delete marks the row and empties its text and link.
class ClipboardItemRemoteDataSource : public ClipboardItemDataSource {
public:
    explicit ClipboardItemRemoteDataSource(BackendClient &client) : m_client(client) {}

    // Inserts the item's row and answers the item with its `serverId` and `lastSynced`. A row
    // that this device made for the same item before (same `created`, `deviceId` and type, not
    // deleted), whose answer never arrived, is taken over and written instead.
    QCoro::Task<ClipboardItem> createRemoteItem(ClipboardItem item);
    QCoro::Task<ClipboardItem> updateRemoteItem(ClipboardItem item);
    QCoro::Task<bool> softDeleteRemoteItem(ClipboardItem item);
    QCoro::Task<PagedResult<ClipboardItem>> fetchRemoteItemsPage(qint64 offset);

    QCoro::Task<ClipboardItem> create(ClipboardItem item) override { return createRemoteItem(std::move(item)); }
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
    // The id of the live row with the item's `created`, `deviceId` and type, if there is one.
    QCoro::Task<Opt<qint64>> findRowMadeHere(ClipboardItem item);

    BackendClient &m_client;
};

} // namespace quillet
