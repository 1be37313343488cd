/*
 * Runs the main thread's half of a worker as a small state machine. start() opens a receive port
 * and launches a runner through the registry. What the worker posts then enters through
 * onMessage(), which changes the phase on a handshake or an end message and treats the rest as
 * results. Results go straight to the listener or wait in a queue that a zero timer drains. Each
 * way of ending, dispose() included, meets in markEnded().
 */
#include "store/worker/WorkerThread.h"

#include "store/worker/WorkerEntry.h"
#include "store/worker/WorkerLogging.h"
#include "store/worker/WorkerMessages.h"
#include "store/worker/WorkerRegistry.h"
#include "store/worker/WorkerThreadRunner.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace quillet {

WorkerThread::WorkerThread(QObject *parent) : QObject(parent) {
    m_joined.complete(); // no thread yet
}

// The subclass part is already destroyed here, so a first dispose() from this destructor reaches
// only the base onEnded(). A subclass that needs its own override to run must dispose earlier.
WorkerThread::~WorkerThread() { dispose(); }

QString WorkerThread::quotedName() const { return QStringLiteral("Worker \"%1\"").arg(m_name); }

void WorkerThread::start(const WorkerEntry &entry, QString name, StartOptions options) {
    if (m_phase != Phase::Created)
        throw WorkerError(
            QStringLiteral("%1 was started or disposed of already; a worker starts once").arg(quotedName()));
    WorkerRegistry &registry = WorkerRegistry::instance();

    m_name = std::move(name);
    m_started = false;
    m_initialMessage = std::move(options.initialMessage);
    m_receivePort = std::make_unique<ReceivePort>(m_name, [this](const QVariant &message) { onMessage(message); });
    m_phase = Phase::Spawning;

    auto runner = std::make_unique<WorkerThreadRunner>(entry.clone(), m_receivePort->sendPort(),
                                                       std::move(options.errorPort), m_name);
    m_thread = runner.get();
    // WorkerEnded normally comes first; this covers a thread that could not post it.
    connect(m_thread, &QThread::finished, this,
            [this] { markEnded(WorkerEndedError(QStringLiteral("%1 has ended").arg(quotedName()))); });
    // Launched last, so the finished connection above is in place before the thread runs.
    m_joined = registry.launch(std::move(runner));
}

QCoro::Task<bool> WorkerThread::ready() const {
    // The local copy lives in the coroutine's frame, so a waiter does not depend on this object
    // still existing when it resumes.
    Completion<bool> handshake = m_ready;
    co_return co_await handshake;
}

QCoro::Task<> WorkerThread::finished() const {
    Completion<> joined = m_joined;
    co_await joined;
}

void WorkerThread::send(const QVariant &message) {
    if (m_phase == Phase::Ended) throw *m_endReason;
    if (m_phase != Phase::Ready)
        throw WorkerError(
            QStringLiteral("%1 cannot take messages before its handshake; await ready() first").arg(quotedName()));
    // The worker can close its port before its WorkerEnded message is handled here, so the Ready
    // phase alone does not prove that the message can be delivered.
    if (!m_sendPort.post(message))
        throw WorkerEndedError(QStringLiteral("%1 has ended; its port is closed").arg(quotedName()));
}

void WorkerThread::listen(ResultHandler handler) {
    if (m_listener) throw WorkerError(QStringLiteral("%1 already has a listener").arg(quotedName()));
    if (!handler) throw ArgumentError(QStringLiteral("A worker's listener must be callable"));
    m_listener = std::move(handler);
    if (!m_waitingResults.isEmpty()) scheduleFlush();
}

void WorkerThread::dispose() {
    m_resultsClosed = true;
    m_listener = nullptr;
    m_waitingResults.clear();
    if (m_sendPort.isValid()) {
        m_sendPort.post(QVariant::fromValue(WorkerShutdown{}));
    } else if (m_phase == Phase::Spawning && m_thread) {
        // A handshake already on its way would be dropped with this side's port, leaving the
        // worker waiting for messages forever.
        m_thread->requestInterruption();
        m_thread->quit();
    }
    m_sendPort = SendPort();
    if (m_receivePort) m_receivePort->close();
    markEnded(WorkerEndedError(QStringLiteral("%1 was disposed").arg(quotedName())));
}

