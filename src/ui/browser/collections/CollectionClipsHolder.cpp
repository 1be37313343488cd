/*
 * Pages through a collection's items and publishes every step as a state. load() decides from the
 * current state which page to ask for, and readPage() publishes Searching, awaits the store, then
 * publishes Results or Error. removeItem() and updateItem() change a copy of the current Results
 * and publish that, keeping the offset in step.
 */
#include "CollectionClipsHolder.h"

#include "store/repository/ClipboardRepository.h"

#include <QPointer>

namespace quillet {

CollectionClipsHolder::CollectionClipsHolder(std::shared_ptr<ClipboardRepository> offline, ClipCollection collection,
                                             QObject *parent)
    : QObject(parent), m_offline(std::move(offline)), m_collection(std::move(collection)) {}

QCoro::Task<void> CollectionClipsHolder::load() {
    if (state().is<CollectionClipsState::Initial>() || state().is<CollectionClipsState::Error>()) {
        // Error carries just the failure and no items, so a retry starts over with fresh Results
        // instead of resuming.
        m_pages.restart();
        co_await readPage({});
    } else if (state().is<CollectionClipsState::Results>() && state().as<CollectionClipsState::Results>()->hasMore) {
        co_await readPage(*state().as<CollectionClipsState::Results>());
    }
}

QCoro::Task<void> CollectionClipsHolder::readPage(CollectionClipsState::Results listed) {
    QPointer<CollectionClipsHolder> self(this);
    // Published before the await: a second load() meanwhile matches neither of its branches, so
    // two reads never overlap. `listed` is a copy because this replaces the state it came from.
    emitState(CollectionClipsState::Searching{});
    ItemListQuery query;
    query.collectionId = m_collection.id;
    query.offset = listed.offset;
    query.after = m_pages.after();
    auto offline = m_offline;
    const Result<PagedResult<ClipboardItem>> page = co_await offline->getItems(std::move(query));
    if (!self) co_return;
    if (page.isFailure()) {
        emitState(CollectionClipsState::Error{page.failure()});
        co_return;
    }
    CollectionClipsState::Results next = std::move(listed);
    m_pages.appendPage(next.results, page.value().items);
    next.hasMore = page.value().hasMore;
    next.isLoading = false;
    next.offset += page.value().items.size();
    emitState(std::move(next));
}

void CollectionClipsHolder::removeItem(const ClipboardItem &item) {
    if (!state().is<CollectionClipsState::Results>()) return;
    CollectionClipsState::Results next = *state().as<CollectionClipsState::Results>();
    // With 50 items listed, a removal makes the next read start at 49; staying at 50 would skip a
    // row.
    if (ClipItemPages::removeById(next.results, item.id)) next.offset -= 1;
    next.isLoading = false;
    emitState(std::move(next));
}

void CollectionClipsHolder::updateItem(const ClipboardItem &item) {
    if (item.collectionId != m_collection.id) {
        removeItem(item);
        return;
    }
    if (!state().is<CollectionClipsState::Results>()) return;
    CollectionClipsState::Results next = *state().as<CollectionClipsState::Results>();
    if (ClipItemPages::replaceById(next.results, item)) emitState(std::move(next));
}

} // namespace quillet
