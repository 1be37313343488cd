#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <variant>

namespace quillet {

// A value bound to a statement parameter.
using SqlValue = std::variant<std::monostate, qint64, QString, QByteArray>;

// One prepared statement; reset and cleared by `reset` so it can be reused. A cached
// statement is reset when this handle goes: a statement left stepping keeps its read
// snapshot open after COMMIT, which blocks checkpoints and later writes of the connection.
class SqlStatement {
public:
    SqlStatement(sqlite3 *db, sqlite3_stmt *stmt, bool owned = false) : m_db(db), m_stmt(stmt), m_owned(owned) {}
    ~SqlStatement() {
        if (!m_stmt) return;
        if (m_owned)
            sqlite3_finalize(m_stmt);
        else
            sqlite3_reset(m_stmt);
    }
    SqlStatement(SqlStatement &&o) noexcept : m_db(o.m_db), m_stmt(o.m_stmt), m_owned(o.m_owned) {
        o.m_stmt = nullptr;
        o.m_owned = false;
    }
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    SqlStatement &bind(int index, const SqlValue &value);
    // Steps once; true while a row is available. Throws DatabaseError on failure.
    bool step();
    void reset();

    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    QByteArrayView blob(int column) const;
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    bool m_owned;
};

// One SQLite connection with a cache of prepared statements. Used by one thread only.
class SqlConnection {
public:
    explicit SqlConnection(const QString &path);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    void exec(const QString &sql);
    // A cached statement, reset and ready to bind.
    SqlStatement prepare(const QString &sql);
    // A cached statement for a query whose text is built from its conditions, so the texts
    // that recur (the pages of a list) are prepared once. A few dozen texts are kept; a text
    // whose statement is still stepping (a read inside a read) gets a statement of its own.
    SqlStatement prepareQuery(const QString &sql);
    // A statement of its own, for texts that are used once.
    SqlStatement prepareUncached(const QString &sql);
    qint64 lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
    int changes() const { return sqlite3_changes(m_db); }
    sqlite3 *handle() const { return m_db; }

    [[noreturn]] static void fail(sqlite3 *db, int rc, const QString &what);

private:
    sqlite3_stmt *preparePersistent(const QString &sql);

    static constexpr qsizetype kCachedQueries = 48;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    QHash<QString, sqlite3_stmt *> m_queries;
};

inline QString quoteIdentifier(const QString &name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace quillet
