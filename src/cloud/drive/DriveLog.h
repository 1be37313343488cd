#pragma once

#include <QLoggingCategory>

namespace quillet {

// "quillet.drive": the transfers of files to and from the cloud drive. Never given a token or
// an upload address.
Q_DECLARE_LOGGING_CATEGORY(driveLog)

} // namespace quillet
