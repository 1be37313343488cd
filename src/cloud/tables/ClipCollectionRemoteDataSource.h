#pragma once

#include "CreateRetry.h"
#include "store/datasource/ClipCollectionDataSource.h"

#include <QJsonArray>

namespace quillet {

class BackendClient;

// Collections in the backend table "clip_collections". Without a signed-in user nothing is
// sent and the collection stays local.
class ClipCollectionRemoteDataSource : public ClipCollectionDataSource {
public:
    explicit ClipCollectionRemoteDataSource(BackendClient &client, CreateRetry retry = CreateRetry::standard())
        : m_client(client), m_retry(std::move(retry)) {}

    // Inserts the collection's row. A row this device made for it before (the signed-in user's,
    // with the same `created` and `deviceId`, not deleted), whose answer never arrived, is taken
    // over and written instead; of several such rows the oldest is kept and the others are
    // soft-deleted. An insert is never sent twice: when its connection fails, the create is
    // tried again as a whole (the look-up first), `retry.attempts` times in all, and then
    // throws the last connection failure. A collection without a device id is inserted once.
    QCoro::Task<ClipCollection> createRemoteCollection(ClipCollection collection);
    QCoro::Task<ClipCollection> updateRemoteCollection(ClipCollection collection);
    QCoro::Task<bool> softDeleteRemoteCollection(ClipCollection collection);
    // The signed-in user's rows of the whole table newest first, `limit` rows from `offset`; an
    // empty page, nothing sent, without a signed-in user.
    QCoro::Task<PagedResult<ClipCollection>> fetchRemoteCollectionsPage(qint64 limit, qint64 offset);

    QCoro::Task<ClipCollection> create(ClipCollection c) override { return createRemoteCollection(std::move(c)); }
    QCoro::Task<ClipCollection> update(ClipCollection c) override { return updateRemoteCollection(std::move(c)); }
    QCoro::Task<Opt<ClipCollection>> get(qint64 id) override;
    QCoro::Task<PagedResult<ClipCollection>> getCollections(qint64 limit, qint64 offset) override {
        return fetchRemoteCollectionsPage(limit, offset);
    }
    QCoro::Task<bool> remove(ClipCollection c) override { return softDeleteRemoteCollection(std::move(c)); }

private:
    QCoro::Task<ClipCollection> createOnce(ClipCollection collection, QString userId);
    QCoro::Task<ClipCollection> insertRow(ClipCollection collection);
    // The signed-in user's live rows with the collection's `created` and `deviceId`, oldest first.
    QCoro::Task<QJsonArray> rowsMadeHere(ClipCollection collection, QString userId);

    BackendClient &m_client;
    CreateRetry m_retry;
};

} // namespace quillet
