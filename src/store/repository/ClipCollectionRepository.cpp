#include "ClipCollectionRepository.h"

#include "Guarded.h"

#include <QCoreApplication>

namespace quillet {

ClipCollectionRepository::ClipCollectionRepository(std::shared_ptr<ClipCollectionDataSource> remote,
                                                   std::shared_ptr<ClipCollectionDataSource> local)
    : m_remote(std::move(remote)), m_local(std::move(local)) {}

namespace {

ClipCollection stampedModified(const ClipCollection &c) {
    ClipCollection copy = c.copyWith({.modified = DateTime::now()});
    copy.id = c.id;
    return copy;
}

} // namespace

QCoro::Task<Opt<ClipCollection>> ClipCollectionRepository::findSteps(qint64 id) {
    Opt<ClipCollection> local = co_await m_local->get(id);
    if (local) co_return local;
    if (!m_remote) co_return std::nullopt;
    co_return co_await m_remote->get(id);
}

QCoro::Task<ClipCollection> ClipCollectionRepository::createSteps(ClipCollection collection) {
    ClipCollection c = stampedModified(collection);
    if (m_remote) c = co_await m_remote->create(c);
    co_return co_await m_local->create(c);
}

QCoro::Task<ClipCollection> ClipCollectionRepository::updateSteps(ClipCollection collection) {
    ClipCollection c = stampedModified(collection);
    if (m_remote) c = co_await m_remote->update(c);
    co_return co_await m_local->update(c);
}

QCoro::Task<bool> ClipCollectionRepository::deleteSteps(ClipCollection collection) {
    // A collection never sent to the backend is removed there by nobody: the local row decides.
    bool remoteRemoved = false;
    if (m_remote) remoteRemoved = co_await m_remote->remove(collection);
    const bool localRemoved = co_await m_local->remove(collection);
    co_return remoteRemoved || localRemoved;
}

QCoro::Task<Result<Opt<ClipCollection>>> ClipCollectionRepository::getCollectionById(qint64 id) {
    co_return co_await guarded(findSteps(id));
}

QCoro::Task<Result<PagedResult<ClipCollection>>> ClipCollectionRepository::getCollections(qint64 limit, qint64 offset) {
    co_return co_await guarded(m_local->getCollections(limit, offset));
}

QCoro::Task<Result<ClipCollection>> ClipCollectionRepository::createCollection(ClipCollection collection) {
    co_return co_await guarded(createSteps(std::move(collection)));
}

QCoro::Task<Result<ClipCollection>> ClipCollectionRepository::updateCollection(ClipCollection collection) {
    co_return co_await guarded(updateSteps(std::move(collection)));
}

QCoro::Task<Result<bool>> ClipCollectionRepository::deleteCollection(ClipCollection collection) {
    const Result<bool> removed = co_await guarded(deleteSteps(std::move(collection)));
    if (removed.isFailure()) co_return removed.failure();
    // Nothing went: the caller must not go on as if the collection were deleted.
    if (!removed.value())
        co_return Failure(QCoreApplication::translate("ClipCollectionRepository",
                                                      "The collection was not deleted, because it is not stored."),
                          QStringLiteral("NotDeleted"));
    co_return true;
}

} // namespace quillet
