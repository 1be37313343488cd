/*
 * Defines the logging category that the cache's warnings and debug lines use.
 */
#include "store/cache/CacheLogging.h"

namespace quillet {

Q_LOGGING_CATEGORY(lcLocalCache, "quillet.cache")

} // namespace quillet
