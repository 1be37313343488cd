#pragma once

// A repository whose item queries wait until the test answers them, so every state between a
// search and its answer can be looked at.

#include "store/repository/ClipboardRepository.h"

#include <QCoroFuture>
#include <QPromise>

#include <deque>
#include <memory>

namespace quillet::testsupport {

using Page = Result<PagedResult<ClipboardItem>>;

// Item queries that wait until the test answers them, in the order asked.
class AnsweredByHand : public ClipboardRepository {
public:
    struct Asked {
        ItemListQuery query;
        std::shared_ptr<QPromise<Page>> answer;
    };
    std::deque<Asked> asked;

    QCoro::Task<Result<PagedResult<ClipboardItem>>> getItems(ItemListQuery query) override {
        auto promise = std::make_shared<QPromise<Page>>();
        promise->start();
        QFuture<Page> future = promise->future();
        asked.push_back({std::move(query), promise});
        co_return co_await future;
    }
    QCoro::Task<Result<ClipboardItem>> create(ClipboardItem item) override { co_return item; }
    QCoro::Task<Result<ClipboardItem>> update(ClipboardItem item) override { co_return item; }
    QCoro::Task<Result<Opt<ClipboardItem>>> get(Opt<qint64>) override { co_return Opt<ClipboardItem>(); }
    QCoro::Task<Result<bool>> remove(ClipboardItem) override { co_return true; }
    QCoro::Task<Result<int>> decryptAll() override { co_return 0; }
};

inline Page page(QList<ClipboardItem> list, bool hasMore) {
    PagedResult<ClipboardItem> p;
    p.items = std::move(list);
    p.hasMore = hasMore;
    return p;
}

} // namespace quillet::testsupport
