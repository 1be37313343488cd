#pragma once

#include "store/worker/Completion.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace quillet {

class RequestWorker;

// The main thread's side of the cache worker (CacheWorker.h), a RequestWorker whose thread
// owns the cache files. The two sides share nothing; they exchange messages through ports,
// and each reply is matched to its request by id. Requests are served in the order they were
// sent; those sent before the worker's handshake wait here and go out, in order, with it.
//
// Goes idle -> running (start) -> stopped (stop, or the worker ended). Every request still
// waiting when the worker stops fails with CacheWorkerStoppedError. Main thread only.
class CacheWorkerChannel : public QObject {
    Q_OBJECT

public:
    explicit CacheWorkerChannel(QObject *parent = nullptr);
    // Stops the worker and waits for its thread.
    ~CacheWorkerChannel() override;

    CacheWorkerChannel(const CacheWorkerChannel &) = delete;
    CacheWorkerChannel &operator=(const CacheWorkerChannel &) = delete;

    // Starts the worker thread. Requests may be sent at once: they wait for the handshake.
    // A channel starts once; throws CacheWorkerStoppedError when it has been stopped.
    void start();

    // Lets the worker serve every request sent before, then ends its thread and waits for it.
    // Replies that came in are delivered; requests still unanswered fail. Safe to call again.
    void stop();

    bool isRunning() const;

    // Sends one request and answers the worker's reply. Throws CacheRequestError when the
    // worker could not serve it, and CacheWorkerStoppedError when the worker is not running
    // or stops before it answers.
    QCoro::Task<QJsonValue> send(QJsonObject request);

    // Sends one request that wants no reply; the worker logs its failure. False when the
    // worker is not running.
    bool post(QJsonObject request);

    // The requests still waiting for their reply.
    int pendingCount() const;

private:
    // A request sent before the handshake; one without a reply was posted.
    struct Waiting {
        QJsonObject request;
        std::optional<Completion<QJsonValue>> reply;
    };

    Completion<QJsonValue> submit(QJsonObject request);
    void forward(Waiting waiting);
    void sendWaiting();
    void failWaiting();

    std::unique_ptr<RequestWorker> m_worker;
    std::deque<Waiting> m_waiting;
    bool m_stopped = false;
};

} // namespace quillet
