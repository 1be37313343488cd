#pragma once

#include "model/Errors.h"
#include "store/worker/WorkerMessages.h"

namespace quillet {

// A file of the local cache could not be created, written or removed.
QUILLET_ERROR_TYPE(CacheFileError, Error)

// The cache worker is not running (not started yet, stopped, or ended), or it stopped before
// it answered a request.
QUILLET_ERROR_TYPE(CacheWorkerStoppedError, Error)

// The cache worker could not serve a request. Carries the message and the type name of the
// error raised in the worker, so a failure built from it reads like the original.
class CacheRequestError : public Error {
public:
    explicit CacheRequestError(const WorkerFailure &failure)
        : Error(failure.message), m_originalType(failure.typeName) {}
    QString typeName() const override { return m_originalType; }

private:
    QString m_originalType;
};

} // namespace quillet
