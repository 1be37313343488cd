#pragma once

#include "../DateTime.h"
#include "JsonValue.h"

#include <QJsonObject>

#include <optional>

namespace quillet {

// The JSON dates of items and collections: written as UTC ISO-8601 text, read into local time.
struct IsoDateConverter {
    static QString toJson(const DateTime &d) { return d.toUtc().toIso8601(); }
    // Throws FormatError for text that is not an ISO-8601 date.
    static DateTime fromJson(const QString &text);

    static JsonValue toJsonOrNull(const std::optional<DateTime> &d) { return d ? JsonValue(toJson(*d)) : JsonValue(); }
};

// Parses ISO-8601 text as held: "Z" or an offset gives a UTC date, no designator a local one.
DateTime parseIsoDate(const QString &text);

namespace json {
DateTime requiredDate(const QJsonObject &o, const QString &key);
std::optional<DateTime> optionalDate(const QJsonObject &o, const QString &key);
} // namespace json

} // namespace quillet
