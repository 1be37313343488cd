#pragma once

#include "model/ClipCollection.h"
#include "model/ClipboardItem.h"
#include "model/Result.h"
#include "store/datasource/ItemEncryption.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

class BackendClient;

inline constexpr qint64 kSyncItemPage = 1000;
inline constexpr qint64 kSyncCollectionPage = 100;

// What one sync read asks for: the owner, the device to leave out, the time of the last pass.
struct SyncQuery {
    Opt<QString> deviceId = {};
    Opt<DateTime> since = {};
    qint64 offset = 0;
    QString userId = {};
};

// The four reads of a sync pass, newest first, one page each.
class SyncRemoteDataSource {
public:
    explicit SyncRemoteDataSource(BackendClient &client) : m_client(client) {}

    QCoro::Task<PagedResult<ClipboardItem>> fetchChangedItemsPage(SyncQuery query);
    QCoro::Task<PagedResult<ClipboardItem>> fetchDeletedItemsPage(SyncQuery query);
    QCoro::Task<PagedResult<ClipCollection>> fetchChangedCollectionsPage(SyncQuery query);
    QCoro::Task<PagedResult<ClipCollection>> fetchDeletedCollectionsPage(SyncQuery query);

private:
    BackendClient &m_client;
};

// The sync reads as values or failures; pulled items are decrypted on the way in.
class SyncRepository {
public:
    SyncRepository(std::shared_ptr<SyncRemoteDataSource> remote, std::shared_ptr<ItemEncryption> encryption)
        : m_remote(std::move(remote)), m_encryption(std::move(encryption)) {}

    QCoro::Task<Result<PagedResult<ClipboardItem>>> fetchChangedItems(SyncQuery query);
    QCoro::Task<Result<PagedResult<ClipboardItem>>> fetchDeletedItems(SyncQuery query);
    QCoro::Task<Result<PagedResult<ClipCollection>>> fetchChangedCollections(SyncQuery query);
    QCoro::Task<Result<PagedResult<ClipCollection>>> fetchDeletedCollections(SyncQuery query);

private:
    QCoro::Task<PagedResult<ClipboardItem>> changedAndDecrypted(SyncQuery query);

    std::shared_ptr<SyncRemoteDataSource> m_remote;
    std::shared_ptr<ItemEncryption> m_encryption;
};

} // namespace quillet
