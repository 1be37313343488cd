#pragma once

#include "store/datasource/ClipboardItemDataSource.h"
#include "store/datasource/ItemEncryption.h"

#include <memory>

namespace quillet {

class ObjectDatabase;

// Items in the local database.
class ClipboardItemLocalDataSource : public ClipboardItemDataSource {
public:
    // `encryption` may be null until the vault is available; decryptAll then leaves items as they are.
    ClipboardItemLocalDataSource(std::shared_ptr<ObjectDatabase> database, ItemEncryption *encryption = nullptr);

    QCoro::Task<ClipboardItem> create(ClipboardItem item) override;
    QCoro::Task<ClipboardItem> update(ClipboardItem item) override;
    QCoro::Task<Opt<ClipboardItem>> get(Opt<qint64> id) override;
    QCoro::Task<PagedResult<ClipboardItem>> getItems(ItemListQuery query) override;
    QCoro::Task<bool> remove(ClipboardItem item) override;
    QCoro::Task<int> decryptAll() override;
    bool storesNothing() const override;

    void setEncryption(ItemEncryption *encryption) { m_encryption = encryption; }

private:
    std::shared_ptr<ObjectDatabase> m_database;
    ItemEncryption *m_encryption;
};

} // namespace quillet
