/*
 * Keeps JSON rows in an in-memory SQLite database and serves select, insert, update and delete on
 * them with PostgREST-style query parameters. A row is held in two forms: whole, as JSON text in
 * `doc`, from which answers are built, and key by key in `k_` columns, on which filters and sorts
 * run, so a write has to change both. m_columns records which `k_` columns a table has;
 * ensureColumns adds missing ones before a write, and columnFor rejects unknown ones in a query.
 * Query text becomes a Where, whose values are bound through Statement rather than written into
 * the SQL. Rejected requests are thrown as a TableError carrying an HTTP status and a JSON body.
 */
#include "BackendTables.h"

#include "model/DateTime.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <sqlite3.h>

#include <variant>

namespace quillet::testbackend {

namespace {

using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// Parameters that where() must not take for column filters. It reads `select` itself, select()
// reads `order`, `limit` and `offset`, and the other two have no effect here.
const QSet<QString> kReservedParams = {QStringLiteral("select"),      QStringLiteral("order"),
                                       QStringLiteral("limit"),       QStringLiteral("offset"),
                                       QStringLiteral("on_conflict"), QStringLiteral("columns")};

// The columns the app's rows carry, so a filter works before the first row arrives.
QSet<QString> seededColumns(const QString &table) {
    const QStringList common = {QStringLiteral("userId"), QStringLiteral("deviceId"), QStringLiteral("created"),
                                QStringLiteral("modified"), QStringLiteral("deletedAt")};
    QSet<QString> columns(common.begin(), common.end());
    // Any other table starts with the common columns alone and gains the rest through
    // ensureColumns, when a row or a call to addColumns first names them.
    if (table == QLatin1String("clipboard_items")) {
        for (const char *key : {"type", "title", "description", "encrypted", "text", "url", "textCategory", "fileName",
                                "fileMimeType", "fileExtension", "driveFileId", "fileSize", "imgBlurHash", "sourceUrl",
                                "sourceApp", "os", "collectionId", "copiedCount", "lastCopied"})
            columns.insert(QString::fromLatin1(key));
    } else if (table == QLatin1String("clip_collections")) {
        for (const char *key : {"title", "description", "emoji"}) columns.insert(QString::fromLatin1(key));
    }
    return columns;
}

// Keys become part of the SQL text as column names, which cannot be bound like values, so
// ensureColumns checks them here first. The pattern takes a letter or underscore, then up to 62
// letters, digits or underscores.
bool isIdentifier(const QString &name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// `details` and `hint` are sent as JSON null instead of being left out, so a client finds the same
// four keys in every error.
QJsonObject errorBody(const QString &code, const QString &message) {
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("details"), QJsonValue()},
                       {QStringLiteral("hint"), QJsonValue()}};
}

// Being [[noreturn]], it lets callers go on after a failed check without a return of their own.
[[noreturn]] void badRequest(const QString &code, const QString &message) {
    throw TableError{400, errorBody(code, message)};
}

// Gives a date with a time as microseconds since the epoch, so the database compares moments as
// numbers and not letter by letter: "1970-01-01T00:00:01Z" becomes 1000000. The pattern wants at
// least hours and minutes, so a bare "2024-05-01" stays text, as does anything the parser rejects.
std::optional<qint64> instantOf(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    const auto parsed = DateTime::parseIso8601(text);
    if (!parsed) return std::nullopt;
    return parsed->microsecondsSinceEpoch();
}

// The column value of a JSON value.
SqlValue columnValue(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON numbers arrive as doubles. Whole ones are stored as integers, so 3.0 becomes 3
        // while 2.5 stays a double. The bounds lie just under 2^53, up to which a double holds
        // every whole number exactly.
        if (d == double(qint64(d)) && d > -9.0e15 && d < 9.0e15) return qint64(d);
        return d;
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        if (const auto us = instantOf(text)) return *us;
        return text;
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // JSON null becomes SQL NULL, which is what `is.null` filters look for.
    default:
        return std::monostate{};
    }
}

