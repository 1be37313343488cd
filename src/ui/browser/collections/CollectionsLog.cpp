/*
 * Defines the logging category for the collections code, named quillet.browser.collections.
 */
#include "CollectionsLog.h"

Q_LOGGING_CATEGORY(collectionsLog, "quillet.browser.collections")
