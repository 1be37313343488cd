/*
 * Declares the data source that keeps collections in an ObjectDatabase, behind the
 * ClipCollectionDataSource interface.
 */
#pragma once

#include "store/datasource/ClipCollectionDataSource.h"

#include <memory>

namespace quillet {

// A forward declaration is enough for the shared_ptr; the .cpp file includes the full type.
class ObjectDatabase;

// Collections in the local database. Deleting one detaches its items.
class ClipCollectionLocalDataSource : public ClipCollectionDataSource {
public:
    explicit ClipCollectionLocalDataSource(std::shared_ptr<ObjectDatabase> database);

    QCoro::Task<ClipCollection> create(ClipCollection collection) override;
    QCoro::Task<ClipCollection> update(ClipCollection collection) override;
    QCoro::Task<Opt<ClipCollection>> get(qint64 id) override;
    QCoro::Task<PagedResult<ClipCollection>> getCollections(qint64 limit, qint64 offset) override;
    QCoro::Task<bool> remove(ClipCollection collection) override;

private:
    // Shared ownership keeps the database alive for as long as this source exists.
    std::shared_ptr<ObjectDatabase> m_database;
};

} // namespace quillet