// The bound value of a filter's text, typed the way columnValue types stored values.
SqlValue filterValue(const QString &text) {
    // A filter arrives as bare text, so its type is found by trying each in turn: "true" gives 1,
    // "5" the integer 5, "2.5" a double, a date with a time its microseconds, and the rest stays
    // text. A type added to columnValue needs its match here, because SQLite finds a number and a
    // text unequal even when they look alike.
    if (text == QLatin1String("true")) return qint64(1);
    if (text == QLatin1String("false")) return qint64(0);
    bool ok = false;
    const qint64 i = text.toLongLong(&ok);
    if (ok) return i;
    const double d = text.toDouble(&ok);
    if (ok) return d;
    if (const auto us = instantOf(text)) return *us;
    return text;
}

// One prepared SQL statement, finalized when it leaves scope, also when an exception is thrown.
// Call bind once for each `?`, in the order they stand in the SQL, and then step.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) {
        const QByteArray utf8 = sql.toUtf8();
        // A failed prepare sets the handle to null, so nothing is left to finalize when the
        // constructor throws and the destructor does not run.
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw TableError{500, errorBody(QStringLiteral("XX000"), QString::fromUtf8(sqlite3_errmsg(db)))};
        m_db = db;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const SqlValue &value) {
        // SQLite numbers its parameters from 1, hence the increment before use.
        const int index = ++m_next;
        if (std::holds_alternative<std::monostate>(value))
            sqlite3_bind_null(m_stmt, index);
        else if (const auto *i = std::get_if<qint64>(&value))
            sqlite3_bind_int64(m_stmt, index, *i);
        else if (const auto *d = std::get_if<double>(&value))
            sqlite3_bind_double(m_stmt, index, *d);
        else {
            const QByteArray utf8 = std::get<QString>(value).toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy; `utf8` is gone at the end of this
            // block, before the statement runs.
            sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
    }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // An insert with an id already in the table ends here, since id is the primary key. It is
        // answered as a conflict, 409, and not as a server error.
        if (rc == SQLITE_CONSTRAINT)
            throw TableError{409, errorBody(QStringLiteral("23505"),
                                            QStringLiteral("duplicate key value violates unique constraint"))};
        throw TableError{500, errorBody(QStringLiteral("XX000"), QString::fromUtf8(sqlite3_errmsg(m_db)))};
    }
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const {
        // The text has to be fetched before its length: this call converts the value to UTF-8 if
        // need be, and sqlite3_column_bytes then counts the bytes of that form.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_next = 0;
};

// Wraps the name without escaping it, so the name must not contain a double quote. Row keys meet
// this through isIdentifier.
QString quoted(const QString &table) { return QLatin1Char('"') + table + QLatin1Char('"'); }

// Rolls back on destruction unless commit was called, so an exception halfway through a request
// takes back the rows already written. SQLite does not nest BEGIN, so a method that holds one must
// not call another that opens its own.
class Transaction {
public:
    explicit Transaction(sqlite3 *db) : m_db(db) { sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr); }
    ~Transaction() {
        if (!m_done) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit() {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_done = true;
    }

private:
    sqlite3 *m_db;
    bool m_done = false;
};

} // namespace

// `binds` holds one value for each `?` in `sql`, in the same order. Whoever runs the SQL must bind
// them all first, before values of its own that come later in the statement.
struct BackendTables::Where {
    QString sql; // " WHERE ..." or empty
    QList<SqlValue> binds;
    QStringList columns; // the `select` projection; empty for all
};

BackendTables::BackendTables(const QStringList &tables) {
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK) throw std::runtime_error("cannot open the table database");
    for (const QString &table : tables) {
        const auto columns = seededColumns(table);
        // AUTOINCREMENT keeps the id of a deleted row from being given out again. The `k_` columns
        // have no declared type, so SQLite keeps each value in the type it was bound with.
        QString sql = QStringLiteral("CREATE TABLE ") + quoted(table) +
                      QStringLiteral(" (id INTEGER PRIMARY KEY AUTOINCREMENT, doc TEXT NOT NULL");
        // The prefix keeps a row's key from clashing with the table's own `id` and `doc` columns.
        for (const QString &key : columns) sql += QStringLiteral(", ") + quoted(QStringLiteral("k_") + key);
        sql += QLatin1Char(')');
        exec(sql.toUtf8().constData());
        m_columns[table] = columns;
        for (const QString &key : columns) indexSortColumn(table, key);
    }
}

