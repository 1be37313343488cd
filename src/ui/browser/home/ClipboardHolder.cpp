#include "ClipboardHolder.h"

#include "store/repository/ClipboardRepository.h"
#include "store/worker/FreedMemory.h"

#include <QPointer>

namespace quillet {

namespace {

constexpr qsizetype kLargePageBytes = qsizetype(8) << 20;

// The bytes the texts of `items` take in memory.
qsizetype textBytes(const QList<ClipboardItem> &items) {
    qsizetype bytes = 0;
    for (const ClipboardItem &item : items)
        bytes += (item.text ? item.text->size() : 0) + (item.url ? item.url->size() : 0);
    return bytes * qsizetype(sizeof(QChar));
}

ClipboardState::Loaded firstState() {
    ClipboardState::Loaded first;
    first.hasMore = true;
    first.limit = kItemPageSize;
    first.offset = 0;
    first.loading = true;
    first.syncing = false;
    return first;
}
} // namespace

ClipboardHolder::ClipboardHolder(std::shared_ptr<ClipboardRepository> repository, QObject *parent)
    : QObject(parent), StateHolder<ClipboardState>(firstState()), m_repository(std::move(repository)) {}

void ClipboardHolder::emitLoaded(ClipboardState::Loaded next) {
    next.limit = kItemPageSize;
    next.syncing = false;
    emitState(std::move(next));
}

QCoro::Task<void> ClipboardHolder::load(bool refresh) {
    QPointer<ClipboardHolder> self(this);
    ClipboardState::Loaded starting = current();
    if (refresh) starting.offset = 0;
    starting.loading = true;
    ItemListQuery query;
    query.offset = starting.offset;
    if (!refresh) query.after = m_pages.after();
    emitLoaded(std::move(starting));

    auto repository = m_repository;
    const Result<PagedResult<ClipboardItem>> page = co_await repository->getItems(std::move(query));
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
        m_putFirst.clear();
        m_pages.restart();
        next.items = ClipItemList();
        next.offset = 0;
    }
    m_pages.appendPage(next.items, rows.items, m_putFirst);
    next.offset += rows.items.size();
    next.hasMore = rows.hasMore;
    emitLoaded(std::move(next));
    // A list of long texts read again leaves the megabytes of the list it replaced, and of the
    // read, in the allocator's arenas.
    if (refresh && textBytes(rows.items) >= kLargePageBytes) {
        auto giving = giveBackFreedMemory();
        co_await std::move(giving);
    }
}

void ClipboardHolder::upsertItem(const ClipboardItem &item, bool created) {
    ClipboardState::Loaded next = current();
    if (created) {
        next.items.prepend(item);
        m_putFirst.insert(item.id);
        // The new row is in front of the rows read so far: the next page starts one later.
        next.offset += 1;
    } else if (!ClipItemPages::replaceById(next.items, item)) {
        return;
    }
    emitLoaded(std::move(next));
}

void ClipboardHolder::removeItem(const ClipboardItem &item) {
    ClipboardState::Loaded next = current();
    if (ClipItemPages::removeById(next.items, item.id)) next.offset -= 1;
    emitLoaded(std::move(next));
}

} // namespace quillet
