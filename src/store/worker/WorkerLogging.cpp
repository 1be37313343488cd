/*
 * Defines the logging category that the worker code logs to.
 */
#include "store/worker/WorkerLogging.h"

namespace quillet {

Q_LOGGING_CATEGORY(lcWorkers, "quillet.store.workers")

} // namespace quillet
