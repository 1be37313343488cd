/*
 * Reads ISO-8601 dates from text or JSON members, turning a failed parse into a FormatError and
 * converting to local time in the JSON readers.
 */
#include "IsoDateConverter.h"

#include "JsonRead.h"

namespace quillet {

DateTime parseIsoDate(const QString &text) {
    if (auto d = DateTime::parseIso8601(text)) return *d;
    throw FormatError(DateTime::parseError(text));
}

DateTime IsoDateConverter::fromJson(const QString &text) { return parseIsoDate(text).toLocal(); }

namespace json {

DateTime requiredDate(const QJsonObject &o, const QString &key) {
    return IsoDateConverter::fromJson(requiredString(o, key));
}

std::optional<DateTime> optionalDate(const QJsonObject &o, const QString &key) {
    // Only a missing or null member gives no date; malformed text still throws.
    if (auto text = optionalString(o, key)) return IsoDateConverter::fromJson(*text);
    return std::nullopt;
}

} // namespace json
} // namespace quillet
