#pragma once

#include <QLoggingCategory>

namespace quillet {

// The blur hash worker's log. It names what failed, never what a file contains.
Q_DECLARE_LOGGING_CATEGORY(blurHashLog)

} // namespace quillet
