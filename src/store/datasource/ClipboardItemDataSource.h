#pragma once

#include "model/ClipboardItem.h"
#include "model/Result.h"
#include "model/state/ClipItemPages.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace quillet {

// What one page of the item list asks for; a page holds kItemPageSize rows.
struct ItemListQuery {
    Opt<qint64> collectionId = {};
    Opt<DateTime> from = {};
    Opt<DateTime> to = {};
    Opt<QString> searchText = {};
    Opt<ClipboardSortKey> sortKey = {};
    SortOrder order = SortOrder::desc;
    Opt<QList<ClipItemType>> types = {};
    Opt<QList<TextCategory>> textCategories = {};
    qint64 offset = 0;
    // The last row the caller lists from this query, at `offset - 1` when nothing changed
    // since. The page then starts right after it, which is the row at `offset` when nothing
    // changed and the right row when rows were added or removed in front of it; a store that
    // cannot read from a row on reads from the offset.
    Opt<ClipboardItem> after = {};
};

// A stored new item, and the drive files of earlier rows it took over that no row names any
// more: the one who made the item deletes them, so the drive keeps one file per item.
struct CreatedItem {
    ClipboardItem item;
    QStringList unnamedDriveFiles;
};

// Items in a store: the local database or the backend table. Every operation throws on
// failure; the repositories turn errors into failures.
class ClipboardItemDataSource {
public:
    virtual ~ClipboardItemDataSource() = default;
    // The item, stored: a new item gets its id.
    virtual QCoro::Task<ClipboardItem> create(ClipboardItem item) = 0;
    // The item stored as by `create`, with the drive files no row names any more because of it
    // (none, but where a store takes over rows made before).
    virtual QCoro::Task<CreatedItem> createItem(ClipboardItem item) {
        QCoro::Task<ClipboardItem> creating = create(std::move(item));
        const ClipboardItem created = co_await std::move(creating);
        co_return CreatedItem{created, {}};
    }
    // A copy with `modified` = now, stored.
    virtual QCoro::Task<ClipboardItem> update(ClipboardItem item) = 0;
    virtual QCoro::Task<Opt<ClipboardItem>> get(Opt<qint64> id) = 0;
    virtual QCoro::Task<PagedResult<ClipboardItem>> getItems(ItemListQuery query) = 0;
    // Whether exactly one stored item was deleted.
    virtual QCoro::Task<bool> remove(ClipboardItem item) = 0;
    // Decrypts every stored item that holds cipher text, each on its own: an item whose text
    // does not decrypt stays as it was and the others are decrypted all the same. Answers how
    // many items did not decrypt.
    virtual QCoro::Task<int> decryptAll() = 0;
    // Whether the store takes no new items at all (a history opened read-only).
    virtual bool storesNothing() const { return false; }
};

} // namespace quillet
