/*
 * Creates, reads, changes and deletes collections through the shared ObjectDatabase. The
 * coroutines await nothing, so their database work is done on the calling thread before they
 * finish. Deleting touches two stored types, the collection and its items, and so runs as one
 * write.
 */
#include "ClipCollectionLocalDataSource.h"

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/QueryParts.h"

namespace quillet {

ClipCollectionLocalDataSource::ClipCollectionLocalDataSource(std::shared_ptr<ObjectDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<ClipCollection> ClipCollectionLocalDataSource::create(ClipCollection collection) {
    m_database->clipCollections().put(collection);
    co_return collection;
}

QCoro::Task<ClipCollection> ClipCollectionLocalDataSource::update(ClipCollection collection) {
    ClipCollection copy = collection.copyWith({.modified = DateTime::now()});
    // The id is set on the copy by hand, so that put gets the id of the stored collection.
    copy.id = collection.id;
    m_database->clipCollections().put(copy);
    co_return copy;
}

QCoro::Task<Opt<ClipCollection>> ClipCollectionLocalDataSource::get(qint64 id) {
    co_return m_database->clipCollections().get(id);
}

QCoro::Task<PagedResult<ClipCollection>> ClipCollectionLocalDataSource::getCollections(qint64 limit, qint64 offset) {
    PagedResult<ClipCollection> page;
    page.items = m_database->clipCollections()
                     .query()
                     .sortBy(QStringLiteral("created"), false)
                     .offset(offset)
                     .limit(limit)
                     .findAll();
    // A full page counts as a sign of more: with a limit of 20 and exactly 20 rows left, hasMore
    // is true and the next page is empty.
    page.hasMore = page.items.size() == limit;
    co_return page;
}

QCoro::Task<bool> ClipCollectionLocalDataSource::remove(ClipCollection collection) {
    const bool removed = m_database->write([&] {
        // A collection that is not stored (deleted elsewhere already) leaves its items alone.
        if (!m_database->clipCollections().getBuffer(collection.id)) return false;
        auto &items = m_database->clipboardItems();
        // There is no condition on deletedAt, so items marked as deleted are detached as well.
        QList<ClipboardItem> members = items.query().where(ItemWhere::collectionIdEqualTo(collection.id)).findAll();
        const DateTime now = DateTime::now();
        for (ClipboardItem &item : members) {
            // Saved first, because the assignment below replaces the whole item.
            const qint64 id = item.id;
            item = item.copyWith({.modified = now, .collectionId = std::nullopt});
            item.id = id;
        }
        if (!members.isEmpty()) items.putAll(members);
        return m_database->clipCollections().remove(collection.id);
    });
    co_return removed;
}

} // namespace quillet
