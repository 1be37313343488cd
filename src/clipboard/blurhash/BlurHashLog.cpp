/*
 * Defines the log category under which the worker code reports failed hashes.
 */
#include "clipboard/blurhash/BlurHashLog.h"

namespace quillet {

Q_LOGGING_CATEGORY(blurHashLog, "quillet.blurhash")

} // namespace quillet
