#include "store/cache/CacheWorkerChannel.h"

#include "store/cache/CacheErrors.h"
#include "store/cache/CacheWorker.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QThread>

#include <atomic>
#include <exception>
#include <utility>

namespace quillet {

namespace {

// Request ids are unique in the process: they grow by one per request, from 1.
quint64 nextRequestId() {
    static std::atomic<quint64> counter{0};
    return ++counter;
}

QFuture<QJsonValue> failedFuture(std::exception_ptr error) {
    QPromise<QJsonValue> promise;
    promise.start();
    promise.setException(std::move(error));
    promise.finish();
    return promise.future();
}

} // namespace

CacheWorkerChannel::CacheWorkerChannel(QObject *parent) : QObject(parent) {}

CacheWorkerChannel::~CacheWorkerChannel() { stop(); }

void CacheWorkerChannel::start() {
    if (m_stopped) throw CacheWorkerStoppedError(QStringLiteral("The cache worker has been stopped"));
    if (m_thread) return;

    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("Quillet cache worker"));
    m_worker = std::make_unique<CacheWorker>();
    m_worker->moveToThread(m_thread.get());
    connect(m_worker.get(), &CacheWorker::replied, this, &CacheWorkerChannel::onReply, Qt::QueuedConnection);
    connect(m_thread.get(), &QThread::finished, this, &CacheWorkerChannel::onThreadFinished, Qt::QueuedConnection);
    m_thread->start();
}

void CacheWorkerChannel::stop() {
    m_stopped = true;
    if (m_thread) {
        if (m_thread->isRunning()) {
            // Queued behind every request sent so far, so those are served first.
            QMetaObject::invokeMethod(
                m_worker.get(), [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
            m_thread->wait();
        }
        // The replies the worker sent before it ended wait in this thread's queue.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_worker.reset();
        m_thread.reset();
    }
    failPending(QStringLiteral("The cache worker stopped before it answered"));
}

bool CacheWorkerChannel::isRunning() const { return !m_stopped && m_thread && m_thread->isRunning(); }

QCoro::Task<QJsonValue> CacheWorkerChannel::send(QJsonObject request) {
    const QFuture<QJsonValue> reply = submit(std::move(request));
    // Only the future is used from here on, so the channel may be gone when the reply comes.
    co_return co_await reply;
}

bool CacheWorkerChannel::post(QJsonObject request) {
    if (!isRunning()) return false;
    deliver(CacheMessage{0, std::move(request), std::nullopt});
    return true;
}

QFuture<QJsonValue> CacheWorkerChannel::submit(QJsonObject request) {
    if (!isRunning()) {
        return failedFuture(
            std::make_exception_ptr(CacheWorkerStoppedError(QStringLiteral("The cache worker is not running"))));
    }

    const quint64 id = nextRequestId();
    QPromise<QJsonValue> promise;
    promise.start();
    QFuture<QJsonValue> future = promise.future();
    m_pending.emplace(id, std::move(promise));
    deliver(CacheMessage{id, std::move(request), std::nullopt});
    return future;
}

void CacheWorkerChannel::deliver(const CacheMessage &request) {
    CacheWorker *worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker, [worker, request] { worker->serve(request); }, Qt::QueuedConnection);
}

void CacheWorkerChannel::onReply(const CacheMessage &reply) {
    const auto found = m_pending.find(reply.id);
    if (found == m_pending.end()) return; // it failed already, when the worker stopped
    QPromise<QJsonValue> promise = std::move(found->second);
    m_pending.erase(found);
    if (reply.failure)
        promise.setException(std::make_exception_ptr(CacheRequestError(*reply.failure)));
    else
        promise.addResult(reply.data);
    promise.finish();
}

void CacheWorkerChannel::onThreadFinished() {
    if (!m_stopped) failPending(QStringLiteral("The cache worker ended before it answered"));
}

void CacheWorkerChannel::failPending(const QString &why) {
    for (auto &[id, promise] : std::exchange(m_pending, {})) {
        promise.setException(std::make_exception_ptr(CacheWorkerStoppedError(why)));
        promise.finish();
    }
}

} // namespace quillet
