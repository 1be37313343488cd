#pragma once

#include "store/worker/RequestWorkerEntry.h"

#include <QString>

namespace quillet {

inline const QString kCacheWorkerName = QStringLiteral("LocalCache");

// The worker side of the cache worker, the thread that owns the cache files. It serves the
// messages in arrival order, one at a time: a request's command object (CacheCommands) is
// answered exactly once, with the QJsonValue of CacheCommandServer::serve or with a
// WorkerFailure for the error it raised; a CacheNotice is served without a reply, its failure
// logged. An error never ends the worker.
//
// The CacheCommandServer, and so the files "init" has opened, belongs to the worker thread: it
// is made by the thread's first message and goes when the thread ends.
RequestWorkerEntry cacheWorkerEntry();

} // namespace quillet
