#pragma once

#include <QLoggingCategory>

namespace quillet {

// Worker threads log only names and error types: error messages may carry user data.
Q_DECLARE_LOGGING_CATEGORY(lcWorkers)

} // namespace quillet
