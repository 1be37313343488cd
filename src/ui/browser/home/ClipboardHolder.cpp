#include "ClipboardHolder.h"

#include "store/repository/ClipboardRepository.h"

#include <QPointer>
#include <QSet>

namespace quillet {

namespace {
ClipboardState::Loaded firstState() {
    ClipboardState::Loaded first;
    first.hasMore = true;
    first.limit = ClipboardHolder::kPageSize;
    first.offset = 0;
    first.loading = true;
    first.syncing = false;
    return first;
}
} // namespace

ClipboardHolder::ClipboardHolder(std::shared_ptr<ClipboardRepository> repository, QObject *parent)
    : QObject(parent), StateHolder<ClipboardState>(firstState()), m_repository(std::move(repository)) {}

void ClipboardHolder::emitLoaded(ClipboardState::Loaded next) {
    next.limit = kPageSize;
    next.syncing = false;
    emitState(std::move(next));
}

QCoro::Task<void> ClipboardHolder::load(bool refresh) {
    QPointer<ClipboardHolder> self(this);
    ClipboardState::Loaded starting = current();
    if (refresh) starting.offset = 0;
    starting.loading = true;
    const qint64 offset = starting.offset;
    emitLoaded(starting);

    ItemListQuery query;
    query.limit = kPageSize;
    query.offset = offset;
    auto repository = m_repository;
    const Result<PagedResult<ClipboardItem>> page = co_await repository->getItems(query);
    if (!self) co_return;

    ClipboardState::Loaded next = current();
    next.loading = false;
    if (page.isFailure()) {
        next.failure = page.failure();
        emitLoaded(std::move(next));
        co_return;
    }
    const PagedResult<ClipboardItem> &rows = page.value();
    if (refresh) {
        next.items = rows.items;
        next.offset = rows.items.size();
    } else {
        // A row listed already (it arrived at the top meanwhile) is not shown twice.
        QSet<qint64> listed;
        for (const ClipboardItem &item : next.items) listed.insert(item.id);
        for (const ClipboardItem &item : rows.items)
            if (!listed.contains(item.id)) next.items.append(item);
        next.offset += rows.items.size();
    }
    next.hasMore = rows.hasMore;
    emitLoaded(std::move(next));
}

void ClipboardHolder::upsertItem(const ClipboardItem &item, bool created) {
    ClipboardState::Loaded next = current();
    if (created) {
        next.items.prepend(item);
        // The new row is in front of the rows read so far: the next page starts one later.
        next.offset += 1;
    } else {
        bool found = false;
        for (ClipboardItem &listed : next.items) {
            if (listed.id == item.id) {
                listed = item;
                found = true;
                break;
            }
        }
        if (!found) return;
    }
    emitLoaded(std::move(next));
}

QCoro::Task<void> ClipboardHolder::removeItem(ClipboardItem item) {
    ClipboardState::Loaded next = current();
    const qsizetype before = next.items.size();
    next.items.removeIf([&](const ClipboardItem &listed) { return listed.id == item.id; });
    if (next.items.size() < before) next.offset -= 1;
    emitLoaded(std::move(next));
    co_return;
}

} // namespace quillet
