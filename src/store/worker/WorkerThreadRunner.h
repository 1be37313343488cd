#pragma once

#include "store/worker/MessagePorts.h"
#include "store/worker/WorkerEntry.h"

#include <QThread>

#include <memory>

namespace quillet {

// The QThread of one worker: runs the entry's program on its own event loop and, as its
// last act, posts WorkerEnded to the main side. An uncaught error is first posted, as a
// WorkerFailure, to the error port when there is one.
//
// quit() from outside stops the worker even while it waits for messages: the session is
// ended, the entry's program unwinds and WorkerEnded says the worker was stopped.
class WorkerThreadRunner : public QThread {
public:
    WorkerThreadRunner(std::unique_ptr<WorkerEntry> entry, SendPort mainPort, SendPort errorPort,
                       const QString &workerName);
    ~WorkerThreadRunner() override;

protected:
    void run() override;

private:
    std::unique_ptr<WorkerEntry> m_entry;
    SendPort m_mainPort;
    SendPort m_errorPort;
};

} // namespace quillet
