/*
 * Defines the logging category "quillet.ui", whose messages can be filtered by that name.
 */
#include "UiCommonLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(uiCommonLog, "quillet.ui")
}
