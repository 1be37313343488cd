#include "BackendTables.h"

namespace quillet {

QString filterTime(const DateTime &time) { return time.addSeconds(-5).toUtc().toIso8601(); }

} // namespace quillet
