/*
 * Defines the logging category that desktop code writes its messages to.
 */
#include "DesktopLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(desktopLog, "quillet.desktop")
}