void BackendTables::indexSortColumn(const QString &table, const QString &key) {
    // Every paged read sorts by "modified", newest first, and then by id: with an index in that
    // order a page walks it instead of sorting every matching row, as the hosted backend's index
    // does (an index kept ascending serves the newest first only with a sort of equal times by id).
    if (key != QLatin1String("modified")) return;
    // SQLite ends each index entry with the row's id, ascending, so this index on `k_modified`
    // alone also yields rows of equal time in id order.
    const QString sql = QStringLiteral("CREATE INDEX ") + quoted(table + QStringLiteral("_k_modified")) +
                        QStringLiteral(" ON ") + quoted(table) + QStringLiteral(" (") +
                        quoted(QStringLiteral("k_modified")) + QStringLiteral(" DESC)");
    exec(sql.toUtf8().constData());
}

BackendTables::~BackendTables() { sqlite3_close(m_db); }

void BackendTables::exec(const char *sql) {
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before it is freed; SQLite allocates it and leaves freeing it to
        // the caller.
        const QString message = QString::fromUtf8(error ? error : "sqlite error");
        sqlite3_free(error);
        throw TableError{500, errorBody(QStringLiteral("XX000"), message)};
    }
}

bool BackendTables::hasTable(const QString &table) const { return m_columns.count(table) > 0; }

// Has to run before anything that looks the table up with m_columns.at, which would throw
// std::out_of_range for an unknown name instead of the 404 given here.
void BackendTables::requireTable(const QString &table) const {
    if (!hasTable(table))
        throw TableError{404, errorBody(QStringLiteral("42P01"),
                                        QStringLiteral("relation \"public.%1\" does not exist").arg(table))};
}

// Makes columns known without storing a row: the nulls only carry the key names into
// ensureColumns.
void BackendTables::addColumns(const QString &table, const QStringList &keys) {
    requireTable(table);
    QJsonObject row;
    for (const QString &key : keys) row.insert(key, QJsonValue::Null);
    ensureColumns(table, row);
}

// Gives the table a `k_` column for each new key of the row. Rows stored earlier hold NULL there,
// in keeping with their `doc`, which lacks the key. The table must exist in m_columns.
void BackendTables::ensureColumns(const QString &table, const QJsonObject &row) {
    auto &known = m_columns.at(table);
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QString key = it.key();
        // The id has a column of its own and gets no `k_` one.
        if (key == QLatin1String("id") || known.contains(key)) continue;
        if (!isIdentifier(key))
            badRequest(QStringLiteral("PGRST204"),
                       QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(key, table));
        const QString sql = QStringLiteral("ALTER TABLE ") + quoted(table) + QStringLiteral(" ADD COLUMN ") +
                            quoted(QStringLiteral("k_") + key);
        exec(sql.toUtf8().constData());
        // Recorded only after ALTER TABLE succeeded; if that throws, the key stays unknown.
        known.insert(key);
        indexSortColumn(table, key);
    }
}

// Turns a key from a query into its SQL name, `modified` into "k_modified" in quotes, and throws a
// 400 for a key the table lacks. Only names already in m_columns get into a query this way.
QString BackendTables::columnFor(const QString &table, const QString &key) const {
    if (key == QLatin1String("id")) return QStringLiteral("id");
    if (!m_columns.at(table).contains(key))
        badRequest(QStringLiteral("42703"), QStringLiteral("column %1.%2 does not exist").arg(table, key));
    return quoted(QStringLiteral("k_") + key);
}

