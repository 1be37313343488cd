/*
 * Defines the logging category under which failed logout steps are reported.
 */
#include "AccountLog.h"

Q_LOGGING_CATEGORY(accountLog, "quillet.account")
