#pragma once

#include "CollectionSchema.h"
#include "Condition.h"
#include "Sqlite.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

namespace quillet {

// The table of one collection: the object buffers under their ids, with the plain columns
// beside them. Knows nothing of entity types.
class CollectionStore {
public:
    struct Record {
        qint64 id;               // kAutoIncrementId asks for a new id
        QByteArray object;       // the exact buffer
        QList<SqlValue> columns; // in the order of the schema's columns
    };
    struct Sort {
        QString property;
        bool ascending;
    };
    struct Selection {
        Condition where;
        QList<Sort> sorts;
        qint64 offset = 0;
        std::optional<qint64> limit;
    };

    CollectionStore(SqlConnection &sql, const CollectionSchema &schema, SlotLayout layout);

    const CollectionSchema &schema() const { return m_schema; }
    const SlotLayout &layout() const { return m_layout; }

    // Creates the table and its indexes when missing. A search index missing from a table that
    // holds objects already is built from them, with its progress in the log.
    void create();
    // Uses the search index when the file has one (for a database opened read-only, where
    // nothing is created); without it searches read the objects.
    void findSearchIndex();
    bool hasSearchIndex() const { return m_search.has_value(); }
    // The case-folded searched texts of a stored object, one per line; null when the
    // collection searches no texts.
    QString searchText(QByteArrayView object) const;
    // Stores the records and returns their ids, in order.
    QList<qint64> put(const QList<Record> &records);
    std::optional<QByteArray> get(qint64 id);
    qint64 remove(const QList<qint64> &ids);
    qint64 clear();
    // Calls `row(id, buffer)` for every selected object, in order.
    void select(const Selection &s, const std::function<void(qint64, QByteArrayView)> &row);
    QList<qint64> selectIds(const Selection &s);
    qint64 count(const Condition &where);

private:
    // " FROM <table> WHERE <condition>", or the FROM alone for no condition.
    QString fromWhere(const Condition &where, QList<SqlValue> &params) const;
    // The selection with its word search narrowed to the ids of the objects that can hold
    // every word, when there are few; `amongIds` tells whether it was.
    Condition narrowSearch(const Condition &where, bool &amongIds) const;
    // The ids of the objects that may hold every one of `words` (folded), all of those that
    // do among them, in ascending order; none when too many may.
    std::optional<QList<qint64>> searchCandidates(const QStringList &words) const;
    void createSearchIndex();
    void fillFoldedTexts(qint64 total);
    std::optional<QString> storedSearchText(qint64 id) const;
    void unindexSearchText(qint64 id, const QString &folded);
    void putSearchText(qint64 id, QByteArrayView object);
    void removeSearchText(qint64 id);
    QString selectSql(const QString &what, const Selection &s, QList<SqlValue> &params) const;

    SqlConnection &m_sql;
    const CollectionSchema &m_schema;
    SlotLayout m_layout;
    QString m_table;
    QString m_insertNew;
    QString m_upsert;
    QString m_searchTable; // quoted; empty when no texts are searched
    QString m_foldedTable; // quoted
    QList<int> m_searchSlots;
    std::optional<SearchIndex> m_search;
};

} // namespace quillet
