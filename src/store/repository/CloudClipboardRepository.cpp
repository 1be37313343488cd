/*
 * Keeps the history in one remote source, with encryption between it and the callers: items are
 * passed through encryptItemForUpload before a write and through decryptItem after a read. The
 * step coroutines do the work and may throw; the public methods run them through guarded, which
 * turns that into failures. Writes answer the caller's plain content joined with the ids of the
 * stored row, so the outgoing form is not handed back.
 */
#include "CloudClipboardRepository.h"

#include "Guarded.h"

#include <QCoreApplication>

#include <vector>

namespace quillet {

CloudClipboardRepository::CloudClipboardRepository(std::shared_ptr<ClipboardItemDataSource> remote,
                                                   std::shared_ptr<ItemEncryption> encryption)
    : m_remote(std::move(remote)), m_encryption(std::move(encryption)) {}

namespace {

// The id is set by hand after copyWith, so the copy keeps the identity of the item passed in.
ClipboardItem stampedModified(const ClipboardItem &item) {
    ClipboardItem c = item.copyWith({.modified = DateTime::now()});
    c.id = item.id;
    return c;
}

} // namespace

QCoro::Task<CreatedItem> CloudClipboardRepository::createSteps(ClipboardItem item) {
    const ClipboardItem plain = stampedModified(item);
    // The plain item is kept beside the outgoing one because the answer is built from it.
    const ClipboardItem outgoing = co_await m_encryption->encryptItemForUpload(plain);
    QCoro::Task<CreatedItem> creating = m_remote->createItem(outgoing);
    const CreatedItem row = co_await std::move(creating);
    ClipboardItem answer = plain.copyWith({.serverId = row.item.serverId, .lastSynced = row.item.lastSynced});
    answer.id = row.item.id;
    // The drive files no row names any more travel up with the item; createItem passes them on,
    // while create drops them.
    co_return CreatedItem{answer, row.unnamedDriveFiles};
}

// An item with server id 5 keeps 5 in the answer, and one without takes the id of the row. Unlike
// createSteps, the sync time is taken from the clock here, not from the row.
QCoro::Task<ClipboardItem> CloudClipboardRepository::updateSteps(ClipboardItem item) {
    const ClipboardItem plain = stampedModified(item);
    const ClipboardItem outgoing = co_await m_encryption->encryptItemForUpload(plain);
    const ClipboardItem row = co_await m_remote->update(outgoing);
    // An item without a backend row was inserted: keep the new row's id so later updates
    // do not insert it again.
    ClipboardItem answer =
        plain.copyWith({.serverId = plain.serverId ? plain.serverId : row.serverId, .lastSynced = DateTime::now()});
    answer.id = row.id;
    co_return answer;
}

QCoro::Task<Opt<ClipboardItem>> CloudClipboardRepository::getSteps(Opt<qint64> id) {
    const Opt<ClipboardItem> found = co_await m_remote->get(id);
    if (!found) co_return std::nullopt;
    co_return co_await m_encryption->decryptItem(*found);
}

QCoro::Task<PagedResult<ClipboardItem>> CloudClipboardRepository::pageSteps(ItemListQuery query) {
    const PagedResult<ClipboardItem> page = co_await m_remote->getItems(std::move(query));
    // QCoro tasks start when they are called, so the decryptions can overlap. They are awaited in
    // page order, which keeps the items sorted whichever finishes first. The page lives in this
    // coroutine's frame, so the items stay valid meanwhile. One decryption that throws fails the
    // whole page.
    std::vector<QCoro::Task<ClipboardItem>> running;
    running.reserve(std::size_t(page.items.size()));
    for (const ClipboardItem &item : page.items) running.push_back(m_encryption->decryptItem(item));
    PagedResult<ClipboardItem> out;
    out.hasMore = page.hasMore;
    for (auto &task : running) out.items << co_await task;
    co_return out;
}

QCoro::Task<bool> CloudClipboardRepository::removeSteps(ClipboardItem item) {
    co_return co_await m_remote->remove(std::move(item));
}

// Goes through createItem, so both ways of creating share the same encryption and error handling.
QCoro::Task<Result<ClipboardItem>> CloudClipboardRepository::create(ClipboardItem item) {
    QCoro::Task<Result<CreatedItem>> creating = createItem(std::move(item));
    const Result<CreatedItem> created = co_await std::move(creating);
    if (created.isFailure()) co_return created.failure();
    co_return created.value().item;
}

QCoro::Task<Result<CreatedItem>> CloudClipboardRepository::createItem(ClipboardItem item) {
    co_return co_await guarded(createSteps(std::move(item)));
}

QCoro::Task<Result<ClipboardItem>> CloudClipboardRepository::update(ClipboardItem item) {
    co_return co_await guarded(updateSteps(std::move(item)));
}

QCoro::Task<Result<Opt<ClipboardItem>>> CloudClipboardRepository::get(Opt<qint64> id) {
    co_return co_await guarded(getSteps(id));
}

QCoro::Task<Result<PagedResult<ClipboardItem>>> CloudClipboardRepository::getItems(ItemListQuery query) {
    co_return co_await guarded(pageSteps(std::move(query)));
}

QCoro::Task<Result<bool>> CloudClipboardRepository::remove(ClipboardItem item) {
    // An error from the source passes on unchanged; only a plain false, meaning no row went,
    // becomes NotDeleted.
    const Result<bool> removed = co_await guarded(removeSteps(std::move(item)));
    if (removed.isFailure()) co_return removed.failure();
    if (!removed.value())
        co_return Failure(QCoreApplication::translate("CloudClipboardRepository",
                                                      "The item was not deleted, because it is not stored."),
                          QStringLiteral("NotDeleted"));
    co_return true;
}

// Answers a failure as a value without touching the source, so there is nothing for guarded to
// catch.
QCoro::Task<Result<int>> CloudClipboardRepository::decryptAll() {
    co_return Failure(QStringLiteral("The backend copy is not decrypted in place"), QStringLiteral("UnsupportedError"));
}

} // namespace quillet