void WorkerThread::finish() {
    // Without an application object no message reaches a worker, nor this side, any more: the
    // worker would never end on its own.
    if (!QCoreApplication::instance()) {
        dispose();
        return;
    }
    // No port to send through yet: the handshake is on its way (or the thread ends without
    // one). It arrives as a posted call to this side's port, delivered here.
    while (m_phase == Phase::Spawning && m_thread && !m_thread->isFinished()) {
        // Delivers only the calls posted to this port; events for other objects stay queued while
        // the caller blocks.
        QCoreApplication::sendPostedEvents(m_receivePort.get(), QEvent::MetaCall);
        if (m_phase == Phase::Spawning) QThread::yieldCurrentThread();
    }
    // Queued behind every message sent so far, so those are handled first.
    if (m_phase == Phase::Ready && m_sendPort.post(QVariant::fromValue(WorkerShutdown{})) && m_thread) m_thread->wait();
    // What the worker posted before it ended, WorkerEnded last, waits in this thread's queue.
    if (m_receivePort) QCoreApplication::sendPostedEvents(m_receivePort.get(), QEvent::MetaCall);
    dispose();
}

void WorkerThread::onEnded(const WorkerEndedError &) {}

void WorkerThread::onMessage(const QVariant &message) {
    if (isMessageOf<WorkerHandshake>(message))
        acceptHandshake(message.value<WorkerHandshake>());
    else if (isMessageOf<WorkerEnded>(message))
        acceptEnd(message.value<WorkerEnded>());
    else
        addResult(message);
}

void WorkerThread::acceptHandshake(const WorkerHandshake &handshake) {
    if (m_phase != Phase::Spawning) {
        qCWarning(lcWorkers).noquote() << quotedName() << "sent a second handshake; ignored";
        return;
    }
    // Port and phase are set before anyone is told, so a send() from a ready() waiter or a
    // handshakeDone() slot finds them in place.
    m_sendPort = handshake.workerPort;
    m_phase = Phase::Ready;
    m_ready.complete(true);
    if (!m_started && m_initialMessage) {
        m_started = true;
        m_sendPort.post(*m_initialMessage);
    }
    emit handshakeDone();
}

void WorkerThread::acceptEnd(const WorkerEnded &ended) {
    // Only this branch passes a cause, which is how runInWorker() tells an uncaught error from a
    // stop. The three-argument arg() fills its places in one pass, so a "%1" inside the error's
    // message stays as it is.
    if (ended.failure) {
        markEnded(WorkerEndedError(QStringLiteral("%1 ended because of an uncaught %2: %3")
                                       .arg(quotedName(), ended.failure->typeName, ended.failure->message),
                                   ended.failure));
    } else if (ended.stopped) {
        markEnded(WorkerEndedError(QStringLiteral("%1 was stopped").arg(quotedName())));
    } else {
        markEnded(WorkerEndedError(QStringLiteral("%1 has ended").arg(quotedName())));
    }
}

void WorkerThread::addResult(const QVariant &message) {
    if (m_resultsClosed) return;
    // Earlier results go first. If A and B still wait for the flush when C arrives, C joins the
    // queue even though a listener is set, and the order stays A, B, C.
    if (m_listener && m_waitingResults.isEmpty()) {
        // The copy keeps the function alive while it runs, even if it calls dispose(), which
        // clears m_listener.
        ResultHandler listener = m_listener;
        listener(message);
        return;
    }
    m_waitingResults.append(message);
    if (m_listener) scheduleFlush();
}

void WorkerThread::scheduleFlush() {
    if (m_flushScheduled) return;
    m_flushScheduled = true;
    // With this object as the context, the call is dropped if the object is deleted first.
    QTimer::singleShot(0, this, [this] { flushResults(); });
}

void WorkerThread::flushResults() {
    m_flushScheduled = false;
    QPointer<WorkerThread> self(this);
    // A listener may dispose of or delete this object, so the conditions are tested again before
    // each result. self comes first because no member may be read after deletion.
    while (self && m_listener && !m_resultsClosed && !m_waitingResults.isEmpty()) {
        ResultHandler listener = m_listener;
        listener(m_waitingResults.takeFirst());
    }
}

void WorkerThread::markEnded(WorkerEndedError reason) {
    // The first reason wins: after an uncaught error, the thread's finished signal and a later
    // dispose() leave the recorded cause alone.
    if (m_phase == Phase::Ended) return;
    m_phase = Phase::Ended;
    // Stored before onEnded() and ended(), so both can read endReason().
    m_endReason = reason;
    m_sendPort = SendPort();
    m_ready.complete(false);
    onEnded(reason);
    emit ended();
}

} // namespace quillet
