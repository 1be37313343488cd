/*
 * Converts one stored property value to JSON according to the type it holds at run time.
 */
#include "StoredValueJson.h"

#include "model/DateTime.h"

namespace quillet::storetool {

JsonValue storedValueJson(const PropValue &value, PropertyType type) {
    if (const auto *number = std::get_if<qint64>(&value)) {
        // Dates and plain integers are both held as qint64, so the property's declared type has to
        // tell them apart.
        if (type == PropertyType::DateTime) return DateTime::fromMicrosecondsSinceEpoch(*number).toUtc().toIso8601();
        return *number;
    }
    if (const auto *flag = std::get_if<bool>(&value)) return *flag;
    if (const auto *text = std::get_if<QString>(&value)) return *text;
    if (const auto *list = std::get_if<QStringList>(&value)) return JsonArray::fromStrings(*list);
    // A value that holds none of these becomes JSON null.
    return JsonValue();
}

} // namespace quillet::storetool
