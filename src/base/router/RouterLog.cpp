/*
 * Defines the Qt logging category that the router code writes to.
 */
#include "RouterLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(routerLog, "quillet.router")
}
