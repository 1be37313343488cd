/*
 * Reads typed members from a JSON object and throws a TypeError naming the key, the expected kind
 * and the kind found. Optional readers check for a missing or null member first and return no
 * value; the required ones let it fail the type check. Both integer readers share one conversion,
 * so they round and check ranges alike.
 */
#include "JsonRead.h"

#include <cmath>
#include <limits>

namespace quillet::json {

QString kindOf(const QJsonValue &v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        // Undefined is what QJsonObject::value returns for a missing key, so messages about absent
        // members end in "found nothing".
        break;
    }
    return QStringLiteral("nothing");
}

void throwWrongType(const QString &key, const QString &expected, const QJsonValue &found) {
    throw TypeError(QStringLiteral("\"%1\" must be %2, found %3").arg(key, expected, kindOf(found)));
}

std::optional<QString> optionalString(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString()) throwWrongType(key, QStringLiteral("text"), v);
    return v.toString();
}

QString requiredString(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    if (!v.isString()) throwWrongType(key, QStringLiteral("text"), v);
    return v.toString();
}

namespace {

// Shared by both integer readers. A fraction loses its decimals, so -2.7 gives -2, while 1e30 is
// rejected.
qint64 toInteger(const QString &key, const QJsonValue &v) {
    if (!v.isDouble()) throwWrongType(key, QStringLiteral("a number"), v);
    // Qt keeps integers that fit in 64 bits exact; other numbers arrive as doubles.
    const QVariant raw = v.toVariant();
    // Has to come before the double path, which would round large integers such as 2^53 + 1.
    if (raw.typeId() == QMetaType::LongLong) return raw.toLongLong();
    const double d = std::trunc(v.toDouble());
    // The upper bound is exclusive because 2^63 is the first value too large for qint64, and its
    // maximum, 2^63 - 1, has no exact double. Casting an out-of-range double would be undefined
    // behaviour.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        throw TypeError(QStringLiteral("\"%1\" is out of the range of a 64-bit integer").arg(key));
    return qint64(d);
}

} // namespace

std::optional<qint64> optionalInteger(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return toInteger(key, v);
}

qint64 requiredInteger(const QJsonObject &o, const QString &key) { return toInteger(key, o.value(key)); }

std::optional<bool> optionalBool(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isBool()) throwWrongType(key, QStringLiteral("a boolean"), v);
    return v.toBool();
}

QStringList requiredStringList(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    if (!v.isArray()) throwWrongType(key, QStringLiteral("a list"), v);
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        // One element of another kind fails the whole list; the "[]" after the key shows that an
        // element is at fault, not the member.
        if (!e.isString()) throwWrongType(key + QStringLiteral("[]"), QStringLiteral("text"), e);
        out << e.toString();
    }
    return out;
}

QString unknownEnumMessage(const QString &value, const QStringList &names) {
    return QLatin1Char('`') + value + QStringLiteral("` is not one of the supported values: ") +
           names.join(QStringLiteral(", "));
}

QString missingEnumMessage(const QStringList &names) {
    return QStringLiteral("A value must be provided. Supported values: ") + names.join(QStringLiteral(", "));
}

} // namespace quillet::json
