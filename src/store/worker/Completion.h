#pragma once

#include <QTimer>

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillet {

// A result that is set once and awaited by coroutines: the reply to a request, the outcome of
// a handshake, the end of a thread, the answer of a dialog or a menu. Copies share the same
// result, so a waiting coroutine keeps it alive on its own.
//
// A completion belongs to one thread: it is settled and awaited there. Waiting coroutines are
// resumed from that thread's event loop, not from inside complete() or fail(), so whoever
// settles it does not run the waiter's code on its own stack (unless asked to).
// How settling resumes the waiting coroutines.
enum class CompletionResume {
    FromEventLoop, // the default: later, from the settling thread's event loop
    Now,           // inside complete()/fail(); for a thread whose event loop no longer runs
};

template <typename T = void> class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct State {
        bool settled = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool isSettled() const { return m_state->settled; }

    // Each returns false, and changes nothing, when the completion was already settled.
    bool complete() requires std::is_void_v<T> { return settle(true, nullptr, CompletionResume::FromEventLoop); }
    bool complete(Stored value) requires(!std::is_void_v<T>) {
        return settle(std::move(value), nullptr, CompletionResume::FromEventLoop);
    }
    bool fail(std::exception_ptr error, CompletionResume resume = CompletionResume::FromEventLoop) {
        return settle(std::nullopt, std::move(error), resume);
    }
    template <typename E>
    requires std::derived_from<E, std::exception>
    bool fail(E error, CompletionResume resume = CompletionResume::FromEventLoop) {
        return fail(std::make_exception_ptr(std::move(error)), resume);
    }

    // Answers the value, or throws the error, once settled.
    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->settled; }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            T await_resume() const {
                if (state->error) std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>) return *state->value;
            }
        };
        return Awaiter{m_state};
    }

private:
    bool settle(std::optional<Stored> value, std::exception_ptr error, CompletionResume resume) {
        // A waiter resumed now may drop the last other copy of this completion.
        const std::shared_ptr<State> state = m_state;
        if (state->settled) return false;
        state->settled = true;
        state->value = std::move(value);
        state->error = std::move(error);
        for (std::coroutine_handle<> waiter : std::exchange(state->waiters, {})) {
            if (resume == CompletionResume::Now)
                waiter.resume();
            else
                QTimer::singleShot(0, [waiter] { waiter.resume(); });
        }
        return true;
    }

    std::shared_ptr<State> m_state;
};

} // namespace quillet
