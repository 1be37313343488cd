#pragma once

#include "store/worker/Completion.h"
#include "store/worker/RequestWorkerEntry.h"
#include "store/worker/WorkerThread.h"

#include <QTimer>

#include <chrono>
#include <map>
#include <optional>

namespace quillet {

// A WorkerThread that pairs each request with its reply by a request id, so replies may come
// back in any order. A request fails, instead of waiting, when it cannot be sent, when its
// time-out passes, or when the worker ends first; a reply that comes after its request has
// failed is dropped.
class RequestWorker : public WorkerThread {
    Q_OBJECT

public:
    explicit RequestWorker(QObject *parent = nullptr);
    ~RequestWorker() override;

    // Starts the worker and subscribes onResponse() to its results, so this worker takes no
    // other listener.
    void start(const RequestWorkerEntry &entry, QString name, StartOptions options = {});

    // Sends one request and answers its reply. Throws WorkerError before the handshake,
    // WorkerEndedError when the worker has ended or ends before replying, TimeoutError when
    // no reply came within `timeout`.
    QCoro::Task<QVariant> request(QVariant payload, std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    // The requests still waiting for their reply.
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

protected:
    void onEnded(const WorkerEndedError &reason) override;

private:
    struct PendingRequest {
        Completion<QVariant> reply;
        QTimer *timer = nullptr; // owned by this worker; only with a time-out
    };

    void onResponse(const QVariant &message);
    // Removes the request; answers its completion, or an empty one when it was not pending.
    std::optional<Completion<QVariant>> takePending(const QString &id);

    std::map<QString, PendingRequest> m_pending;
};

} // namespace quillet
