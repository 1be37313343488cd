/*
 * Puts the local item source behind the repository interface: each asynchronous call is forwarded
 * and run through guarded, so what the source throws comes back as a failure. Items pass through
 * as they are, with no encryption or time stamp added here.
 */
#include "OfflineClipboardRepository.h"

#include "Guarded.h"

#include <QCoreApplication>

namespace quillet {

OfflineClipboardRepository::OfflineClipboardRepository(std::shared_ptr<ClipboardItemDataSource> local)
    : m_local(std::move(local)) {}

QCoro::Task<Result<ClipboardItem>> OfflineClipboardRepository::create(ClipboardItem item) {
    co_return co_await guarded(m_local->create(std::move(item)));
}

QCoro::Task<Result<ClipboardItem>> OfflineClipboardRepository::update(ClipboardItem item) {
    co_return co_await guarded(m_local->update(std::move(item)));
}

QCoro::Task<Result<Opt<ClipboardItem>>> OfflineClipboardRepository::get(Opt<qint64> id) {
    co_return co_await guarded(m_local->get(id));
}

QCoro::Task<Result<PagedResult<ClipboardItem>>> OfflineClipboardRepository::getItems(ItemListQuery query) {
    co_return co_await guarded(m_local->getItems(std::move(query)));
}

QCoro::Task<Result<bool>> OfflineClipboardRepository::remove(ClipboardItem item) {
    // Two outcomes end as failures: an error of the source keeps its own failure, and a plain
    // false becomes NotDeleted. A successful result is therefore true.
    auto removed = co_await guarded(m_local->remove(std::move(item)));
    if (removed.isFailure()) co_return removed.failure();
    // No row went: the caller must not go on as if the item were deleted (and drop its file).
    if (!removed.value())
        co_return Failure(QCoreApplication::translate("OfflineClipboardRepository",
                                                      "The item was not deleted, because it is not stored."),
                          QStringLiteral("NotDeleted"));
    co_return true;
}

// The number of items left encrypted is a success value, even above zero; only a thrown error is a
// failure.
QCoro::Task<Result<int>> OfflineClipboardRepository::decryptAll() { co_return co_await guarded(m_local->decryptAll()); }

} // namespace quillet
