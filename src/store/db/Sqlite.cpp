/*
 * Runs SQL through the SQLite C API and turns its error codes into exceptions. A connection
 * compiles a text into a statement, which callers bind, step and read through an SqlStatement
 * handle. Cached statements belong to the connection and are finalized in its destructor, so their
 * handles must be gone by then; an uncached statement belongs to its handle.
 */
#include "Sqlite.h"

#include "DatabaseError.h"

namespace quillet {

void SqlConnection::fail(sqlite3 *db, int rc, const QString &what) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xFF gives 11, which is SQLITE_CORRUPT. Without the mask the comparisons below would miss
    // such codes.
    const int code = rc & 0xFF;
    if (code == SQLITE_FULL) throw DatabaseError(QStringLiteral("The local database is full"));
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        throw DatabaseDamagedError(what + QStringLiteral(": ") + detail);
    throw DatabaseError(what + QStringLiteral(": ") + detail);
}

SqlStatement &SqlStatement::bind(int index, const SqlValue &value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (auto i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (auto s = std::get_if<QString>(&value)) {
        const QByteArray utf8 = s->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; utf8 is destroyed at the end of this
        // branch, before the statement is stepped.
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (auto b = std::get_if<QByteArray>(&value)) {
        // A null pointer would be bound as NULL, so an empty array passes "" and stays a blob of
        // length zero.
        rc = sqlite3_bind_blob(m_stmt, index, b->isEmpty() ? "" : b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) SqlConnection::fail(m_db, rc, QStringLiteral("Binding a value failed"));
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run before the exception leaves; the connection still holds the error
    // message that fail reads.
    sqlite3_reset(m_stmt);
    SqlConnection::fail(m_db, rc, QStringLiteral("Database statement failed"));
}

void SqlStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

QByteArrayView SqlStatement::blob(int column) const {
    // The view points into SQLite's own memory and is valid only until the next step, the reset or
    // the end of the handle, so bytes needed longer must be copied.
    const void *data = sqlite3_column_blob(m_stmt, column);
    const int n = sqlite3_column_bytes(m_stmt, column);
    return QByteArrayView(static_cast<const char *>(data), n);
}

SqlConnection::SqlConnection(const QString &path) {
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read from the handle, so it is built before the close. A failed open can
        // still leave a handle, and no destructor runs after a throwing constructor, so it is
        // closed here.
        const QString message = QStringLiteral("Cannot open the database %1: %2")
                                    .arg(path, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
        sqlite3_close(m_db);
        m_db = nullptr;
        if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) throw DatabaseDamagedError(message);
        throw DatabaseError(message);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

SqlConnection::~SqlConnection() {
    for (sqlite3_stmt *s : std::as_const(m_statements)) sqlite3_finalize(s);
    for (sqlite3_stmt *s : std::as_const(m_queries)) sqlite3_finalize(s);
    sqlite3_close_v2(m_db);
}

void SqlConnection::exec(const QString &sql) {
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free(error);
        fail(m_db, rc, QStringLiteral("Database statement failed"));
    }
}

SqlStatement SqlConnection::prepareUncached(const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(m_db, rc, QStringLiteral("Preparing a statement failed"));
    return SqlStatement(m_db, stmt, true);
}

sqlite3_stmt *SqlConnection::preparePersistent(const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(m_db, rc, QStringLiteral("Preparing a statement failed"));
    return stmt;
}

SqlStatement SqlConnection::prepare(const QString &sql) {
    auto it = m_statements.find(sql);
    // Nothing is evicted from this cache, so it suits fixed texts. Two live handles for one text
    // would share a statement, and the reset below would rewind the first.
    if (it == m_statements.end()) it = m_statements.insert(sql, preparePersistent(sql));
    SqlStatement s(m_db, it.value());
    s.reset();
    return s;
}

SqlStatement SqlConnection::prepareQuery(const QString &sql) {
    auto it = m_queries.find(sql);
    if (it != m_queries.end() && sqlite3_stmt_busy(it.value())) return prepareUncached(sql);
    if (it == m_queries.end()) {
        // With 48 texts cached and 2 of them stepping, 46 are finalized and the new text makes 3.
        // If all 48 are stepping, none is dropped and the cache grows to 49.
        if (m_queries.size() >= kCachedQueries) {
            // Made room for by the statements that are not stepping.
            for (auto old = m_queries.begin(); old != m_queries.end();) {
                if (sqlite3_stmt_busy(old.value())) {
                    ++old;
                    continue;
                }
                sqlite3_finalize(old.value());
                old = m_queries.erase(old);
            }
        }
        it = m_queries.insert(sql, preparePersistent(sql));
    }
    SqlStatement s(m_db, it.value());
    s.reset();
    return s;
}

} // namespace quillet
