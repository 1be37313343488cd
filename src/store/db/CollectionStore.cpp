#include "CollectionStore.h"

#include "DatabaseError.h"
#include "ObjectBuffer.h"
#include "model/DatabaseId.h"

namespace quillet {

namespace {

const char *sqlType(PropertyType t) {
    switch (t) {
    case PropertyType::String:
    case PropertyType::StringList:
        return "TEXT";
    default:
        return "INTEGER";
    }
}

} // namespace

CollectionStore::CollectionStore(SqlConnection &sql, const CollectionSchema &schema, SlotLayout layout)
    : m_sql(sql), m_schema(schema), m_layout(std::move(layout)), m_table(quoteIdentifier(schema.name)) {
    QString names, marks, updates;
    for (const ColumnDef &c : schema.columns) {
        const QString col = quoteIdentifier(c.property);
        names += QStringLiteral(", ") + col;
        marks += QStringLiteral(", ?");
        updates += QStringLiteral(", ") + col + QStringLiteral(" = excluded.") + col;
    }
    m_insertNew = QStringLiteral("INSERT INTO %1 (obj%2) VALUES (?%3)").arg(m_table, names, marks);
    m_upsert =
        QStringLiteral("INSERT INTO %1 (id, obj%2) VALUES (?, ?%3) ON CONFLICT(id) DO UPDATE SET obj = excluded.obj%4")
            .arg(m_table, names, marks, updates);
}

void CollectionStore::create() {
    QString columns;
    for (const ColumnDef &c : m_schema.columns) {
        const int id = m_schema.propertyId(c.property);
        if (id < 0)
            throw DatabaseError(QStringLiteral("Column %1 is not a property of %2").arg(c.property, m_schema.name));
        columns += QStringLiteral(", %1 %2").arg(quoteIdentifier(c.property),
                                                 QLatin1String(sqlType(m_schema.properties[id].type)));
    }
    m_sql.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, obj BLOB NOT NULL%2)")
            .arg(m_table, columns));
    for (const ColumnDef &c : m_schema.columns) {
        const QString index = quoteIdentifier(m_schema.name + QLatin1Char('_') + c.property);
        const QString keys =
            c.sortKey ? quoteIdentifier(c.property) + QStringLiteral(", id") : quoteIdentifier(c.property);
        m_sql.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(index, m_table, keys));
        if (c.sortKey && !m_schema.softDeleteColumn.isEmpty()) {
            const QString live = quoteIdentifier(m_schema.name + QStringLiteral("_live_") + c.property);
            m_sql.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                           .arg(live, m_table, quoteIdentifier(m_schema.softDeleteColumn), keys));
        }
    }
}

QList<qint64> CollectionStore::put(const QList<Record> &records) {
    QList<qint64> ids;
    ids.reserve(records.size());
    for (const Record &r : records) {
        if (r.object.size() > objectbuffer::kMaxLength)
            throw DatabaseError(
                QStringLiteral("Object of %1 bytes is larger than the limit of 16777215 bytes").arg(r.object.size()));
    }
    for (const Record &r : records) {
        const bool isNew = r.id == kAutoIncrementId;
        SqlStatement st = m_sql.prepare(isNew ? m_insertNew : m_upsert);
        int index = 1;
        if (!isNew) st.bind(index++, r.id);
        st.bind(index++, r.object);
        for (const SqlValue &v : r.columns) st.bind(index++, v);
        st.step();
        ids << (isNew ? m_sql.lastInsertId() : r.id);
    }
    return ids;
}

std::optional<QByteArray> CollectionStore::get(qint64 id) {
    SqlStatement st = m_sql.prepare(QStringLiteral("SELECT obj FROM %1 WHERE id = ?").arg(m_table));
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return st.blob(0).toByteArray();
}

qint64 CollectionStore::remove(const QList<qint64> &ids) {
    qint64 removed = 0;
    SqlStatement st = m_sql.prepare(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_table));
    for (qint64 id : ids) {
        st.reset();
        st.bind(1, id);
        st.step();
        removed += m_sql.changes();
    }
    return removed;
}

qint64 CollectionStore::clear() {
    SqlStatement st = m_sql.prepare(QStringLiteral("DELETE FROM %1").arg(m_table));
    st.step();
    return m_sql.changes();
}

QString CollectionStore::whereClause(const Condition &where, QList<SqlValue> &params) const {
    if (where.isNothing()) return QString();
    QString sql = QStringLiteral(" WHERE ");
    where.toSql(m_schema, m_layout, sql, params);
    return sql;
}

QString CollectionStore::selectSql(const QString &what, const Selection &s, QList<SqlValue> &params) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(what, m_table) + whereClause(s.where, params);
    sql += QStringLiteral(" ORDER BY ");
    for (const Sort &sort : s.sorts) {
        bool known = false;
        for (const ColumnDef &c : m_schema.columns) known = known || (c.property == sort.property && c.sortKey);
        if (!known) throw DatabaseError(QStringLiteral("%1 cannot be sorted by %2").arg(m_schema.name, sort.property));
        sql += quoteIdentifier(sort.property) + (sort.ascending ? QStringLiteral(" ASC, ") : QStringLiteral(" DESC, "));
    }
    // The id breaks ties, so pages of a sorted list never overlap; it follows the last sort's direction.
    const bool idAscending = s.sorts.isEmpty() || s.sorts.last().ascending;
    sql += idAscending ? QStringLiteral("id ASC") : QStringLiteral("id DESC");
    if (s.limit || s.offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        params << SqlValue(s.limit.value_or(-1)) << SqlValue(s.offset);
    }
    return sql;
}

void CollectionStore::select(const Selection &s, const std::function<void(qint64, QByteArrayView)> &row) {
    QList<SqlValue> params;
    SqlStatement st = m_sql.prepareUncached(selectSql(QStringLiteral("id, obj"), s, params));
    for (int i = 0; i < params.size(); ++i) st.bind(i + 1, params[i]);
    while (st.step()) row(st.int64(0), st.blob(1));
}

QList<qint64> CollectionStore::selectIds(const Selection &s) {
    QList<SqlValue> params;
    SqlStatement st = m_sql.prepareUncached(selectSql(QStringLiteral("id"), s, params));
    for (int i = 0; i < params.size(); ++i) st.bind(i + 1, params[i]);
    QList<qint64> ids;
    while (st.step()) ids << st.int64(0);
    return ids;
}

qint64 CollectionStore::count(const Condition &where) {
    QList<SqlValue> params;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table) + whereClause(where, params);
    SqlStatement st = m_sql.prepareUncached(sql);
    for (int i = 0; i < params.size(); ++i) st.bind(i + 1, params[i]);
    st.step();
    return st.int64(0);
}

} // namespace quillet
