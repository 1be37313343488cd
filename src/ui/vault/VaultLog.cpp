/*
 * Defines the logging category quillet.vault, whose messages can be filtered by that name.
 */
#include "VaultLog.h"

Q_LOGGING_CATEGORY(vaultLog, "quillet.vault")
