#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <exception>
#include <functional>

namespace quillet {

// How a create whose connection failed is tried again: `attempts` in all, the second after
// `firstWait`, each later one after twice the wait before. `wait` is the timer, given so that
// tests need not wait seconds.
struct CreateRetry {
    int attempts = 4;
    std::chrono::milliseconds firstWait{2000};
    std::function<QCoro::Task<void>(std::chrono::milliseconds)> wait;

    // Four attempts over about 14 seconds, waiting on the event loop.
    static CreateRetry standard();
};

// Whether `error` leaves open whether the backend carried out the request: the connection
// failed or ended before the answer, or the time ran out. A refusal by the backend is not one.
bool isConnectionFailure(const std::exception_ptr &error);

// Runs `attempt` until it answers or fails by other than a connection failure, at most
// `retry.attempts` times, waiting between; throws the last failure, also when `alive` went
// during a wait. Each attempt must first find out what the ones before it left behind.
template <class T>
QCoro::Task<T> retryingCreate(CreateRetry retry, QPointer<QObject> alive, std::function<QCoro::Task<T>()> attempt) {
    std::chrono::milliseconds wait = retry.firstWait;
    for (int tried = 1;; ++tried) {
        std::exception_ptr failed;
        try {
            QCoro::Task<T> trying = attempt();
            co_return co_await std::move(trying);
        } catch (...) {
            failed = std::current_exception();
        }
        if (tried >= retry.attempts || !retry.wait || !isConnectionFailure(failed)) std::rethrow_exception(failed);
        QCoro::Task<void> waiting = retry.wait(wait);
        co_await std::move(waiting);
        if (!alive) std::rethrow_exception(failed);
        wait *= 2;
    }
}

} // namespace quillet
