/*
 * Defines the logging category whose messages appear under "quillet.store".
 */
#include "StoreLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(storeLog, "quillet.store")
}
