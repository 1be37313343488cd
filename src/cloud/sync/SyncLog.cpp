/*
 * Defines the logging category that prints its messages under quillet.sync.
 */
#include "SyncLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(syncLog, "quillet.sync")
}
