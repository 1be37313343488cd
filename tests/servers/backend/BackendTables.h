#pragma once

// The REST tables of the test backend: rows kept in an in-memory SQLite database.
//
// Each table has `id INTEGER PRIMARY KEY AUTOINCREMENT`, `doc TEXT` (the row's JSON without
// its id, the only source a row is read from) and one column per JSON key ("k_<key>"),
// written from the same values so filters and sorting run in SQL. Dates (ISO-8601 text)
// are stored in their column as microseconds since the epoch, so they compare as instants;
// booleans as 0/1. A key seen for the first time adds its column. Column names come only
// from the table's known columns; every value is bound.
//
// Not thread-safe: the owner serialises access.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

struct sqlite3;

namespace quillet::testbackend {

// A request the tables refuse: the HTTP status and the JSON error body to answer.
struct TableError {
    int status;
    QJsonObject body;
};

using QueryParams = QList<QPair<QString, QString>>;

class BackendTables {
public:
    explicit BackendTables(const QStringList &tables);
    ~BackendTables();
    BackendTables(const BackendTables &) = delete;
    BackendTables &operator=(const BackendTables &) = delete;

    bool hasTable(const QString &table) const;
    // Adds the columns a table has from the start, as the real schema does, before any row
    // brought them.
    void addColumns(const QString &table, const QStringList &keys);

    // `owner`, when set, limits the rows to those whose "userId" equals it.
    // `params` are the decoded query parameters: filters `col=op.value`, `select`, `order`,
    // `limit`, `offset`. All of these throw TableError on a bad request.
    QJsonArray select(const QString &table, const QueryParams &params, const std::optional<QString> &owner);
    // With `mergeDuplicates`, a row whose id exists updates that row with its keys instead
    // (refused with 403 when the existing row is not `owner`'s).
    QJsonArray insert(const QString &table, const QJsonArray &rows, bool mergeDuplicates = false,
                      const std::optional<QString> &owner = std::nullopt);
    QJsonArray update(const QString &table, const QueryParams &params, const QJsonObject &patch,
                      const std::optional<QString> &owner);
    QJsonArray remove(const QString &table, const QueryParams &params, const std::optional<QString> &owner);

private:
    struct Where;
    void exec(const char *sql);
    void requireTable(const QString &table) const;
    void storeChanges(const QString &table, qint64 id, const QJsonObject &doc, const QJsonObject &changes);
    void ensureColumns(const QString &table, const QJsonObject &row);
    void indexSortColumn(const QString &table, const QString &key);
    QString columnFor(const QString &table, const QString &key) const;
    Where where(const QString &table, const QueryParams &params, const std::optional<QString> &owner) const;
    QJsonArray readRows(const QString &table, const Where &where, const QString &suffix,
                        const QList<qint64> &suffixBinds, const QStringList &columns);

    sqlite3 *m_db = nullptr;
    std::map<QString, QSet<QString>> m_columns; // table -> known JSON keys (without "id")
};

} // namespace quillet::testbackend
