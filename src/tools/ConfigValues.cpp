/*
 * Strict readers from text to typed setting values, where an empty result means the text was
 * refused. Readers of nullable settings return two layers: the outer one says whether the text was
 * accepted, the inner one whether there is a value.
 */
#include "ConfigValues.h"

#include <QRegularExpression>

namespace quillet::storetool {

namespace {

const QString kNull = QStringLiteral("null");

// Anchoring makes the pattern cover the whole text; a plain match would also accept a fitting
// part, such as the digits in 12kb.
bool matchesWhole(const QString &pattern, const QString &text) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

} // namespace

std::optional<bool> parseBool(const QString &text) {
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return std::nullopt;
}

std::optional<qint64> parseCount(const QString &text) {
    // Checked first because toLongLong would also take a sign or surrounding spaces. Overflow is
    // left to ok: 9223372036854775808 is refused.
    if (!matchesWhole(QStringLiteral("[0-9]+"), text)) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<qint64> parseArgb(const QString &text) {
    bool ok = false;
    qulonglong value = 0;
    if (matchesWhole(QStringLiteral("0[xX][0-9a-fA-F]+"), text))
        value = text.mid(2).toULongLong(&ok, 16);
    else if (matchesWhole(QStringLiteral("[0-9]+"), text))
        value = text.toULongLong(&ok, 10);
    // ok is still false when neither pattern fitted. The largest value accepted is 4294967295,
    // which is 0xFFFFFFFF.
    if (!ok || value > 0xFFFFFFFFull) return std::nullopt;
    return qint64(value);
}

std::optional<Opt<DateTime>> parseOptionalDate(const QString &text) {
    if (text == kNull) return Opt<DateTime>();
    const std::optional<DateTime> date = DateTime::parseIso8601(text);
    if (!date) return std::nullopt;
    return Opt<DateTime>(*date);
}

std::optional<Opt<QString>> parseOptionalText(const QString &text) {
    if (text == kNull) return Opt<QString>();
    return Opt<QString>(text);
}

std::optional<QString> parseLocale(const QString &text) {
    if (text.isEmpty() || matchesWhole(QStringLiteral("[a-z]{2,3}([_-][A-Za-z0-9]{2,8})*"), text)) return text;
    return std::nullopt;
}

} // namespace quillet::storetool
