#pragma once

#include "model/ClipCollection.h"
#include "model/Result.h"

#include <QCoro/QCoroTask>

namespace quillet {

// Collections in a store: the local database or the backend table. Throws on failure.
class ClipCollectionDataSource {
public:
    virtual ~ClipCollectionDataSource() = default;
    virtual QCoro::Task<ClipCollection> create(ClipCollection collection) = 0;
    virtual QCoro::Task<ClipCollection> update(ClipCollection collection) = 0;
    virtual QCoro::Task<Opt<ClipCollection>> get(qint64 id) = 0;
    virtual QCoro::Task<PagedResult<ClipCollection>> getCollections(qint64 limit, qint64 offset) = 0;
    // Whether the collection was deleted.
    virtual QCoro::Task<bool> remove(ClipCollection collection) = 0;
};

} // namespace quillet
