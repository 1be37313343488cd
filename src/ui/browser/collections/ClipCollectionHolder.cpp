/*
 * Keeps the list of collections as a state that listeners follow, and writes changes through a
 * repository. load replaces the list or appends a page, while saving and deleting first wait for
 * the repository and then edit a copy of the current state and emit it. The offset in the loaded
 * state is where the next page starts in the store, so each change to the list has to keep it in
 * step. After each wait the coroutines check that the holder still exists before they touch its
 * members.
 */
#include "ClipCollectionHolder.h"

#include "CollectionsLog.h"
#include "store/CurrentUser.h"
#include "store/repository/ClipCollectionRepository.h"

#include <QPointer>

namespace quillet {

ClipCollectionHolder::ClipCollectionHolder(std::shared_ptr<CurrentUser> user,
                                           std::shared_ptr<ClipCollectionRepository> repository, QString deviceId,
                                           std::shared_ptr<ClipCollectionRepository> localRepository, QObject *parent)
    : QObject(parent), m_user(std::move(user)), m_repository(std::move(repository)), m_deviceId(std::move(deviceId)),
      m_localRepository(std::move(localRepository)) {}

// Chosen anew for each write, so a sign-in or sign-out takes effect with the next one. Without a
// local repository the main one serves both cases. Reads do not come through here; they use
// m_repository.
std::shared_ptr<ClipCollectionRepository> ClipCollectionHolder::writer() const {
    const bool signedIn = m_user && m_user->signedInUserId().has_value();
    return signedIn || !m_localRepository ? m_repository : m_localRepository;
}

// Sets the page size on every loaded state, so callers need not fill in the limit.
void ClipCollectionHolder::emitLoaded(ClipCollectionState::Loaded next) {
    next.limit = kPageSize;
    emitState(std::move(next));
}

void ClipCollectionHolder::reset() {
    ++m_generation;
    emitState(ClipCollectionState::Initial{});
}

QCoro::Task<void> ClipCollectionHolder::load(bool refresh) {
    QPointer<ClipCollectionHolder> self(this);
    // A copy of the pointer keeps the repository alive through the wait even if the holder is
    // destroyed meanwhile.
    auto repository = m_repository;
    const quint64 generation = m_generation;
    if (refresh || !state().is<ClipCollectionState::Loaded>()) {
        emitState(ClipCollectionState::Initial{});
        const Result<PagedResult<ClipCollection>> page = co_await repository->getCollections(kFirstPageSize, 0);
        // self is tested first, because m_generation may only be read while the holder exists. A
        // changed generation means reset ran during the read, and this page belongs to the list
        // before it.
        if (!self || generation != m_generation) co_return;
        if (page.isFailure()) {
            emitState(ClipCollectionState::Error{page.failure()});
            co_return;
        }
        ClipCollectionState::Loaded next;
        next.collections = page.value().items;
        next.hasMore = page.value().hasMore;
        next.isLoading = false;
        next.offset = page.value().items.size();
        emitLoaded(std::move(next));
        co_return;
    }

    ClipCollectionState::Loaded starting = *state().as<ClipCollectionState::Loaded>();
    // Taken before the move below, which empties starting.
    const qint64 from = starting.offset;
    starting.isLoading = true;
    emitLoaded(std::move(starting));
    const Result<PagedResult<ClipCollection>> page = co_await repository->getCollections(kPageSize, from);
    if (!self || generation != m_generation) co_return;
    if (page.isFailure()) {
        emitState(ClipCollectionState::Error{page.failure()});
        co_return;
    }
    // A refresh or a failure meanwhile replaced the list this page continues.
    if (!state().is<ClipCollectionState::Loaded>()) co_return;
    ClipCollectionState::Loaded next = *state().as<ClipCollectionState::Loaded>();
    // The ids listed now, including a collection created while the page was being read, so the
    // page cannot add it a second time.
    QSet<qint64> listed;
    for (const ClipCollection &c : next.collections) listed.insert(c.id);
    for (const ClipCollection &c : page.value().items)
        if (!listed.contains(c.id)) next.collections.append(c);
    next.hasMore = page.value().hasMore;
    next.isLoading = false;
    // Counts the rows read, not the rows appended: from offset 100, a page of 50 with one row
    // already listed adds 49 entries and moves the offset to 150.
    next.offset += page.value().items.size();
    emitLoaded(std::move(next));
}

QCoro::Task<Opt<ClipCollection>> ClipCollectionHolder::getCollectionById(qint64 id) {
    if (state().is<ClipCollectionState::Loaded>()) {
        for (const ClipCollection &c : state().as<ClipCollectionState::Loaded>()->collections)
            if (c.id == id) co_return c;
    }
    auto repository = m_repository;
    const Result<Opt<ClipCollection>> found = co_await repository->getCollectionById(id);
    if (found.isFailure()) {
        qCCritical(collectionsLog).noquote()
            << "The collection" << id << "could not be read:" << found.failure().message();
        co_return std::nullopt;
    }
    co_return found.value();
}

QCoro::Task<Opt<Failure>> ClipCollectionHolder::saveCollection(ClipCollection collection) {
    QPointer<ClipCollectionHolder> self(this);
    ClipCollection stamped = collection.copyWith({.deviceId = m_deviceId});
    stamped = stamped.copyWith({.userId = m_user ? m_user->signedInUserId().value_or(kLocalUserId) : kLocalUserId});
    // Set explicitly, so that the choice between creating and updating and the match in the list
    // rest on the id the caller passed.
    stamped.id = collection.id;

    auto repository = writer();
    const bool creating = !stamped.isPersisted();
    // Awaited apart from the choice: see "GCC 12 and co_await" in ARCHITECTURE.md.
    QCoro::Task<Result<ClipCollection>> writing =
        creating ? repository->createCollection(stamped) : repository->updateCollection(stamped);
    const Result<ClipCollection> saved = co_await std::move(writing);
    // The list has not been touched yet, so a failed write needs nothing undone.
    if (saved.isFailure()) co_return saved.failure();
    if (!self || !state().is<ClipCollectionState::Loaded>()) co_return std::nullopt;

    ClipCollectionState::Loaded next = *state().as<ClipCollectionState::Loaded>();
    if (creating) {
        next.collections.prepend(saved.value());
        // The new row lies among the rows read so far: the next page starts one later.
        next.offset += 1;
    } else {
        // A collection beyond the pages read so far matches no entry; it is stored all the same,
        // and the list stays as it is.
        for (ClipCollection &c : next.collections)
            if (c.id == saved.value().id) c = saved.value();
    }
    emitLoaded(std::move(next));
    co_return std::nullopt;
}

QCoro::Task<Opt<Failure>> ClipCollectionHolder::deleteCollection(ClipCollection collection) {
    if (!state().is<ClipCollectionState::Loaded>()) co_return std::nullopt;
    QPointer<ClipCollectionHolder> self(this);
    ClipCollectionState::Loaded starting = *state().as<ClipCollectionState::Loaded>();
    starting.isLoading = true;
    emitLoaded(std::move(starting));

    ClipCollection stamped = collection.copyWith({.deviceId = m_deviceId});
    stamped.id = collection.id;
    auto repository = writer();
    const Result<bool> deleted = co_await repository->deleteCollection(stamped);
    if (!self || !state().is<ClipCollectionState::Loaded>())
        co_return deleted.isFailure() ? Opt<Failure>(deleted.failure()) : std::nullopt;

    // Read again after the wait instead of reusing the earlier copy, which would bring back
    // entries changed meanwhile. On failure only the loading flag is cleared.
    ClipCollectionState::Loaded next = *state().as<ClipCollectionState::Loaded>();
    next.isLoading = false;
    if (deleted.isFailure()) {
        emitLoaded(std::move(next));
        co_return deleted.failure();
    }
    const qsizetype dropped = next.collections.removeIf([&](const ClipCollection &c) { return c.id == collection.id; });
    // The rows behind the deleted one move up: with 100 rows read, the row at position 100 is now
    // at 99, and an unchanged offset would skip it. A row that was not listed leaves the offset
    // alone.
    if (dropped > 0) next.offset -= 1;
    emitLoaded(std::move(next));
    co_return std::nullopt;
}

} // namespace quillet
