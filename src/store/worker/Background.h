#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillet {

namespace detail {

// What a background job left behind: its value, or the exception it threw. Shared, so the
// future holding it can be copied whatever the value type is (move-only values included).
template <class R> struct BackgroundOutcome {
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
    std::exception_ptr error;
};

// Awaits a job's future and hands its value or its exception to the awaiting coroutine.
template <class R> QCoro::Task<R> awaitOutcome(QFuture<std::shared_ptr<BackgroundOutcome<R>>> future) {
    const std::shared_ptr<BackgroundOutcome<R>> outcome = co_await future;
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<R>) co_return std::move(*outcome->value);
}

} // namespace detail

// Runs fn() once on a thread of the pool (the global pool unless one is given) and resumes the
// awaiting coroutine on its own thread, from that thread's event loop, with fn's result. An
// exception thrown by fn is thrown again, unchanged, at the co_await.
//
// fn runs on another thread: it must own (or copy) everything it touches. Only one-shot jobs
// belong here; a worker with its own protocol and state is a message-port worker.
//
// Name the job before the co_await, and await a named task:
//     auto job = [path] { return decode(path); };
//     QCoro::Task<QImage> decoding = runInBackground(std::move(job));
//     const QImage image = co_await std::move(decoding);
// (see "GCC 12 and co_await" in ARCHITECTURE.md).
template <class F, class R = std::invoke_result_t<std::decay_t<F>>>
QCoro::Task<R> runInBackground(F fn, QThreadPool *pool = QThreadPool::globalInstance()) {
    using Outcome = detail::BackgroundOutcome<R>;
    QFuture<std::shared_ptr<Outcome>> future = QtConcurrent::run(pool, [fn = std::move(fn)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                outcome->value = true;
            } else {
                outcome->value.emplace(fn());
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    return detail::awaitOutcome<R>(std::move(future));
}

} // namespace quillet