// Builds the condition shared by select, update and remove. The parts are joined by AND, and each
// adds its values to `binds` as it adds its `?` marks, which keeps the two in step. An owner
// narrows the result to that user's rows, whatever filters the request brings.
BackendTables::Where BackendTables::where(const QString &table, const QueryParams &params,
                                          const std::optional<QString> &owner) const {
    Where w;
    QStringList conditions;
    if (owner) {
        conditions << quoted(QStringLiteral("k_userId")) + QStringLiteral(" = ?");
        // Bound as plain text, without filterValue, so an owner id made of digits is not turned
        // into a number.
        w.binds << SqlValue(*owner);
    }
    for (const auto &[key, raw] : params) {
        if (key == QLatin1String("select")) {
            if (raw != QLatin1String("*") && !raw.isEmpty()) {
                for (const QString &name : raw.split(QLatin1Char(','))) {
                    const QString column = name.trimmed();
                    columnFor(table, column); // checks it exists
                    w.columns << column;
                }
            }
            continue;
        }
        if (kReservedParams.contains(key)) continue;
        const QString column = columnFor(table, key);
        QString value = raw;
        bool negate = false;
        // A value reads as operator, dot, operand, with an optional "not." before it.
        // "not.in.(1,2)" sets `negate` and leaves "in.(1,2)", which splits into `in` and "(1,2)".
        // Only the first dot divides, so "eq.1.5" compares with 1.5.
        if (value.startsWith(QLatin1String("not."))) {
            negate = true;
            value = value.mid(4);
        }
        const qsizetype dot = value.indexOf(QLatin1Char('.'));
        if (dot < 0) badRequest(QStringLiteral("PGRST100"), QStringLiteral("failed to parse filter (%1)").arg(raw));
        const QString op = value.left(dot);
        const QString operand = value.mid(dot + 1);
        QString condition;
        static const std::map<QString, QString> comparisons = {
            {QStringLiteral("eq"), QStringLiteral("=")}, {QStringLiteral("neq"), QStringLiteral("<>")},
            {QStringLiteral("gt"), QStringLiteral(">")}, {QStringLiteral("gte"), QStringLiteral(">=")},
            {QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("lte"), QStringLiteral("<=")}};
        if (const auto it = comparisons.find(op); it != comparisons.end()) {
            condition = column + QLatin1Char(' ') + it->second + QStringLiteral(" ?");
            w.binds << filterValue(operand);
        } else if (op == QLatin1String("is")) {
            if (operand == QLatin1String("null"))
                condition = column + QStringLiteral(" IS NULL");
            else if (operand == QLatin1String("true"))
                condition = column + QStringLiteral(" = 1");
            else if (operand == QLatin1String("false"))
                condition = column + QStringLiteral(" = 0");
            else
                badRequest(QStringLiteral("PGRST100"), QStringLiteral("failed to parse filter (%1)").arg(raw));
        } else if (op == QLatin1String("in")) {
            if (!operand.startsWith(QLatin1Char('(')) || !operand.endsWith(QLatin1Char(')')))
                badRequest(QStringLiteral("PGRST100"), QStringLiteral("failed to parse filter (%1)").arg(raw));
            const QStringList items = operand.mid(1, operand.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (items.isEmpty()) {
                // An empty list matches nothing, so the condition is the constant false;
                // "not.in.()" turns it into NOT (0), which is true for every row.
                condition = QStringLiteral("0");
            } else {
                QStringList marks;
                for (const QString &item : items) {
                    marks << QStringLiteral("?");
                    w.binds << filterValue(item.trimmed());
                }
                condition = column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            }
        } else {
            badRequest(QStringLiteral("PGRST100"), QStringLiteral("unknown filter operator %1").arg(op));
        }
        // The brackets make NOT cover the whole condition. Where the column is NULL, a comparison
        // gives NULL and so does its negation, so "not.eq.5" leaves such rows out, as SQL does.
        conditions << (negate ? QStringLiteral("NOT (") + condition + QLatin1Char(')') : condition);
    }
    if (!conditions.isEmpty()) w.sql = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return w;
}

// Runs a select and rebuilds each row from its `doc`, so dates and booleans come back as they were
// sent and not as the numbers kept in the `k_` columns. Values for `suffix` are bound last because
// it stands last in the SQL. Empty `columns` means whole rows.
QJsonArray BackendTables::readRows(const QString &table, const Where &where, const QString &suffix,
                                   const QList<qint64> &suffixBinds, const QStringList &columns) {
    Statement st(m_db, QStringLiteral("SELECT id, doc FROM ") + quoted(table) + where.sql + suffix);
    for (const SqlValue &value : where.binds) st.bind(value);
    for (qint64 value : suffixBinds) st.bind(value);
    QJsonArray rows;
    while (st.step()) {
        QJsonObject row = QJsonDocument::fromJson(st.text(1).toUtf8()).object();
        // `doc` is stored without the id, so it is put back from its column.
        row.insert(QStringLiteral("id"), double(st.int64(0)));
        if (!columns.isEmpty()) {
            QJsonObject projected;
            // A key missing from this row yields an undefined value, which QJsonObject does not
            // store, so the key is absent from the answer rather than null.
            for (const QString &column : columns) projected.insert(column, row.value(column));
            row = projected;
        }
        rows.append(row);
    }
    return rows;
}

// Takes the filters from where(), then reads order and paging from the same parameters. A repeated
// `order` adds further sort terms, while for a repeated `limit` or `offset` the last one counts.
QJsonArray BackendTables::select(const QString &table, const QueryParams &params, const std::optional<QString> &owner) {
    requireTable(table);
    const Where w = where(table, params, owner);
    QStringList orderTerms;
    std::optional<qint64> limit, offset;
    for (const auto &[key, value] : params) {
        if (key == QLatin1String("order")) {
            for (const QString &term : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList parts = term.split(QLatin1Char('.'));
                const QString column = columnFor(table, parts.first());
                bool desc = false;
                std::optional<bool> nullsFirst;
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    if (parts[i] == QLatin1String("asc"))
                        desc = false;
                    else if (parts[i] == QLatin1String("desc"))
                        desc = true;
                    else if (parts[i] == QLatin1String("nullsfirst"))
                        nullsFirst = true;
                    else if (parts[i] == QLatin1String("nullslast"))
                        nullsFirst = false;
                    else
                        badRequest(QStringLiteral("PGRST100"), QStringLiteral("failed to parse order (%1)").arg(value));
                }
                // Without a nulls option, nulls count as larger than any value.
                const bool first = nullsFirst.value_or(desc);
                // SQLite by itself treats nulls as smaller than any value, so their place is
                // always spelled out: "modified.desc" gives `DESC NULLS FIRST`, and "modified.asc"
                // gives `ASC NULLS LAST`.
                orderTerms << column + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
                                  (first ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
            }
        } else if (key == QLatin1String("limit") || key == QLatin1String("offset")) {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            if (!ok || n < 0)
                badRequest(QStringLiteral("PGRST100"), QStringLiteral("failed to parse %1 (%2)").arg(key, value));
            (key == QLatin1String("limit") ? limit : offset) = n;
        }
    }
    // The id settles ties. Without it, rows with equal sort values could change places between two
    // requests, and a page could repeat or miss some.
    orderTerms << QStringLiteral("id ASC");
    QString suffix = QStringLiteral(" ORDER BY ") + orderTerms.join(QStringLiteral(", "));
    QList<qint64> binds;
    if (limit || offset) {
        // SQLite accepts OFFSET only after a LIMIT, and a negative limit means none, so an offset
        // of 20 alone runs as LIMIT -1 OFFSET 20.
        suffix += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << limit.value_or(-1) << offset.value_or(0);
    }
    return readRows(table, w, suffix, binds, w.columns);
}

// Adds the rows in one transaction, so one bad row keeps them all out. With `mergeDuplicates`, a
// row whose id exists is merged into the stored one; otherwise that id is a conflict. Returns the
// rows as stored, with their ids.
QJsonArray BackendTables::insert(const QString &table, const QJsonArray &rows, bool mergeDuplicates,
                                 const std::optional<QString> &owner) {
    requireTable(table);
    Transaction tx(m_db);
    QJsonArray inserted;
    for (const QJsonValue &value : rows) {
        if (!value.isObject()) badRequest(QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
        QJsonObject row = value.toObject();
        ensureColumns(table, row);
        // Taken out so that neither `doc` nor the `k_` columns carry the id. A row without a
        // numeric id gets its id from SQLite.
        const QJsonValue id = row.take(QStringLiteral("id"));
        if (mergeDuplicates && id.isDouble()) {
            const QJsonArray existing =
                readRows(table, Where{QStringLiteral(" WHERE id = ?"), {qint64(id.toDouble())}, {}}, QString(), {}, {});
            // When no row has this id yet, the code goes on to the plain insert below and uses the
            // id given.
            if (!existing.isEmpty()) {
                QJsonObject merged = existing.first().toObject();
                merged.remove(QStringLiteral("id"));
                // The check looks at the owner in the stored row, before the new keys are merged
                // in; afterwards a `userId` in the request would have replaced it.
                if (owner && merged.value(QStringLiteral("userId")).toString() != *owner)
                    throw TableError{403, errorBody(QStringLiteral("42501"),
                                                    QStringLiteral("new row violates row-level security policy "
                                                                   "(USING expression) for table \"%1\"")
                                                        .arg(table))};
                // Keys the request leaves out keep their stored values: {"title":"a","text":"b"}
                // merged with {"title":"c"} gives {"title":"c","text":"b"}.
                for (auto it = row.begin(); it != row.end(); ++it) merged.insert(it.key(), it.value());
                storeChanges(table, qint64(id.toDouble()), merged, row);
                merged.insert(QStringLiteral("id"), id);
                inserted.append(merged);
                continue;
            }
        }
        // `names` and `binds` must grow together, since the n-th value is bound to the n-th
        // column.
        QStringList names{QStringLiteral("doc")};
        QList<SqlValue> binds{QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact))};
        if (id.isDouble()) {
            names << QStringLiteral("id");
            binds << SqlValue(qint64(id.toDouble()));
        }
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << quoted(QStringLiteral("k_") + it.key());
            binds << columnValue(it.value());
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        Statement st(m_db, QStringLiteral("INSERT INTO ") + quoted(table) + QStringLiteral(" (") +
                               names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                               marks.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (const SqlValue &bind : binds) st.bind(bind);
        st.step();
        // Gives the id the row really got, whether it was sent along or made by SQLite.
        row.insert(QStringLiteral("id"), double(sqlite3_last_insert_rowid(m_db)));
        inserted.append(row);
    }
    tx.commit();
    return inserted;
}

// Writes the full `doc` but only the `k_` columns named in `changes`, so `doc` must already
// include those changes. Neither object may hold the id, and each changed key needs its column, so
// callers run ensureColumns first.
void BackendTables::storeChanges(const QString &table, qint64 id, const QJsonObject &doc, const QJsonObject &changes) {
    QString sql = QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET doc = ?");
    for (auto it = changes.begin(); it != changes.end(); ++it)
        sql += QStringLiteral(", ") + quoted(QStringLiteral("k_") + it.key()) + QStringLiteral(" = ?");
    sql += QStringLiteral(" WHERE id = ?");
    Statement st(m_db, sql);
    st.bind(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact)));
    // Goes through the same unchanged object as the loop that wrote the SQL, so values and marks
    // come in the same order.
    for (auto it = changes.begin(); it != changes.end(); ++it) st.bind(columnValue(it.value()));
    st.bind(id);
    st.step();
}

