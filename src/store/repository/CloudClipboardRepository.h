#pragma once

#include "ClipboardRepository.h"
#include "store/datasource/ItemEncryption.h"

#include <memory>

namespace quillet {

// The history in the backend table: texts are encrypted on the way out when end-to-end
// encryption is active and decrypted on the way in; answers carry the plain items as the
// local store keeps them.
class CloudClipboardRepository : public ClipboardRepository {
public:
    CloudClipboardRepository(std::shared_ptr<ClipboardItemDataSource> remote,
                             std::shared_ptr<ItemEncryption> encryption);

    QCoro::Task<Result<ClipboardItem>> create(ClipboardItem item) override;
    QCoro::Task<Result<CreatedItem>> createItem(ClipboardItem item) override;
    QCoro::Task<Result<ClipboardItem>> update(ClipboardItem item) override;
    QCoro::Task<Result<Opt<ClipboardItem>>> get(Opt<qint64> id) override;
    QCoro::Task<Result<PagedResult<ClipboardItem>>> getItems(ItemListQuery query = {}) override;
    QCoro::Task<Result<bool>> remove(ClipboardItem item) override;
    // The backend keeps cipher text by design; there is nothing to decrypt in place.
    QCoro::Task<Result<int>> decryptAll() override;

private:
    QCoro::Task<CreatedItem> createSteps(ClipboardItem item);
    QCoro::Task<ClipboardItem> updateSteps(ClipboardItem item);
    QCoro::Task<Opt<ClipboardItem>> getSteps(Opt<qint64> id);
    QCoro::Task<PagedResult<ClipboardItem>> pageSteps(ItemListQuery query);
    QCoro::Task<bool> removeSteps(ClipboardItem item);

    std::shared_ptr<ClipboardItemDataSource> m_remote;
    std::shared_ptr<ItemEncryption> m_encryption;
};

} // namespace quillet
