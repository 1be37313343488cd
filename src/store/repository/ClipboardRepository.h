#pragma once

#include "store/datasource/ClipboardItemDataSource.h"

namespace quillet {

// The items of the history, answered as a value or a failure; no error passes beyond it.
// Registered twice: "offline" over the local database, "cloud" over the backend table.
class ClipboardRepository {
public:
    virtual ~ClipboardRepository() = default;
    virtual QCoro::Task<Result<ClipboardItem>> create(ClipboardItem item) = 0;
    // As `create`, with the drive files no row names any more because rows made before were
    // taken over (none where nothing is taken over).
    virtual QCoro::Task<Result<CreatedItem>> createItem(ClipboardItem item) {
        QCoro::Task<Result<ClipboardItem>> creating = create(std::move(item));
        const Result<ClipboardItem> created = co_await std::move(creating);
        if (created.isFailure()) co_return created.failure();
        co_return CreatedItem{created.value(), {}};
    }
    virtual QCoro::Task<Result<ClipboardItem>> update(ClipboardItem item) = 0;
    virtual QCoro::Task<Result<Opt<ClipboardItem>>> get(Opt<qint64> id) = 0;
    // Pages of 50 whatever the query's limit; newest first unless asked otherwise.
    virtual QCoro::Task<Result<PagedResult<ClipboardItem>>> getItems(ItemListQuery query = {}) = 0;
    // True when the item's row went; a failure when it was not stored.
    virtual QCoro::Task<Result<bool>> remove(ClipboardItem item) = 0;
    // Decrypts the stored items item by item; answers how many did not decrypt and stay
    // encrypted, or the failure of the store.
    virtual QCoro::Task<Result<int>> decryptAll() = 0;
    // Whether new items cannot be stored at all (a history opened read-only).
    virtual bool storesNothing() const { return false; }
};

} // namespace quillet
