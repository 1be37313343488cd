/*
 * Declares the repository that serves the history from a single local source, which it shares
 * ownership of and to which it hands its calls.
 */
#pragma once

#include "ClipboardRepository.h"

#include <memory>

namespace quillet {

// The history in the local database.
class OfflineClipboardRepository : public ClipboardRepository {
public:
    explicit OfflineClipboardRepository(std::shared_ptr<ClipboardItemDataSource> local);

    QCoro::Task<Result<ClipboardItem>> create(ClipboardItem item) override;
    QCoro::Task<Result<ClipboardItem>> update(ClipboardItem item) override;
    QCoro::Task<Result<Opt<ClipboardItem>>> get(Opt<qint64> id) override;
    QCoro::Task<Result<PagedResult<ClipboardItem>>> getItems(ItemListQuery query = {}) override;
    QCoro::Task<Result<bool>> remove(ClipboardItem item) override;
    QCoro::Task<Result<int>> decryptAll() override;
    // Asked of the source on each call and not cached. It runs outside guarded, as it answers a
    // plain bool.
    bool storesNothing() const override { return m_local->storesNothing(); }

private:
    // Used without a null check, so it must be set at construction.
    std::shared_ptr<ClipboardItemDataSource> m_local;
};

} // namespace quillet