QJsonArray BackendTables::update(const QString &table, const QueryParams &params, const QJsonObject &patch,
                                 const std::optional<QString> &owner) {
    requireTable(table);
    Transaction tx(m_db);
    ensureColumns(table, patch);
    QJsonObject changes = patch;
    // A patch cannot move a row to another id.
    changes.remove(QStringLiteral("id"));
    // All matches are read before the first write, because the patch may change a filtered column:
    // setting `deletedAt` where it was null would make the row stop matching. No projection is
    // passed, even if `select` is given, since the rows are written back whole and would lose the
    // keys left out.
    const QJsonArray matched = readRows(table, where(table, params, owner), QStringLiteral(" ORDER BY id"), {}, {});
    QJsonArray updated;
    for (const QJsonValue &value : matched) {
        QJsonObject row = value.toObject();
        const qint64 id = qint64(row.take(QStringLiteral("id")).toDouble());
        for (auto it = changes.begin(); it != changes.end(); ++it) row.insert(it.key(), it.value());
        storeChanges(table, id, row, changes);
        row.insert(QStringLiteral("id"), double(id));
        updated.append(row);
    }
    tx.commit();
    return updated;
}

// Deletes what the filters match and returns those rows, cut down to the `select` columns if
// given. `limit` and `order` play no part, and without a filter or an owner the condition is empty
// and the whole table is cleared.
QJsonArray BackendTables::remove(const QString &table, const QueryParams &params, const std::optional<QString> &owner) {
    requireTable(table);
    Transaction tx(m_db);
    const Where w = where(table, params, owner);
    // Read before the delete, as the answer cannot be fetched afterwards. The same condition and
    // values then serve the DELETE, and the transaction holds both steps together.
    const QJsonArray matched = readRows(table, w, QStringLiteral(" ORDER BY id"), {}, w.columns);
    Statement st(m_db, QStringLiteral("DELETE FROM ") + quoted(table) + w.sql);
    for (const SqlValue &value : w.binds) st.bind(value);
    st.step();
    tx.commit();
    return matched;
}

} // namespace quillet::testbackend
