#pragma once

#include "store/worker/Completion.h"
#include "store/worker/MessagePorts.h"

#include <QCoroTask>

#include <memory>

namespace quillet {

class WorkerEntry;

// The worker thread's side of a running worker, between the handshake and the end: its
// receive port, the handlers still running, and whether it has been told to shut down.
// It lives in the worker thread; at most one exists per thread.
class WorkerSession : public std::enable_shared_from_this<WorkerSession> {
public:
    WorkerSession(const WorkerEntry &entry, SendPort mainPort);
    ~WorkerSession();
    WorkerSession(const WorkerSession &) = delete;
    WorkerSession &operator=(const WorkerSession &) = delete;

    // The session of the calling thread, or null.
    static WorkerSession *current();

    SendPort sendPort() const { return m_port->sendPort(); }

    // Completes after WorkerShutdown once no handler is running; throws the first error a
    // handler let escape.
    Completion<> done() const { return m_done; }

    // Ends the session now (the thread is being stopped and its event loop has quit): closes
    // the port and fails done() with a WorkerEndedError, resuming its waiter before returning.
    // Handlers still suspended are abandoned.
    void stop();

    void close() { m_port->close(); }

private:
    void onMessage(const QVariant &message);
    void finishIfIdle();
    static QCoro::Task<> handleOne(std::shared_ptr<WorkerSession> self, QVariant message);

    const WorkerEntry &m_entry;
    SendPort m_mainPort;
    std::unique_ptr<ReceivePort> m_port;
    Completion<> m_done;
    int m_running = 0;
    bool m_shutDown = false;
};

} // namespace quillet
