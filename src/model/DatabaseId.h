#pragma once

#include <QtGlobal>

#include <limits>

namespace quillet {

// The database id of an entity that has not been stored yet; it asks the store for the next id.
inline constexpr qint64 kAutoIncrementId = std::numeric_limits<qint64>::min();

} // namespace quillet
