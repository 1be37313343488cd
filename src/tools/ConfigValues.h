#pragma once

#include "model/DateTime.h"
#include "model/Enums.h"
#include "model/Field.h"

#include <QString>

#include <optional>

namespace quillet::storetool {

// Readers of set-config values. Each gives none for text it does not accept.

// "true" or "false".
std::optional<bool> parseBool(const QString &text);
// A non-negative decimal integer (bytes, seconds).
std::optional<qint64> parseCount(const QString &text);
// A 32-bit ARGB colour: decimal, or hexadecimal after "0x".
std::optional<qint64> parseArgb(const QString &text);
// An ISO-8601 date and time (UTC with a zone designator, local without), or "null".
std::optional<Opt<DateTime>> parseOptionalDate(const QString &text);
// Any text, or "null" for none.
std::optional<Opt<QString>> parseOptionalText(const QString &text);
// A language code such as "en", "de" or "pt_BR"; the empty text reads as "en" in the app.
std::optional<QString> parseLocale(const QString &text);
// A value by its exact name.
template <DescribedEnum E> std::optional<E> parseEnum(const QString &text) { return enumFromName<E>(text); }

} // namespace quillet::storetool
