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

// A row of a pulled page that could not be read: its id when it has one, why, and its
// "modified" as the row gave it (empty when it has none), which tells one write of the row
// from the next.
struct UnreadableRow {
    Opt<qint64> id = {};
    QString reason = {};
    QString modified = {};
};

// One page of a sync read: the rows that could be read, in the backend's order, the id of every
// row of the page in its place (none for a row without a readable id), the rows that could not
// be read, and whether another page may follow (the page came back full).
template <class T> struct PulledPage {
    QList<T> items;
    QList<Opt<qint64>> rowIds;
    QList<UnreadableRow> unreadable;
    bool hasMore = false;
};

// What one sync read asks for: the owner, the device to leave out, the time of the last pass.
struct SyncQuery {
    Opt<QString> deviceId = {};
    Opt<DateTime> since = {};
    qint64 offset = 0;
    QString userId = {};
};

// The four reads of a sync pass, newest first, one page each. A row that cannot be read (a
// missing or mistyped key, an unknown enumeration name) is left out of the page's items and
// named in its unreadable rows; an answer that is not a list of rows fails the read, and so
// does one whose rows are none of them an object with an id, since every row of a table has one.
class SyncRemoteDataSource {
public:
    explicit SyncRemoteDataSource(BackendClient &client) : m_client(client) {}

    QCoro::Task<PulledPage<ClipboardItem>> fetchChangedItemsPage(SyncQuery query);
    QCoro::Task<PulledPage<ClipboardItem>> fetchDeletedItemsPage(SyncQuery query);
    QCoro::Task<PulledPage<ClipCollection>> fetchChangedCollectionsPage(SyncQuery query);
    QCoro::Task<PulledPage<ClipCollection>> fetchDeletedCollectionsPage(SyncQuery query);

private:
    BackendClient &m_client;
};

// The sync reads as values or failures; pulled items are decrypted on the way in, and an item
// that does not decrypt joins the page's unreadable rows.
class SyncRepository {
public:
    SyncRepository(std::shared_ptr<SyncRemoteDataSource> remote, std::shared_ptr<ItemEncryption> encryption)
        : m_remote(std::move(remote)), m_encryption(std::move(encryption)) {}

    QCoro::Task<Result<PulledPage<ClipboardItem>>> fetchChangedItems(SyncQuery query);
    QCoro::Task<Result<PulledPage<ClipboardItem>>> fetchDeletedItems(SyncQuery query);
    QCoro::Task<Result<PulledPage<ClipCollection>>> fetchChangedCollections(SyncQuery query);
    QCoro::Task<Result<PulledPage<ClipCollection>>> fetchDeletedCollections(SyncQuery query);

private:
    QCoro::Task<PulledPage<ClipboardItem>> changedAndDecrypted(SyncQuery query);

    std::shared_ptr<SyncRemoteDataSource> m_remote;
    std::shared_ptr<ItemEncryption> m_encryption;
};

} // namespace quillet
