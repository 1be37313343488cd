/*
 * Builds trees of conditions and turns them into the text of an SQL WHERE clause. anyOf and allOf
 * simplify the parts they join; toSql then walks the tree depth first, appending to one string and
 * one parameter list, so the nth "?" belongs to the nth parameter. Comparisons go through plain
 * columns, while word tests read slots of the object buffer or, when a matching search index is
 * passed, the folded texts kept beside the table.
 */
#include "Condition.h"

#include "CollectionSchema.h"
#include "DatabaseError.h"

#include <algorithm>

namespace quillet {

namespace {

bool isColumn(const CollectionSchema &schema, const QString &property) {
    for (const ColumnDef &c : schema.columns)
        if (c.property == property) return true;
    return false;
}

// Names reach the SQL only from here as columns: the id, or a column the schema declares, quoted.
// Other properties live only in the buffer and throw.
QString column(const CollectionSchema &schema, const QString &property) {
    if (property == Condition::idProperty()) return QStringLiteral("id");
    if (!isColumn(schema, property))
        throw DatabaseError(QStringLiteral("Property %1 of %2 cannot be filtered").arg(property, schema.name));
    return quoteIdentifier(property);
}

const char *operatorOf(Condition::Kind k) {
    switch (k) {
    case Condition::Kind::Equal:
        return " = ?";
    // IS NOT also selects rows whose column is null; with <> the comparison would yield null and
    // drop them.
    case Condition::Kind::NotEqual:
        return " IS NOT ?";
    case Condition::Kind::Greater:
        return " > ?";
    case Condition::Kind::GreaterOrEqual:
        return " >= ?";
    case Condition::Kind::Less:
        return " < ?";
    case Condition::Kind::LessOrEqual:
        return " <= ?";
    default:
        return "";
    }
}

} // namespace

// Empty parts are dropped, not taken as "everything": an empty condition joined with a = 1 gives
// just a = 1.
Condition Condition::anyOf(QList<Condition> parts) {
    parts.removeIf([](const Condition &c) { return c.isNothing(); });
    if (parts.isEmpty()) return {};
    if (parts.size() == 1) return parts.first();
    bool sameEquality = true;
    for (const Condition &c : parts)
        sameEquality = sameEquality && c.kind == Kind::Equal && c.property == parts.first().property;
    // Equalities on one property become a single list: a = 1 or a = 2 turns into a IN (1, 2).
    if (sameEquality) {
        Condition in{Kind::In, parts.first().property, {}, {}};
        for (const Condition &c : parts) in.values << c.values.first();
        return in;
    }
    return {Kind::Or, {}, {}, std::move(parts)};
}

// A search counts even when an index is at hand, since objects with partly kept texts are still
// read.
bool Condition::readsObject() const {
    if (kind == Kind::Contains || kind == Kind::ContainsAny || kind == Kind::Search) return true;
    for (const Condition &c : children)
        if (c.readsObject()) return true;
    return false;
}

Condition Condition::allOf(QList<Condition> parts) {
    parts.removeIf([](const Condition &c) { return c.isNothing(); });
    // Column tests first, so the buffer is read only for rows that pass them.
    std::stable_partition(parts.begin(), parts.end(), [](const Condition &c) { return !c.readsObject(); });
    if (parts.isEmpty()) return {};
    if (parts.size() == 1) return parts.first();
    // Nested Ands are not merged, and CollectionStore::narrowSearch looks only at the direct
    // children of the outermost one.
    return {Kind::And, {}, {}, std::move(parts)};
}

void Condition::toSql(const CollectionSchema &schema, const SlotLayout &layout, QString &sql, QList<SqlValue> &params,
                      const SearchIndex *index) const {
    switch (kind) {
    case Kind::Nothing:
        sql += QStringLiteral("1");
        return;
    case Kind::Equal:
    case Kind::NotEqual:
    case Kind::Greater:
    case Kind::GreaterOrEqual:
    case Kind::Less:
    case Kind::LessOrEqual:
        sql += column(schema, property) + QLatin1String(operatorOf(kind));
        params << values.first();
        return;
    case Kind::IsNull:
        sql += column(schema, property) + QStringLiteral(" IS NULL");
        return;
    case Kind::NotNull:
        sql += column(schema, property) + QStringLiteral(" IS NOT NULL");
        return;
    case Kind::Between:
        sql += column(schema, property) + QStringLiteral(" BETWEEN ? AND ?");
        params << values[0] << values[1];
        return;
    // With no values this gives IN (), which SQLite accepts and which selects no row; a narrowed
    // search without candidates relies on that.
    case Kind::In: {
        sql += column(schema, property) + QStringLiteral(" IN (");
        for (int i = 0; i < values.size(); ++i) {
            sql += i ? QStringLiteral(",?") : QStringLiteral("?");
            params << values[i];
        }
        sql += QLatin1Char(')');
        return;
    }
    case Kind::Contains: {
        const int id = schema.propertyId(property);
        if (id < 0) throw DatabaseError(QStringLiteral("Unknown property %1 of %2").arg(property, schema.name));
        // The slot position is the program's own number; the word is bound.
        sql += QStringLiteral("quillet_contains(obj, ?, %1)").arg(layout.positions[id]);
        params << values.first();
        return;
    }
    // The word is bound once and the children supply only slots: positions 10 and 13 give
    // quillet_contains(obj, ?, 10, 13).
    case Kind::ContainsAny: {
        sql += QStringLiteral("quillet_contains(obj, ?");
        params << values.first();
        for (const Condition &c : children) {
            const int id = schema.propertyId(c.property);
            if (id < 0) throw DatabaseError(QStringLiteral("Unknown property %1 of %2").arg(c.property, schema.name));
            sql += QStringLiteral(", %1").arg(layout.positions[id]);
        }
        sql += QLatin1Char(')');
        return;
    }
    case Kind::Search: {
        QStringList properties;
        for (const Condition &c : children) properties << c.property;
        // The folded texts cover exactly the index's properties, so a search over any other list
        // has to read the objects.
        if (!index || properties != index->properties) {
            Condition exact = *this;
            exact.kind = Kind::ContainsAny;
            exact.toSql(schema, layout, sql, params);
            return;
        }
        // One lookup of the object's folded texts; the word is bound. An object whose texts
        // were kept only in part is read itself.
        sql += QStringLiteral("EXISTS (SELECT 1 FROM %1 AS f WHERE f.id = %2.id AND (quillet_holds(f.folded, ?)")
                   .arg(index->folded, index->owner);
        params << values.first();
        // This binds the word a second time, after the one for quillet_holds. The folded table has
        // no obj column, so obj inside the subquery means the outer row's buffer.
        Condition exact = *this;
        exact.kind = Kind::ContainsAny;
        sql += QStringLiteral(" OR (f.complete = 0 AND ");
        exact.toSql(schema, layout, sql, params);
        sql += QStringLiteral(")))");
        return;
    }
    case Kind::Or:
    case Kind::And: {
        // The parentheses keep an Or whole inside an And, because AND binds tighter in SQL.
        sql += QLatin1Char('(');
        for (int i = 0; i < children.size(); ++i) {
            if (i) sql += kind == Kind::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
            children[i].toSql(schema, layout, sql, params, index);
        }
        sql += QLatin1Char(')');
        return;
    }
    }
}

} // namespace quillet
