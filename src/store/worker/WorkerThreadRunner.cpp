/*
 * Runs a worker's coroutine on its own thread and event loop, then tells the other side how it
 * ended. The coroutine and run() share one outcome record: the coroutine fills it and quits the
 * loop, and run() reads it once exec() returns. A loop that returns with the record unfinished was
 * quit from outside.
 */
#include "store/worker/WorkerThreadRunner.h"

#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerLogging.h"
#include "store/worker/WorkerMessages.h"
#include "store/worker/WorkerSession.h"

namespace quillet {

namespace {

struct RunOutcome {
    bool finished = false;
    std::exception_ptr error;
};

// The coroutine's frame holds its own reference to the outcome, so the record stays valid even if
// the frame outlives run().
QCoro::Task<> runEntry(const WorkerEntry *entry, SendPort mainPort, std::shared_ptr<RunOutcome> outcome) {
    try {
        co_await entry->call(std::move(mainPort));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    // Set after a failure too, so an uncaught error counts as finished, not as stopped.
    outcome->finished = true;
    QThread::currentThread()->quit();
}

} // namespace

WorkerThreadRunner::WorkerThreadRunner(std::unique_ptr<WorkerEntry> entry, SendPort mainPort, SendPort errorPort,
                                       const QString &workerName)
    : m_entry(std::move(entry)), m_mainPort(std::move(mainPort)), m_errorPort(std::move(errorPort)) {
    setObjectName(QStringLiteral("Worker: ") + workerName);
}

WorkerThreadRunner::~WorkerThreadRunner() {
    // Owners stop and wait for the thread first; this is the last line of defence.
    if (isRunning()) {
        qCWarning(lcWorkers) << objectName() << "destroyed while running; waiting for it";
        requestInterruption();
        quit();
        wait();
    }
}

void WorkerThreadRunner::run() {
    auto outcome = std::make_shared<RunOutcome>();
    {
        QCoro::Task<> program = runEntry(m_entry.get(), m_mainPort, outcome);
        exec();
        // Taken before stop(), because a program that unwinds sets finished as well.
        const bool stopped = !outcome->finished;
        if (stopped) {
            // quit() came from outside. Stopping the session unwinds the program right here,
            // unless it is still in onInit, which is abandoned.
            if (WorkerSession *session = WorkerSession::current()) session->stop();
            // Whatever the unwinding threw comes from the stop and must not be reported as a
            // failure.
            outcome->error = nullptr;
        }

        WorkerEnded ended;
        ended.stopped = stopped;
        if (outcome->error) {
            WorkerFailure failure = describeFailure(outcome->error);
            qCWarning(lcWorkers).noquote() << objectName() << "ended by an uncaught" << failure.typeName;
            m_errorPort.post(QVariant::fromValue(failure));
            ended.failure = std::move(failure);
        }
        m_mainPort.post(QVariant::fromValue(ended));
    }
}

} // namespace quillet
