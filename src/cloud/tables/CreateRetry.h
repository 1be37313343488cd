#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>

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

class BackendClient;

// The backend id of a row of a select's answer.
qint64 rowIdOf(const QJsonValue &row);
// The rows of `rows` that carry a backend id, oldest (lowest id) first: what a look-up for the
// rows a create left behind keeps, the first of them being the one to take over.
QJsonArray rowsWithIdOldestFirst(const QJsonArray &rows);

// While the client lives and has the signed-in user it has now: a create begun for one account
// sends nothing once that account signed out.
std::function<bool()> whileSignedInAs(BackendClient &client);

// Whether `error` leaves open whether the backend carried out the request: the connection
// failed or ended before the answer, or the time ran out. A refusal by the backend is not one.
bool isConnectionFailure(const std::exception_ptr &error);

// Runs `attempt` until it answers or fails by other than a connection failure, at most
// `retry.attempts` times, waiting between; throws the last failure, also when `stillWanted`
// says after a wait that nothing may be sent any more. Each attempt must first find out what
// the ones before it left behind.
template <class T>
QCoro::Task<T> retryingCreate(CreateRetry retry, std::function<bool()> stillWanted,
                              std::function<QCoro::Task<T>()> attempt) {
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
        if (!stillWanted()) std::rethrow_exception(failed);
        wait *= 2;
    }
}

} // namespace quillet
