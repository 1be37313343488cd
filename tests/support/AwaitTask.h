#pragma once

// Driving coroutines and the event loop from tests. The time-outs only keep a hang from
// stalling the run: they are far beyond what any step needs.

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace quillet::testsupport {

inline constexpr std::chrono::milliseconds kHangLimit{10000};

struct TaskHung : std::runtime_error {
    TaskHung() : std::runtime_error("the awaited task did not finish; it hangs") {}
};

namespace detail {
template <class T> struct TaskOutcome {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    QPointer<QEventLoop> loop;
};

template <class T> QCoro::Task<void> watch(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->loop) outcome->loop->quit();
}
} // namespace detail

// Runs the event loop until `task` is done; answers its value (which needs no default
// constructor) or rethrows its error; throws TaskHung when it does not finish in time.
template <class T> T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = kHangLimit) {
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    auto watcher = detail::watch(std::move(task), outcome);
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        outcome->loop = nullptr;
    }
    if (!outcome->done) throw TaskHung();
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// Runs the event loop until `condition` holds; false when it did not in time.
inline bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = kHangLimit) {
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Runs the event loop until what was queued for it so far has run, such as the resumes of
// coroutines waiting for a settled completion: a zero timer queued now fires after them.
inline bool runQueuedWork() {
    auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(0, [ran] { *ran = true; });
    return waitUntil([ran] { return *ran; });
}

} // namespace quillet::testsupport
