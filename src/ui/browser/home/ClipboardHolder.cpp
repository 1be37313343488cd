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
    ItemListQuery query;
    query.limit = kPageSize;
    query.offset = starting.offset;
    // The rows listed so far end the history read so far; the page follows the last of them.
    if (!refresh && !starting.items.isEmpty()) query.after = starting.items.last();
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
        next.items = ClipItemList(rows.items);
        next.offset = rows.items.size();
    } else {
        // A row listed already is not shown twice. It can only be one put first or one of the
        // last rows listed: a page read while another load of the same rows ran, or read at an
        // offset that a row put first meanwhile moved by one.
        QSet<qint64> listed = m_putFirst;
        const qsizetype tail = qMin<qsizetype>(next.items.size(), 2 * kPageSize);
        for (qsizetype row = next.items.size() - tail; row < next.items.size(); ++row)
            listed.insert(next.items.at(row).id);
        QList<ClipboardItem> added;
        added.reserve(rows.items.size());
        for (const ClipboardItem &item : rows.items)
            if (!listed.contains(item.id)) added.append(item);
        next.items.append(std::move(added));
        next.offset += rows.items.size();
    }
    next.hasMore = rows.hasMore;
    emitLoaded(std::move(next));
}

void ClipboardHolder::upsertItem(const ClipboardItem &item, bool created) {
    ClipboardState::Loaded next = current();
    if (created) {
        next.items.prepend(item);
        m_putFirst.insert(item.id);
        // The new row is in front of the rows read so far: the next page starts one later.
        next.offset += 1;
    } else {
        const qsizetype row = next.items.indexOfId(item.id);
        if (row < 0) return;
        next.items.replace(row, item);
    }
    emitLoaded(std::move(next));
}

QCoro::Task<void> ClipboardHolder::removeItem(ClipboardItem item) {
    ClipboardState::Loaded next = current();
    bool removed = false;
    for (qsizetype row = next.items.indexOfId(item.id); row >= 0; row = next.items.indexOfId(item.id)) {
        next.items.remove(row);
        removed = true;
    }
    if (removed) next.offset -= 1;
    emitLoaded(std::move(next));
    co_return;
}

} // namespace quillet
