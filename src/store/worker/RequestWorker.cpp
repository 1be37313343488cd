/*
 * Matches replies from a worker thread to the coroutines that asked. Each request puts a
 * Completion into m_pending under a fresh id, sends the payload and waits. A reply, a time-out or
 * the end of the worker then takes the entry out through takePending and settles it, so whichever
 * comes first decides the outcome and the others find nothing.
 */
#include "store/worker/RequestWorker.h"

#include "model/text/TextUtil.h"
#include "store/worker/WorkerLogging.h"
#include "store/worker/WorkerMessages.h"

namespace quillet {

RequestWorker::RequestWorker(QObject *parent) : WorkerThread(parent) {}

RequestWorker::~RequestWorker() {
    // Here rather than in ~WorkerThread, so that onEnded() still fails the pending requests.
    dispose();
}

void RequestWorker::start(const RequestWorkerEntry &entry, QString name, StartOptions options) {
    // Nothing is pending yet: a request before the handshake fails at once.
    WorkerThread::start(entry, std::move(name), std::move(options));
    listen([this](const QVariant &message) { onResponse(message); });
}

QCoro::Task<QVariant> RequestWorker::request(QVariant payload, std::optional<std::chrono::milliseconds> timeout) {
    const QString id = newItemId();
    // This local copy shares its result with the one in the map, so it can still be awaited after
    // the entry is erased.
    Completion<QVariant> reply;
    // Entered before sending, so that the entry exists whenever a reply arrives. The reference
    // stays valid while other requests come and go, as std::map does not move its elements.
    PendingRequest &pending = m_pending[id];
    pending.reply = reply;
    try {
        send(QVariant::fromValue(WorkerRequest{id, std::move(payload)}));
    } catch (...) {
        // A request that was never sent gets no reply, so its entry must not stay behind.
        m_pending.erase(id);
        throw;
    }
    if (timeout) {
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        connect(pending.timer, &QTimer::timeout, this, [this, id, limit = *timeout] {
            if (auto expired = takePending(id))
                expired->fail(TimeoutError(
                    QStringLiteral("Worker \"%1\" did not reply within %2 ms").arg(name()).arg(limit.count())));
        });
        pending.timer->start(*timeout);
    }
    // Every way out of the wait (reply, time-out, end) removes the id first.
    co_return co_await reply;
}

void RequestWorker::onResponse(const QVariant &message) {
    if (!isMessageOf<WorkerReply>(message)) {
        qCWarning(lcWorkers).noquote() << "Worker" << name() << "sent a message that is not a reply; dropped";
        return;
    }
    const auto reply = message.value<WorkerReply>();
    if (auto pending = takePending(reply.id))
        pending->complete(reply.result);
    else
        qCDebug(lcWorkers).noquote() << "Worker" << name() << "replied to a request that is no longer pending";
}

std::optional<Completion<QVariant>> RequestWorker::takePending(const QString &id) {
    auto found = m_pending.find(id);
    if (found == m_pending.end()) return std::nullopt;
    // Copied out first, because erasing destroys the entry.
    PendingRequest pending = found->second;
    m_pending.erase(found);
    if (pending.timer) {
        pending.timer->stop();
        pending.timer->deleteLater(); // it may be the timer whose signal is running
    }
    return pending.reply;
}

void RequestWorker::onEnded(const WorkerEndedError &reason) {
    // Starts from the front each time, since takePending erases the entry and would invalidate a
    // running iterator.
    while (!m_pending.empty()) {
        // A copy of the key, which would otherwise be destroyed with its entry while still in use.
        const QString id = m_pending.begin()->first;
        if (auto pending = takePending(id)) pending->fail(reason);
    }
}

} // namespace quillet
