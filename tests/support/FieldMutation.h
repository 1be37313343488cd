/*
 * Derives a value unequal to a given one for the supported field types, and uses it to build
 * copies of a base object that differ from it in one field. The field's static type picks the
 * overload; those for nested objects and sets call back into the overload set.
 */
#pragma once

// Test helper: walks a reflected type's field list and changes one field at a time, so a
// test can show that every field takes part in equality, hashing and the text form.

#include "model/Failure.h"
#include "model/Value.h"
#include "model/ValueSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace quillet::testsupport {

inline bool differentFrom(const bool &v) { return !v; }
inline qint64 differentFrom(const qint64 &v) { return v + 1; }
inline double differentFrom(const double &v) { return v + 0.25; }
inline QString differentFrom(const QString &v) { return v + QStringLiteral("~"); }
inline QStringList differentFrom(const QStringList &v) { return v + QStringList{QStringLiteral("extra")}; }
inline DateTime differentFrom(const DateTime &v) { return v.addMicroseconds(1); }
inline Failure differentFrom(const Failure &) { return Failure(QStringLiteral("other")); }
// Declared ahead because the templates call each other: for a QList or std::optional field,
// argument-dependent lookup does not search this namespace, so one defined further down would not
// be found.
template <DescribedEnum E> E differentFrom(const E &v);
template <Reflected R> R differentFrom(const R &v);
template <class T> QList<T> differentFrom(const QList<T> &v);
template <class T> ValueSet<T> differentFrom(const ValueSet<T> &v);
template <class T> std::optional<T> differentFrom(const std::optional<T> &v);

// Steps to the next enumerator and wraps at the end: with three of them, 2 becomes 3 % 3 = 0.
// Relies on values running from 0 without gaps.
template <DescribedEnum E> E differentFrom(const E &v) { return E((std::size_t(v) + 1) % enumCount<E>()); }
template <Reflected R> R differentFrom(const R &v) {
    R copy = v;
    auto &first = copy.*(std::get<0>(R::fields()).member);
    first = differentFrom(first);
    return copy;
}
template <class T> QList<T> differentFrom(const QList<T> &v) {
    QList<T> copy = v;
    copy.append(T{});
    return copy;
}
template <class T> ValueSet<T> differentFrom(const ValueSet<T> &v) {
    ValueSet<T> copy = v;
    copy.insert(differentFrom(v.isEmpty() ? T{} : v.values().first()));
    // The changed value may already be a member: in {1, 2} with 1 first, 1 becomes 2 and the
    // insert adds nothing, so the default 0 goes in.
    if (copy == v) copy.insert(T{});
    return copy;
}
template <class T> std::optional<T> differentFrom(const std::optional<T> &v) {
    if (v) return std::nullopt;
    if constexpr (std::is_same_v<T, Failure>)
        return Failure(QStringLiteral("set"));
    else
        return T{};
}

// Calls `check(fieldName, changedCopy)` once per field.
template <Reflected R>
void forEachChangedField(const R &base, const std::function<void(const char *, const R &)> &check) {
    // The comma fold runs the lambda field by field in the order of fields(); every run starts
    // from a fresh copy of base, so changes do not add up.
    std::apply(
        [&](const auto &...f) {
            (([&] {
                 R changed = base;
                 changed.*(f.member) = differentFrom(base.*(f.member));
                 check(f.name, changed);
             }()),
             ...);
        },
        R::fields());
}

template <Reflected R> std::size_t fieldCount() { return std::tuple_size_v<decltype(R::fields())>; }

// Every field: a change makes the values unequal, the hash and the text differ.
template <Reflected R> void expectEveryFieldCounts(const R &base) {
    forEachChangedField<R>(base, [&](const char *name, const R &changed) {
        EXPECT_FALSE(changed == base) << name;
        EXPECT_NE(valueHash(changed), valueHash(base)) << name;
        EXPECT_NE(changed.toString(), base.toString()) << name;
    });
}

} // namespace quillet::testsupport
