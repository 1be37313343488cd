#pragma once

// Value semantics shared by every entity and state: equality, hashing and the
// text form, for the field types the model uses.

#include "DateTime.h"
#include "Field.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>

namespace quillet {

// ---- the field list of a reflected type -------------------------------------------------

template <class Owner, class T> struct FieldRef {
    const char *name;
    T Owner::*member;
};

// A reflected type has `static constexpr const char *typeName` and `static auto fields()`.
template <class T>
concept Reflected = requires {
    { T::typeName } -> std::convertible_to<const char *>;
    T::fields();
};

// Enumerations expose `enumName` and `valueNames` through EnumInfo (see Enums.h).
template <class E> struct EnumInfo;
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::enumName;
};

// ---- hashing ----------------------------------------------------------------------------

inline std::size_t hashCombine(std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
inline constexpr std::size_t kNoneHash = 0x2f1d3c5bu;

inline std::size_t valueHash(const QString &s) { return std::hash<QString>{}(s); }
inline std::size_t valueHash(bool b) { return b ? 1231 : 1237; }
inline std::size_t valueHash(qint64 v) { return std::hash<qint64>{}(v); }
inline std::size_t valueHash(int v) { return std::hash<qint64>{}(v); }
inline std::size_t valueHash(double v) { return std::hash<double>{}(v == 0.0 ? 0.0 : v); }
inline std::size_t valueHash(const DateTime &d) { return qHash(d); }
template <DescribedEnum E> std::size_t valueHash(E e) { return std::hash<int>{}(int(e)) ^ 0x51ed27u; }
template <class T> std::size_t valueHash(const std::optional<T> &o);
template <class T> std::size_t valueHash(const QList<T> &list);
template <Reflected T> std::size_t valueHash(const T &v);
template <class T>
requires requires(const T &t) { t.hashValue(); } &&(!Reflected<T>)std::size_t valueHash(const T &v) {
    return v.hashValue();
}

template <class T> std::size_t valueHash(const std::optional<T> &o) { return o ? valueHash(*o) : kNoneHash; }
template <class T> std::size_t valueHash(const QList<T> &list) {
    std::size_t h = 0x7a3b1c;
    for (const T &e : list) h = hashCombine(h, valueHash(e));
    return h;
}

// ---- equality ---------------------------------------------------------------------------

template <class T> bool valueEquals(const T &a, const T &b) { return a == b; }

// ---- text form --------------------------------------------------------------------------

inline QString valueText(const QString &s) { return s; }
inline QString valueText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString valueText(qint64 v) { return QString::number(v); }
inline QString valueText(int v) { return QString::number(v); }
QString valueText(double v);
inline QString valueText(const DateTime &d) { return d.toString(); }
template <DescribedEnum E> QString valueText(E e);
template <class T> QString valueText(const std::optional<T> &o);
template <class T> QString valueText(const QList<T> &list);
template <Reflected T> QString valueText(const T &v);
template <class T>
requires requires(const T &t) {
    t.toString();
} &&(!std::is_same_v<T, DateTime>)&&(!Reflected<T>)QString valueText(const T &v) {
    return v.toString();
}

template <class T> QString valueText(const std::optional<T> &o) { return o ? valueText(*o) : QStringLiteral("null"); }
template <class T> QString valueText(const QList<T> &list) {
    QStringList parts;
    for (const T &e : list) parts << valueText(e);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// ---- generic operations over a field list ------------------------------------------------

template <Reflected T> bool fieldsEqual(const T &a, const T &b) {
    return std::apply([&](const auto &...f) { return (valueEquals(a.*(f.member), b.*(f.member)) && ...); },
                      T::fields());
}

template <Reflected T> std::size_t valueHash(const T &v) {
    std::size_t h = std::hash<std::string_view>{}(T::typeName);
    std::apply([&](const auto &...f) { ((h = hashCombine(h, valueHash(v.*(f.member)))), ...); }, T::fields());
    return h;
}

// "Name(field: value, field: value)"
template <Reflected T> QString fieldsText(const T &v, const QString &name) {
    QStringList parts;
    std::apply(
        [&](const auto &...f) {
            ((parts << QString::fromLatin1(f.name) + QStringLiteral(": ") + valueText(v.*(f.member))), ...);
        },
        T::fields());
    return name + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <Reflected T> QString valueText(const T &v) { return fieldsText(v, QString::fromLatin1(T::typeName)); }

template <Reflected T> std::size_t qHash(const T &v, std::size_t seed = 0) { return hashCombine(seed, valueHash(v)); }

} // namespace quillet

// std::hash for every reflected type, so entities and states work in std::unordered_*.
template <quillet::Reflected T> struct std::hash<T> {
    std::size_t operator()(const T &v) const { return quillet::valueHash(v); }
};

// ---- declaring fields once -------------------------------------------------------------------
// A type lists its fields in one X-macro:  #define MY_FIELDS(X) X(type, name, default) ...
// and derives its members, its field list and its copy-with argument from it.

#define QUILLET_DECLARE_MEMBER(type, name, def) type name = def;
#define QUILLET_FIELD_REF(type, name, def) ::quillet::FieldRef<Self, type>{#name, &Self::name},
#define QUILLET_PATCH_MEMBER(type, name, def) ::quillet::Field<type> name = {};
#define QUILLET_APPLY_PATCH(type, name, def) result.name = patch.name.orKeep(name);

// Members, field list, equality, hash and text form of a reflected value type.
#define QUILLET_REFLECT(TypeName, FIELDS) QUILLET_REFLECT_NAMED(TypeName, #TypeName, FIELDS)
#define QUILLET_NO_FIELDS(X)
#define QUILLET_REFLECT_NAMED(TypeName, printedName, FIELDS)                                                           \
    FIELDS(QUILLET_DECLARE_MEMBER)                                                                                     \
    static constexpr const char *typeName = printedName;                                                               \
    static auto fields() {                                                                                             \
        using Self [[maybe_unused]] = TypeName;                                                                        \
        return std::tuple{FIELDS(QUILLET_FIELD_REF)};                                                                  \
    }                                                                                                                  \
    friend bool operator==(const TypeName &a, const TypeName &b) { return ::quillet::fieldsEqual(a, b); }              \
    QString toString() const { return ::quillet::valueText(*this); }

// The copy-with argument `Patch` (one Field<T> per field) and `copyWith(const Patch &)`.
// The copy does not keep the database id: callers that replace a stored value set it.
#define QUILLET_COPY_WITH(TypeName, FIELDS)                                                                            \
    struct Patch {                                                                                                     \
        FIELDS(QUILLET_PATCH_MEMBER)                                                                                   \
    };                                                                                                                 \
    TypeName copyWith(const Patch &patch) const {                                                                      \
        TypeName result;                                                                                               \
        FIELDS(QUILLET_APPLY_PATCH)                                                                                    \
        return result;                                                                                                 \
    }
