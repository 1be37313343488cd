/*
 * Defines the logging category that this folder's other sources write to.
 */
#include "I18nLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(i18nLog, "quillet.i18n")
}
