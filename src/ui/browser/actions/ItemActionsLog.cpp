/*
 * Defines the logging category that the item actions write to.
 */
#include "ItemActionsLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(itemActionsLog, "quillet.browser.actions")
}
