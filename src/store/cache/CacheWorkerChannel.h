#pragma once

#include "store/cache/CacheMessage.h"

#include <QCoroTask>
#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPromise>
#include <QString>

#include <map>
#include <memory>

class QThread;

namespace quillet {

class CacheWorker;

// The main thread's side of the cache worker: a thread of its own that owns the cache files.
// The two sides share nothing; they exchange CacheMessage values, and each reply is matched
// to its request by id. Requests are served in the order they were sent.
//
// Goes idle -> running (start) -> stopped (stop, or the thread ended). Every request still
// waiting when the worker stops fails with CacheWorkerStoppedError. Main thread only.
class CacheWorkerChannel : public QObject {
    Q_OBJECT

public:
    explicit CacheWorkerChannel(QObject *parent = nullptr);
    // Stops the worker and waits for its thread.
    ~CacheWorkerChannel() override;

    CacheWorkerChannel(const CacheWorkerChannel &) = delete;
    CacheWorkerChannel &operator=(const CacheWorkerChannel &) = delete;

    // Starts the worker thread. Requests may be sent at once: they wait in the worker's
    // queue until its event loop runs. A channel starts once; throws CacheWorkerStoppedError
    // when it has been stopped.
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
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    QFuture<QJsonValue> submit(QJsonObject request);
    void deliver(const CacheMessage &request);
    void onReply(const CacheMessage &reply);
    void onThreadFinished();
    void failPending(const QString &why);

    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<CacheWorker> m_worker; // lives in m_thread
    std::map<quint64, QPromise<QJsonValue>> m_pending;
    bool m_stopped = false;
};

} // namespace quillet
