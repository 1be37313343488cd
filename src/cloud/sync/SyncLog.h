/*
 * Declares syncLog, so that several source files share one category.
 */
#pragma once

#include <QLoggingCategory>

namespace quillet {
Q_DECLARE_LOGGING_CATEGORY(syncLog)
}
