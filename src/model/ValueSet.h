/*
 * Keeps distinct values in a list, in the order they first arrived, while equality and hash ignore
 * that order. Both constructing paths go through insert(), which upholds the no-duplicates rule
 * that operator== depends on. Lookup is a linear scan using valueEquals(), so elements need
 * equality but no ordering, and filling a set takes quadratic time.
 */
#pragma once

#include "Value.h"

#include <QList>
#include <QStringList>

#include <initializer_list>

namespace quillet {

// A set that remembers insertion order for its text form and compares by membership.
template <class T> class ValueSet {
public:
    ValueSet() = default;
    ValueSet(std::initializer_list<T> values) {
        for (const T &v : values) insert(v);
    }
    static ValueSet fromList(const QList<T> &values) {
        ValueSet s;
        for (const T &v : values) s.insert(v);
        return s;
    }

    void insert(const T &v) {
        if (!contains(v)) m_values.append(v);
    }
    bool contains(const T &v) const {
        for (const T &e : m_values)
            if (valueEquals(e, v)) return true;
        return false;
    }
    bool isEmpty() const { return m_values.isEmpty(); }
    qsizetype size() const { return m_values.size(); }
    const QList<T> &values() const { return m_values; }
    auto begin() const { return m_values.begin(); }
    auto end() const { return m_values.end(); }

    friend bool operator==(const ValueSet &a, const ValueSet &b) {
        // With equal sizes and no duplicates on either side, checking one direction is enough: {a,
        // b} and {b, c} already fail at a.
        if (a.size() != b.size()) return false;
        for (const T &v : a.m_values)
            if (!b.contains(v)) return false;
        return true;
    }
    // Independent of insertion order, like equality.
    std::size_t hashValue() const {
        std::size_t h = 0x3c6ef372u;
        // Wrapping unsigned addition gives the same sum in any order, which chaining hashCombine()
        // would not.
        for (const T &v : m_values) h += valueHash(v) * 0x9e3779b1u;
        return h;
    }
    // "{a, b}"
    QString toString() const {
        QStringList parts;
        for (const T &v : m_values) parts << valueText(v);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }

private:
    QList<T> m_values;
};

} // namespace quillet
