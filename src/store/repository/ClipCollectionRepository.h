#pragma once

#include "store/datasource/ClipCollectionDataSource.h"

#include <memory>

namespace quillet {

// The user's collections: the backend first, then the local database. Answers a value or a
// failure; no error passes beyond it. Without a backend (`remote` null) it works locally.
class ClipCollectionRepository {
public:
    ClipCollectionRepository(std::shared_ptr<ClipCollectionDataSource> remote,
                             std::shared_ptr<ClipCollectionDataSource> local);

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

    std::shared_ptr<ClipCollectionDataSource> m_remote;
    std::shared_ptr<ClipCollectionDataSource> m_local;
};

} // namespace quillet
