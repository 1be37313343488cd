#pragma once

#include <QLoggingCategory>

namespace quillet {

// "quillet.cache": the local cache and its worker. Messages name files and error types,
// never the cached values.
Q_DECLARE_LOGGING_CATEGORY(lcLocalCache)

} // namespace quillet
