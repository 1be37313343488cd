#include "CollectionClipsHolder.h"

#include "store/repository/ClipboardRepository.h"

#include <QPointer>
#include <QSet>

namespace quillet {

CollectionClipsHolder::CollectionClipsHolder(std::shared_ptr<ClipboardRepository> offline, ClipCollection collection,
                                             QObject *parent)
    : QObject(parent), m_offline(std::move(offline)), m_collection(std::move(collection)) {}

QCoro::Task<void> CollectionClipsHolder::load() {
    if (state().is<CollectionClipsState::Initial>() || state().is<CollectionClipsState::Error>()) {
        co_await readPage({});
    } else if (state().is<CollectionClipsState::Results>() && state().as<CollectionClipsState::Results>()->hasMore) {
        co_await readPage(*state().as<CollectionClipsState::Results>());
    }
}

QCoro::Task<void> CollectionClipsHolder::readPage(CollectionClipsState::Results listed) {
    QPointer<CollectionClipsHolder> self(this);
    emitState(CollectionClipsState::Searching{});
    ItemListQuery query;
    query.collectionId = m_collection.id;
    query.offset = listed.offset;
    query.limit = kPageSize;
    if (!listed.results.isEmpty()) query.after = listed.results.last();
    auto offline = m_offline;
    const Result<PagedResult<ClipboardItem>> page = co_await offline->getItems(std::move(query));
    if (!self) co_return;
    if (page.isFailure()) {
        emitState(CollectionClipsState::Error{page.failure()});
        co_return;
    }
    CollectionClipsState::Results next = std::move(listed);
    QSet<qint64> ids;
    const qsizetype tail = qMin<qsizetype>(next.results.size(), 2 * kPageSize);
    for (qsizetype row = next.results.size() - tail; row < next.results.size(); ++row)
        ids.insert(next.results.at(row).id);
    QList<ClipboardItem> added;
    added.reserve(page.value().items.size());
    for (const ClipboardItem &item : page.value().items)
        if (!ids.contains(item.id)) added.append(item);
    next.results.append(std::move(added));
    next.hasMore = page.value().hasMore;
    next.isLoading = false;
    next.offset += page.value().items.size();
    emitState(std::move(next));
}

void CollectionClipsHolder::removeItem(const ClipboardItem &item) {
    if (!state().is<CollectionClipsState::Results>()) return;
    CollectionClipsState::Results next = *state().as<CollectionClipsState::Results>();
    bool removed = false;
    for (qsizetype row = next.results.indexOfId(item.id); row >= 0; row = next.results.indexOfId(item.id)) {
        next.results.remove(row);
        removed = true;
    }
    if (removed) next.offset -= 1;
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
    const qsizetype row = next.results.indexOfId(item.id);
    if (row < 0) return;
    next.results.replace(row, item);
    emitState(std::move(next));
}

} // namespace quillet
