#pragma once

#include <QLoggingCategory>

namespace quillet {

// "quillet.drive": the cloud drive: its connection and the transfers of files to and from it. Never given a token or
// an upload address.
Q_DECLARE_LOGGING_CATEGORY(driveLog)

} // namespace quillet
