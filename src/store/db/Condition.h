#pragma once

#include "Sqlite.h"

#include <QList>
#include <QString>

#include <functional>

namespace quillet {

struct CollectionSchema;
struct SlotLayout;

// The searched texts of a collection: a plain table `folded` whose `id` is the object's id
// and whose column `folded` holds the case-folded texts, one per line, and an FTS5 trigram
// index over it. All names are quoted.
struct SearchIndex {
    QString owner;  // the collection's table
    QString folded; // the plain table of folded texts
    QString table;  // the trigram index, with the folded table as its content
    QStringList properties;
};

// One filter condition of a query, or a group of them. Built by the query parts and turned
// into SQL with every value bound.
struct Condition {
    enum class Kind {
        Nothing,
        Equal,
        NotEqual,
        Greater,
        GreaterOrEqual,
        Less,
        LessOrEqual,
        IsNull,
        NotNull,
        Between,
        In,
        Contains,
        ContainsAny,
        Search,
        Or,
        And
    };
    Kind kind = Kind::Nothing;
    QString property;
    QList<SqlValue> values;
    QList<Condition> children;

    static Condition compare(Kind kind, const QString &property, SqlValue value) {
        return {kind, property, {std::move(value)}, {}};
    }
    static Condition isNull(const QString &property) { return {Kind::IsNull, property, {}, {}}; }
    static Condition notNull(const QString &property) { return {Kind::NotNull, property, {}, {}}; }
    static Condition between(const QString &property, SqlValue from, SqlValue to) {
        return {Kind::Between, property, {std::move(from), std::move(to)}, {}};
    }
    // The string property contains `word`, letter case ignored (Unicode case folding).
    static Condition contains(const QString &property, const QString &word) {
        return {Kind::Contains, property, {word.toCaseFolded()}, {}};
    }

    // One of the string properties contains `word`, letter case ignored: the OR of their
    // contains tests, evaluated in one pass over the object.
    static Condition containsAny(const QStringList &properties, const QString &word) {
        Condition c{Kind::ContainsAny, {}, {word.toCaseFolded()}, {}};
        for (const QString &p : properties) c.children << Condition{Kind::Contains, p, {}, {}};
        return c;
    }
    // The same test as containsAny, answered from the collection's folded texts when its
    // searched texts are exactly `properties`, else by reading the objects.
    static Condition search(const QStringList &properties, const QString &word) {
        Condition c = containsAny(properties, word);
        c.kind = Kind::Search;
        return c;
    }
    // The object's database id.
    static QString idProperty() { return QStringLiteral("id"); }

    // The parts joined by OR. No part adds no condition; one part stands alone; equality
    // tests of one property become one IN list.
    static Condition anyOf(QList<Condition> parts);
    template <class T, class F> static Condition anyOf(const QList<T> &list, F part) {
        QList<Condition> parts;
        parts.reserve(list.size());
        for (const T &e : list) parts << part(e);
        return anyOf(std::move(parts));
    }
    static Condition allOf(QList<Condition> parts);

    bool isNothing() const { return kind == Kind::Nothing; }
    // Tests that read the object buffer cost more than column tests.
    bool readsObject() const;

    // Appends this condition's SQL to `sql` and its values to `params`. Search tests use
    // `index` when given.
    void toSql(const CollectionSchema &schema, const SlotLayout &layout, QString &sql, QList<SqlValue> &params,
               const SearchIndex *index = nullptr) const;
};

} // namespace quillet
