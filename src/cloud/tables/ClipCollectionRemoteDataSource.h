#pragma once

#include "store/datasource/ClipCollectionDataSource.h"

namespace quillet {

class BackendClient;

// Collections in the backend table "clip_collections". Without a signed-in user nothing is
// sent and the collection stays local.
class ClipCollectionRemoteDataSource : public ClipCollectionDataSource {
public:
    explicit ClipCollectionRemoteDataSource(BackendClient &client) : m_client(client) {}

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
    BackendClient &m_client;
};

} // namespace quillet
