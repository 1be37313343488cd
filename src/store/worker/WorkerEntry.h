#pragma once

#include "store/worker/MessagePorts.h"

#include <QCoroTask>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace quillet {

// The worker side of a WorkerThread: what the new thread runs. An entry is copied into the
// thread when the worker starts, so whatever its functions capture must not be shared with
// the main thread as mutable state.
class WorkerEntry {
public:
    // Sends its argument, unchanged, to the main side. It may be called after the handler
    // has returned (an asynchronous handler replying later) and from any thread.
    using Reply = std::function<void(const QVariant &result)>;
    // Handles one message. The worker handles messages one at a time in arrival order, but
    // a handler that suspends lets the next message in before it is done.
    using Handler = std::function<QCoro::Task<>(QVariant message, Reply reply)>;
    using PlainHandler = std::function<void(const QVariant &message, const Reply &reply)>;
    // Runs first in the new thread, before the handshake.
    using InitFunction = std::function<QCoro::Task<>(QVariantMap initData)>;

    explicit WorkerEntry(Handler handler, QVariantMap initData = {}, InitFunction onInit = {});
    virtual ~WorkerEntry() = default;

    // A Handler that runs a plain function and is done when it returns.
    static Handler fromFunction(PlainHandler handler);

    virtual std::unique_ptr<WorkerEntry> clone() const;

    // The program of the worker thread: runs onInit with initData, opens the worker's port,
    // sends it to mainPort (the handshake), then passes each message to handle() until
    // WorkerShutdown arrives. Completes once the port is closed and no handler is running;
    // throws the first error that onInit or a handler let escape, which ends the worker.
    // The entry must outlive the task.
    QCoro::Task<> call(SendPort mainPort) const;

    // Passes one message to the handler with a reply function that posts to mainPort.
    virtual QCoro::Task<> handle(QVariant message, SendPort mainPort) const;

    const QVariantMap &initData() const { return m_initData; }

protected:
    QCoro::Task<> runHandler(QVariant message, Reply reply) const;

private:
    Handler m_handler;
    QVariantMap m_initData;
    InitFunction m_onInit;
};

} // namespace quillet
