#pragma once

#include "model/json/JsonValue.h"
#include "store/db/CollectionSchema.h"
#include "store/db/PropertyBinding.h"

namespace quillet::storetool {

// A stored property value as JSON: null, a bool, an integer, a string, a string list, and
// dates (stored as UTC microseconds) as ISO-8601 UTC text.
JsonValue storedValueJson(const PropValue &value, PropertyType type);

} // namespace quillet::storetool
