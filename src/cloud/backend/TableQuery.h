#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quillet {

// A read of one backend table: filters as `column=op.value`, an order, a page. Values are
// percent-encoded when the query is built, so no value can change the query's meaning.
class TableQuery {
public:
    explicit TableQuery(QString table) : m_table(std::move(table)) {}

    TableQuery &eq(const QString &column, const QString &value) { return filter(column, "eq." + value); }
    TableQuery &neq(const QString &column, const QString &value) { return filter(column, "neq." + value); }
    TableQuery &gt(const QString &column, const QString &value) { return filter(column, "gt." + value); }
    TableQuery &gte(const QString &column, const QString &value) { return filter(column, "gte." + value); }
    TableQuery &isNull(const QString &column) { return filter(column, QStringLiteral("is.null")); }
    // "modified.desc.nullslast"
    TableQuery &orderDescNullsLast(const QString &column) {
        m_order = column + QStringLiteral(".desc.nullslast");
        return *this;
    }
    // The columns to answer ("select=a,b"); all of them when none are named.
    TableQuery &columns(QStringList names) {
        m_columns = std::move(names);
        return *this;
    }
    TableQuery &limit(qint64 limit) {
        m_limit = limit;
        return *this;
    }
    TableQuery &range(qint64 offset, qint64 limit) {
        m_offset = offset;
        m_limit = limit;
        return *this;
    }

    const QString &table() const { return m_table; }
    // "select=*&userId=eq.u1&order=...&offset=0&limit=50", every part percent-encoded.
    QString queryString() const;

private:
    TableQuery &filter(const QString &column, const QString &condition) {
        m_filters.append({column, condition});
        return *this;
    }

    QString m_table;
    QList<QPair<QString, QString>> m_filters;
    QStringList m_columns;
    QString m_order;
    qint64 m_offset = -1;
    qint64 m_limit = -1;
};

// Percent-encodes a query parameter name or value: everything but unreserved characters,
// so "+", "&", "#" and "=" are encoded as well.
QString encodeQueryPart(const QString &part);

} // namespace quillet
