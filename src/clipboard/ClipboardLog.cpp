/*
 * Defines the logging category through which clipboard messages can be filtered.
 */
#include "ClipboardLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(clipboardLog, "quillet.clipboard")
}
