#pragma once

#include <QLoggingCategory>

namespace quillet {
// The icon files and their rendering.
Q_DECLARE_LOGGING_CATEGORY(iconsLog)
} // namespace quillet
