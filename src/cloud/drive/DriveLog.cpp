/*
 * Defines the logging category that the drive code writes to.
 */
#include "DriveLog.h"

namespace quillet {

Q_LOGGING_CATEGORY(driveLog, "quillet.drive")

} // namespace quillet
