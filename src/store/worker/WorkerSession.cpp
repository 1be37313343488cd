#include "store/worker/WorkerSession.h"

#include "store/worker/WorkerEntry.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"

#include <QThread>

namespace quillet {

namespace {
thread_local WorkerSession *t_currentSession = nullptr;
}

WorkerSession::WorkerSession(const WorkerEntry &entry, SendPort mainPort)
    : m_entry(entry), m_mainPort(std::move(mainPort)),
      m_port(std::make_unique<ReceivePort>(QThread::currentThread()->objectName(),
                                           [this](const QVariant &message) { onMessage(message); })) {
    t_currentSession = this;
}

WorkerSession::~WorkerSession() {
    if (t_currentSession == this) t_currentSession = nullptr;
}

WorkerSession *WorkerSession::current() { return t_currentSession; }

void WorkerSession::stop() {
    const std::shared_ptr<WorkerSession> keepAlive = shared_from_this(); // the program lets go of it
    m_port->close();
    m_shutDown = true;
    // At once: the thread's event loop has stopped, and may not run again (it cannot once the
    // application object is gone).
    m_done.fail(WorkerEndedError(QStringLiteral("%1 was stopped").arg(m_port->name())), CompletionResume::Now);
}

void WorkerSession::onMessage(const QVariant &message) {
    if (isMessageOf<WorkerShutdown>(message)) {
        m_port->close();
        m_shutDown = true;
        finishIfIdle();
        return;
    }
    handleOne(shared_from_this(), message);
}

void WorkerSession::finishIfIdle() {
    if (m_shutDown && m_running == 0) m_done.complete();
}

QCoro::Task<> WorkerSession::handleOne(std::shared_ptr<WorkerSession> self, QVariant message) {
    ++self->m_running;
    try {
        co_await self->m_entry.handle(std::move(message), self->m_mainPort);
    } catch (...) {
        // An error no handler caught ends the worker: no further message is taken.
        self->m_port->close();
        self->m_shutDown = true;
        self->m_done.fail(std::current_exception());
    }
    --self->m_running;
    self->finishIfIdle();
}

} // namespace quillet
