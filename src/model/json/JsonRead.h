#pragma once

// Strict readers of JSON members. Each throws a clear error (TypeError, ArgumentError or
// FormatError) for a value of the wrong kind; "optional" readers accept a missing or null member.

#include "../DateTime.h"
#include "../Enums.h"
#include "../Errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace quillet::json {

QString kindOf(const QJsonValue &v);
[[noreturn]] void throwWrongType(const QString &key, const QString &expected, const QJsonValue &found);

inline bool isAbsent(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    return v.isUndefined() || v.isNull();
}

std::optional<QString> optionalString(const QJsonObject &o, const QString &key);
QString requiredString(const QJsonObject &o, const QString &key);
// A number, truncated towards zero; integers beyond 2^53 stay exact.
std::optional<qint64> optionalInteger(const QJsonObject &o, const QString &key);
qint64 requiredInteger(const QJsonObject &o, const QString &key);
std::optional<bool> optionalBool(const QJsonObject &o, const QString &key);
QStringList requiredStringList(const QJsonObject &o, const QString &key);

// An external enum name, letter case counting. A missing or null value fails with
// "A value must be provided. Supported values: ..." when required; a name that is not a
// value fails with "`name` is not one of the supported values: ...".
QString unknownEnumMessage(const QString &value, const QStringList &names);
QString missingEnumMessage(const QStringList &names);

template <DescribedEnum E> std::optional<E> optionalEnum(const QJsonObject &o, const QString &key) {
    const std::optional<QString> name = optionalString(o, key);
    if (!name) return std::nullopt;
    if (auto e = enumFromName<E>(*name)) return e;
    throw ArgumentError(unknownEnumMessage(*name, enumNames<E>()));
}

template <DescribedEnum E> E requiredEnum(const QJsonObject &o, const QString &key) {
    if (isAbsent(o, key)) throw ArgumentError(missingEnumMessage(enumNames<E>()));
    return *optionalEnum<E>(o, key);
}

} // namespace quillet::json
