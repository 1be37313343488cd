#pragma once

#include "model/Errors.h"
#include "store/worker/WorkerMessages.h"

#include <exception>
#include <optional>

namespace quillet {

// A worker used the wrong way: a message sent before the handshake, a second listener, a
// second start.
QUILLET_ERROR_TYPE(WorkerError, Error)

// The worker ended (disposed, stopped at quit, or ended by an uncaught error) before it
// answered, or a message was sent to a worker that had already ended.
class WorkerEndedError : public WorkerError {
public:
    explicit WorkerEndedError(QString message, std::optional<WorkerFailure> cause = std::nullopt)
        : WorkerError(std::move(message)), m_cause(std::move(cause)) {}
    // The uncaught error that ended the worker, when that is why it ended.
    const std::optional<WorkerFailure> &cause() const { return m_cause; }
    QString typeName() const override { return QStringLiteral("WorkerEndedError"); }

private:
    std::optional<WorkerFailure> m_cause;
};

// An error thrown by code that ran in a worker, carried to the main thread: same message, and
// the type name of the original error, so a Failure built from it reads like the original.
class WorkerTaskError : public WorkerError {
public:
    explicit WorkerTaskError(const WorkerFailure &failure)
        : WorkerError(failure.message), m_originalType(failure.typeName) {}
    QString typeName() const override { return m_originalType; }

private:
    QString m_originalType;
};

// What a caught error looks like on the other side of a port.
WorkerFailure describeFailure(const std::exception_ptr &error);

} // namespace quillet
