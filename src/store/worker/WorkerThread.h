#pragma once

#include "store/worker/Completion.h"
#include "store/worker/MessagePorts.h"
#include "store/worker/WorkerErrors.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace quillet {

class WorkerEntry;

// What WorkerThread::start takes besides the entry and the name.
struct WorkerStartOptions {
    // Sent once, right after the handshake.
    std::optional<QVariant> initialMessage = std::nullopt;
    // Receives a WorkerFailure when an uncaught error ends the worker.
    SendPort errorPort = {};
};

// The main thread's side of a named worker thread. The two sides share nothing: values cross
// as messages through ports. The worker starts with a handshake (its first message is its
// port); an optional initial message is sent once, right after it. Every later message from
// the worker is a result, handed to the one listener.
//
// Goes created -> spawning (start) -> ready (handshake done) -> ended (disposed, stopped at
// quit, or ended by an uncaught error in the worker). Main thread only.
class WorkerThread : public QObject {
    Q_OBJECT

public:
    using StartOptions = WorkerStartOptions;
    using ResultHandler = std::function<void(const QVariant &message)>;

    explicit WorkerThread(QObject *parent = nullptr);
    // Disposes of the worker; does not wait for its thread (the WorkerRegistry does).
    ~WorkerThread() override;

    // Spawns the worker thread ("Worker: " + name) and returns at once, before the handshake.
    // A worker starts once; throws WorkerError otherwise.
    void start(const WorkerEntry &entry, QString name, StartOptions options = {});

    // True once the handshake has happened (at once if it already has); false when the
    // worker ended, or was disposed, without one.
    QCoro::Task<bool> ready() const;

    // Sends one message to the worker. Throws WorkerError before the handshake, and
    // WorkerEndedError once the worker has ended.
    void send(const QVariant &message);

    // Subscribes the one listener of the worker's results; results that came before it wait
    // for it and reach it in order, from the event loop. Throws WorkerError for a second one.
    void listen(ResultHandler handler);

    // Stops taking results, tells the worker to shut down and closes this side's port. The
    // worker's thread ends once its running handlers are done; before the handshake, when
    // there is no port to tell it through, its thread is stopped instead. Safe to call more
    // than once.
    void dispose();

    // Lets the worker handle every message sent so far, then ends it and blocks until its
    // thread has finished; what the worker sent before it ended (replies included) is handed
    // on before this returns, then the worker is disposed of. Before the handshake, waits for
    // it first, so messages sent at handshakeDone() are handled too. For an owner whose last
    // messages must not be lost when it stops (at quit, with no event loop to come); the
    // worker's handlers must be able to finish without the main thread. Once the application
    // object is gone, no message can be delivered: the worker is only disposed of. Safe to
    // call again.
    void finish();

    // Completes once the worker's thread has finished and been deleted (at once when the
    // worker was never started).
    QCoro::Task<> finished() const;

    const QString &name() const { return m_name; }
    bool isReady() const { return m_phase == Phase::Ready; }
    bool hasEnded() const { return m_phase == Phase::Ended; }
    // Why the worker ended, once it has.
    const std::optional<WorkerEndedError> &endReason() const { return m_endReason; }

signals:
    // Emitted once, when the handshake has happened and the initial message has been sent;
    // send() works from here on.
    void handshakeDone();
    void ended();

protected:
    // Called once, when the worker ends or is disposed, before ended() is emitted.
    virtual void onEnded(const WorkerEndedError &reason);

private:
    enum class Phase { Created, Spawning, Ready, Ended };

    void onMessage(const QVariant &message);
    void acceptHandshake(const WorkerHandshake &handshake);
    void acceptEnd(const WorkerEnded &ended);
    void addResult(const QVariant &message);
    void scheduleFlush();
    void flushResults();
    void markEnded(WorkerEndedError reason);
    QString quotedName() const;

    QString m_name;
    Phase m_phase = Phase::Created;
    bool m_started = false; // the initial message has been sent
    std::optional<QVariant> m_initialMessage;
    Completion<bool> m_ready;
    Completion<> m_joined;
    QPointer<QThread> m_thread; // owned by the WorkerRegistry
    std::unique_ptr<ReceivePort> m_receivePort;
    SendPort m_sendPort;
    std::optional<WorkerEndedError> m_endReason;

    ResultHandler m_listener;
    QList<QVariant> m_waitingResults;
    bool m_flushScheduled = false;
    bool m_resultsClosed = false;
};

} // namespace quillet
