#pragma once

#include "store/datasource/ClipCollectionDataSource.h"

#include <memory>

namespace quillet {

class BackendWriteGate;

// The user's collections: the backend first, then the local database. Answers a value or a
// failure; no error passes beyond it. Without a backend (`remote` null) it works locally.
// With a gate, a backend write waits for a device-time check under way; while the clock is
// flagged the change is stored locally only and the gate holds the backend's part, which
// then sends the collection as the local database holds it by then (or its delete).
class ClipCollectionRepository {
public:
    ClipCollectionRepository(std::shared_ptr<ClipCollectionDataSource> remote,
                             std::shared_ptr<ClipCollectionDataSource> local,
                             std::shared_ptr<BackendWriteGate> gate = nullptr);

    QCoro::Task<Result<Opt<ClipCollection>>> getCollectionById(qint64 id);
    QCoro::Task<Result<PagedResult<ClipCollection>>> getCollections(qint64 limit, qint64 offset = 0);
    QCoro::Task<Result<ClipCollection>> createCollection(ClipCollection collection);
    QCoro::Task<Result<ClipCollection>> updateCollection(ClipCollection collection);
    QCoro::Task<Result<bool>> deleteCollection(ClipCollection collection);

private:
    QCoro::Task<Opt<ClipCollection>> findSteps(qint64 id);
    QCoro::Task<ClipCollection> createSteps(ClipCollection collection);
    QCoro::Task<ClipCollection> updateSteps(ClipCollection collection);
    QCoro::Task<bool> deleteSteps(ClipCollection collection);
    // Whether the backend may be written now; false once the write is to be held.
    QCoro::Task<bool> backendWritable();
    // Holds the sending of the stored collection `id` to the backend.
    void holdSending(qint64 id);

    std::shared_ptr<ClipCollectionDataSource> m_remote;
    std::shared_ptr<ClipCollectionDataSource> m_local;
    std::shared_ptr<BackendWriteGate> m_gate;
};

} // namespace quillet
