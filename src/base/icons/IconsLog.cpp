/*
 * Defines the "quillet.icons" logging category that icon code reports under.
 */
#include "IconsLog.h"

namespace quillet {
Q_LOGGING_CATEGORY(iconsLog, "quillet.icons")
}
