#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillet::detail {

// A value that arrives once, later, and the coroutines waiting for it. Completing it again
// does nothing. Main thread only.
template <class T> class Completion {
public:
    bool isDone() const { return m_value.has_value(); }
    const std::optional<T> &value() const { return m_value; }

    // Stores the value and resumes the waiting coroutines, in the order they began to wait.
    void complete(T value) {
        if (m_value) return;
        m_value = std::move(value);
        const auto waiters = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> waiter : waiters) waiter.resume();
    }

    struct Awaiter {
        std::shared_ptr<Completion> completion;
        bool await_ready() const noexcept { return completion->isDone(); }
        void await_suspend(std::coroutine_handle<> waiter) { completion->m_waiters.push_back(waiter); }
        T await_resume() const { return *completion->m_value; }
    };

private:
    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// A task that finishes with the completion's value.
template <class T> QCoro::Task<T> awaitCompletion(std::shared_ptr<Completion<T>> completion) {
    typename Completion<T>::Awaiter awaiter{completion};
    T value = co_await awaiter;
    co_return value;
}

} // namespace quillet::detail
