/*
 * Carries requests from the main thread to the cache worker and settles their completions with its
 * answers. send() and post() both end in forward(), which parks a request in m_waiting until the
 * worker is ready and otherwise hands it over. The handshake empties that queue through
 * sendWaiting(); the worker's end or stop() empties it through failWaiting(). m_stopped is set
 * once and not cleared, so a stopped channel cannot be started again.
 */
#include "store/cache/CacheWorkerChannel.h"

#include "store/cache/CacheErrors.h"
#include "store/cache/CacheLogging.h"
#include "store/cache/CacheMessage.h"
#include "store/cache/CacheWorker.h"
#include "store/worker/RequestWorker.h"
#include "store/worker/WorkerMessages.h"

#include <algorithm>
#include <utility>

namespace quillet {

namespace {

// Sends one request to the worker and settles `reply` with its answer.
QCoro::Task<> relay(RequestWorker *worker, QJsonObject request, Completion<QJsonValue> reply) {
    try {
        // A QCoro task starts at once, so request() is entered before relay() returns to
        // forward(), which keeps requests in the order they were made.
        QCoro::Task<QVariant> answering = worker->request(QVariant(request));
        // The worker is not touched after this: it may be gone when the answer comes.
        const QVariant answer = co_await std::move(answering);
        if (isMessageOf<WorkerFailure>(answer))
            reply.fail(CacheRequestError(answer.value<WorkerFailure>()));
        else
            reply.complete(answer.value<QJsonValue>());
    } catch (const WorkerError &error) {
        reply.fail(CacheWorkerStoppedError(error.message()));
    }
}

} // namespace

CacheWorkerChannel::CacheWorkerChannel(QObject *parent) : QObject(parent) {}

CacheWorkerChannel::~CacheWorkerChannel() { stop(); }

void CacheWorkerChannel::start() {
    if (m_stopped) throw CacheWorkerStoppedError(QStringLiteral("The cache worker has been stopped"));
    if (m_worker) return;

    // The signals are connected before the worker starts, so neither the handshake nor an early
    // end can be missed.
    m_worker = std::make_unique<RequestWorker>();
    connect(m_worker.get(), &RequestWorker::handshakeDone, this, &CacheWorkerChannel::sendWaiting);
    connect(m_worker.get(), &RequestWorker::ended, this, &CacheWorkerChannel::failWaiting);
    const RequestWorkerEntry entry = cacheWorkerEntry();
    m_worker->start(entry, kCacheWorkerName);
}

void CacheWorkerChannel::stop() {
    // Set first, so send() and post() refuse new requests while the worker finishes. forward()
    // does not look at this flag, which lets a late handshake still send what was queued.
    m_stopped = true;
    if (m_worker) {
        // The requests still waiting go out at the handshake, before the worker is told to end.
        m_worker->finish();
        m_worker.reset();
    }
    failWaiting();
}

bool CacheWorkerChannel::isRunning() const { return !m_stopped && m_worker && !m_worker->hasEnded(); }

QCoro::Task<QJsonValue> CacheWorkerChannel::send(QJsonObject request) {
    const Completion<QJsonValue> reply = submit(std::move(request));
    // Only the completion is used from here on, so the channel may be gone when the reply comes.
    co_return co_await reply;
}

bool CacheWorkerChannel::post(QJsonObject request) {
    if (!isRunning()) return false;
    forward(Waiting{std::move(request), std::nullopt});
    return true;
}

int CacheWorkerChannel::pendingCount() const {
    // Posted requests have no completion and are left out: two sends and one post held before the
    // handshake add 2, not 3.
    const auto waiting = std::count_if(m_waiting.begin(), m_waiting.end(), [](const Waiting &w) { return w.reply; });
    return static_cast<int>(waiting) + (m_worker ? m_worker->pendingCount() : 0);
}

// A channel that is not running gives an already failed completion instead of throwing here, so
// send() meets both kinds of failure at its one co_await.
Completion<QJsonValue> CacheWorkerChannel::submit(QJsonObject request) {
    Completion<QJsonValue> reply;
    if (isRunning())
        forward(Waiting{std::move(request), reply});
    else
        reply.fail(CacheWorkerStoppedError(QStringLiteral("The cache worker is not running")));
    return reply;
}

void CacheWorkerChannel::forward(Waiting waiting) {
    // Needs m_worker to exist; submit() and post() make sure of it through isRunning().
    if (!m_worker->isReady()) {
        m_waiting.push_back(std::move(waiting));
        return;
    }
    if (waiting.reply) {
        relay(m_worker.get(), std::move(waiting.request), std::move(*waiting.reply));
        return;
    }
    try {
        m_worker->send(QVariant::fromValue(CacheNotice{std::move(waiting.request)}));
    } catch (const WorkerError &error) {
        qCWarning(lcLocalCache).noquote() << "A cache request without reply was not sent:" << error.message();
    }
}

void CacheWorkerChannel::sendWaiting() {
    // The queue is swapped for an empty one first, so a request that forward() has to park again
    // goes into the new queue and not into the one being walked.
    for (Waiting &waiting : std::exchange(m_waiting, {})) forward(std::move(waiting));
}

void CacheWorkerChannel::failWaiting() {
    const QString why = m_stopped ? QStringLiteral("The cache worker stopped before it answered")
                                  : QStringLiteral("The cache worker ended before it answered");
    for (Waiting &waiting : std::exchange(m_waiting, {})) {
        if (waiting.reply)
            waiting.reply->fail(CacheWorkerStoppedError(why));
        else
            qCWarning(lcLocalCache) << "A cache request without reply was not served:" << why;
    }
}

} // namespace quillet
