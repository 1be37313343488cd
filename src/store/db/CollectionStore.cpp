#include "CollectionStore.h"

#include "DatabaseError.h"
#include "ObjectBuffer.h"
#include "model/DatabaseId.h"
#include "store/StoreLog.h"

#include <algorithm>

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

// Objects read and indexed per step while an index is built, and how often progress is logged.
constexpr qint64 kIndexBatch = 1000;
constexpr qint64 kIndexLogEvery = 10000;

// Up to this many objects holding the words, a search reads its page from their ids; with
// more, it walks the sort order and checks each row's folded texts until the page is full.
constexpr qint64 kMaxCandidates = 2000;

// The folded texts of an object are kept, and indexed, up to this many UTF-16 units; a search
// reads the few objects with longer texts themselves. Keeps a huge text from costing several
// times its size on disk.
constexpr qsizetype kFoldedPrefix = 16384;

// The folded texts as kept: the bounded prefix, never cut inside a surrogate pair, and
// whether it is all of them.
struct KeptText {
    QString folded;
    bool complete = true;
};
KeptText keptText(const QString &folded) {
    if (folded.size() <= kFoldedPrefix) return {folded, true};
    qsizetype end = kFoldedPrefix;
    if (folded.at(end - 1).isHighSurrogate()) --end;
    return {folded.left(end), false};
}

QString quoteString(const QString &text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool tableExists(SqlConnection &sql, const QString &name) {
    SqlStatement st = sql.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"));
    st.bind(1, name);
    const bool found = st.step();
    st.reset();
    return found;
}

bool columnExists(SqlConnection &sql, const QString &table, const QString &column) {
    SqlStatement st = sql.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"));
    st.bind(1, table).bind(2, column);
    const bool found = st.step();
    st.reset();
    return found;
}

// Whether the folded texts kept for `id` in the (quoted) folded table are all of them.
bool storedComplete(SqlConnection &sql, const QString &foldedTable, qint64 id) {
    SqlStatement st = sql.prepare(QStringLiteral("SELECT complete FROM %1 WHERE id = ?").arg(foldedTable));
    st.bind(1, id);
    const bool complete = !st.step() || st.int64(0) != 0;
    st.reset();
    return complete;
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
    if (!schema.searchTexts.isEmpty()) {
        m_searchTable = quoteIdentifier(schema.name + QStringLiteral("_search"));
        m_foldedTable = quoteIdentifier(schema.name + QStringLiteral("_folded"));
        for (const QString &property : schema.searchTexts) {
            const int id = schema.propertyId(property);
            if (id < 0 || schema.properties[id].type != PropertyType::String)
                throw DatabaseError(QStringLiteral("%1 of %2 is not a searchable text").arg(property, schema.name));
            m_searchSlots << m_layout.positions[id];
        }
    }
}

QString CollectionStore::searchText(QByteArrayView object) const {
    if (m_searchSlots.isEmpty()) return QString();
    QString folded = QStringLiteral("");
    try {
        ObjectReader reader(object.data(), int(object.size()));
        // A word never holds a line break, so no word is found across two texts.
        for (int slot : m_searchSlots) {
            if (const auto text = reader.readString(slot)) folded += text->toCaseFolded();
            folded += QLatin1Char('\n');
        }
    } catch (const std::exception &) {
        // A damaged object is found by no word; it must not keep the database from opening.
        return QStringLiteral("");
    }
    return folded;
}

void CollectionStore::findSearchIndex() {
    if (m_searchTable.isEmpty()) return;
    const QString folded = m_schema.name + QStringLiteral("_folded");
    // Folded tables of the earlier kind (read-only here, so not brought up to date) have no
    // mark of a kept prefix: their searches read the objects.
    if (tableExists(m_sql, folded) && tableExists(m_sql, m_schema.name + QStringLiteral("_search")) &&
        columnExists(m_sql, folded, QStringLiteral("complete")))
        m_search = SearchIndex{m_table, m_foldedTable, m_searchTable, m_schema.searchTexts};
}

std::optional<QString> CollectionStore::storedSearchText(qint64 id) const {
    SqlStatement st = m_sql.prepare(QStringLiteral("SELECT folded FROM %1 WHERE id = ?").arg(m_foldedTable));
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return st.text(0);
}

void CollectionStore::unindexSearchText(qint64 id, const QString &folded) {
    // The trigram index keeps no texts of its own: it is told the text it indexed.
    SqlStatement st =
        m_sql.prepare(QStringLiteral("INSERT INTO %1 (%1, rowid, folded) VALUES ('delete', ?, ?)").arg(m_searchTable));
    st.bind(1, id).bind(2, folded);
    st.step();
}

void CollectionStore::putSearchText(qint64 id, QByteArrayView object) {
    const KeptText kept = keptText(searchText(object));
    const std::optional<QString> stored = storedSearchText(id);
    if (stored == kept.folded && storedComplete(m_sql, m_foldedTable, id) == kept.complete) return;
    if (stored) unindexSearchText(id, *stored);
    SqlStatement put = m_sql.prepare(QStringLiteral("INSERT INTO %1 (id, folded, complete) VALUES (?, ?, ?) ON "
                                                    "CONFLICT(id) DO UPDATE SET folded = excluded.folded, complete = "
                                                    "excluded.complete")
                                         .arg(m_foldedTable));
    put.bind(1, id).bind(2, kept.folded).bind(3, qint64(kept.complete));
    put.step();
    SqlStatement index =
        m_sql.prepare(QStringLiteral("INSERT INTO %1 (rowid, folded) VALUES (?, ?)").arg(m_searchTable));
    index.bind(1, id).bind(2, kept.folded);
    index.step();
}

void CollectionStore::removeSearchText(qint64 id) {
    const std::optional<QString> stored = storedSearchText(id);
    if (!stored) return;
    unindexSearchText(id, *stored);
    SqlStatement st = m_sql.prepare(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_foldedTable));
    st.bind(1, id);
    st.step();
}

void CollectionStore::fillFoldedTexts(qint64 total) {
    qint64 done = 0, lastId = 0;
    SqlStatement st =
        m_sql.prepare(QStringLiteral("SELECT id, obj FROM %1 WHERE id > ? ORDER BY id LIMIT ?").arg(m_table));
    SqlStatement put = m_sql.prepare(
        QStringLiteral("INSERT OR REPLACE INTO %1 (id, folded, complete) VALUES (?, ?, ?)").arg(m_foldedTable));
    for (;;) {
        QList<std::pair<qint64, QByteArray>> batch;
        st.reset();
        st.bind(1, lastId).bind(2, kIndexBatch);
        while (st.step()) batch.append({st.int64(0), st.blob(1).toByteArray()});
        st.reset();
        if (batch.isEmpty()) break;
        for (const auto &[id, object] : batch) {
            const KeptText kept = keptText(searchText(object));
            put.reset();
            put.bind(1, id).bind(2, kept.folded).bind(3, qint64(kept.complete));
            put.step();
        }
        put.reset();
        lastId = batch.last().first;
        const qint64 before = done;
        done += batch.size();
        if (done / kIndexLogEvery != before / kIndexLogEvery)
            qCInfo(storeLog).noquote()
                << QStringLiteral("Search index of %1: %2 of %3 objects").arg(m_schema.name).arg(done).arg(total);
    }
}

void CollectionStore::createSearchIndex() {
    const QString foldedName = m_schema.name + QStringLiteral("_folded");
    const bool hadFolded = tableExists(m_sql, foldedName);
    const bool hadIndex = tableExists(m_sql, m_schema.name + QStringLiteral("_search"));
    // A trigram index without the folded table is of the earlier kind, which kept its own
    // copy of the texts: it is made again over the folded table.
    if (hadIndex && !hadFolded) m_sql.exec(QStringLiteral("DROP TABLE %1").arg(m_searchTable));
    m_sql.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, folded TEXT NOT NULL, complete "
                              "INTEGER NOT NULL DEFAULT 1)")
                   .arg(m_foldedTable));
    // Folded tables of the earlier kind hold every text whole: complete, as the default says.
    if (hadFolded && !columnExists(m_sql, foldedName, QStringLiteral("complete")))
        m_sql.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN complete INTEGER NOT NULL DEFAULT 1").arg(m_foldedTable));
    m_sql.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (id) WHERE complete = 0")
                   .arg(quoteIdentifier(m_schema.name + QStringLiteral("_folded_partial")), m_foldedTable));
    // The texts are folded before they are indexed, so the index itself keeps letter case.
    m_sql.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(folded, content = %2, content_rowid = "
                              "id, tokenize = 'trigram case_sensitive 1')")
                   .arg(m_searchTable, quoteString(m_schema.name + QStringLiteral("_folded"))));
    m_search = SearchIndex{m_table, m_foldedTable, m_searchTable, m_schema.searchTexts};
    if (hadFolded && hadIndex) return;
    const qint64 total = count(Condition());
    if (total == 0) return;
    qCInfo(storeLog).noquote()
        << QStringLiteral("Building the search index of %1 for %2 stored objects").arg(m_schema.name).arg(total);
    if (!hadFolded) fillFoldedTexts(total);
    m_sql.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(m_searchTable));
    qCInfo(storeLog).noquote() << QStringLiteral("The search index of %1 is built").arg(m_schema.name);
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
    if (!m_searchTable.isEmpty()) createSearchIndex();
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
        const qint64 id = isNew ? m_sql.lastInsertId() : r.id;
        ids << id;
        if (m_search) putSearchText(id, r.object);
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
        if (m_search) removeSearchText(id);
    }
    return removed;
}

qint64 CollectionStore::clear() {
    SqlStatement st = m_sql.prepare(QStringLiteral("DELETE FROM %1").arg(m_table));
    st.step();
    const qint64 removed = m_sql.changes();
    if (m_search) {
        m_sql.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('delete-all')").arg(m_searchTable));
        m_sql.exec(QStringLiteral("DELETE FROM %1").arg(m_foldedTable));
    }
    return removed;
}

std::optional<QList<qint64>> CollectionStore::searchCandidates(const QStringList &words) const {
    // The trigram index finds the objects holding every word of three characters or more at
    // once, the rarest word leading; when they are few, they are the candidates.
    QString phrases;
    bool shortWords = false;
    for (const QString &word : words) {
        if (word.toUcs4().size() < 3) {
            shortWords = true;
            continue;
        }
        QString phrase = word;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases += (phrases.isEmpty() ? QStringLiteral("\"") : QStringLiteral(" \"")) + phrase + QLatin1Char('"');
    }
    QList<qint64> ids;
    // Objects whose texts are kept only in part may hold the words anywhere: always candidates.
    QList<qint64> partial;
    {
        SqlStatement st = m_sql.prepare(
            QStringLiteral("SELECT id FROM %1 WHERE complete = 0 LIMIT %2").arg(m_foldedTable).arg(kMaxCandidates + 1));
        while (st.step()) partial << st.int64(0);
        st.reset();
    }
    auto withPartial = [&](QList<qint64> found) -> std::optional<QList<qint64>> {
        found += partial;
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        if (found.size() > kMaxCandidates) return std::nullopt;
        return found;
    };
    if (!phrases.isEmpty()) {
        SqlStatement probe = m_sql.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? LIMIT %2")
                                               .arg(m_searchTable)
                                               .arg(kMaxCandidates + 1));
        probe.bind(1, phrases);
        while (probe.step()) ids << probe.int64(0);
        probe.reset();
        if (ids.size() <= kMaxCandidates) return withPartial(std::move(ids));
        // Common words: the page is found soonest by walking the sort order.
        if (!shortWords) return std::nullopt;
        ids.clear();
    }
    // Words too short for the trigram index: one pass over the folded texts, which ends early
    // when the words are common.
    QString sql = QStringLiteral("SELECT id FROM %1 WHERE ").arg(m_foldedTable);
    for (int i = 0; i < words.size(); ++i)
        sql += (i ? QStringLiteral(" AND ") : QString()) + QStringLiteral("quillet_holds(folded, ?)");
    sql += QStringLiteral(" LIMIT %1").arg(kMaxCandidates + 1);
    SqlStatement scan = m_sql.prepare(sql);
    for (int i = 0; i < words.size(); ++i) scan.bind(i + 1, words[i]);
    while (scan.step()) ids << scan.int64(0);
    scan.reset();
    if (ids.size() > kMaxCandidates) return std::nullopt;
    return withPartial(std::move(ids));
}

Condition CollectionStore::narrowSearch(const Condition &where, bool &amongIds) const {
    amongIds = false;
    if (!m_search) return where;
    // Only the words every selected object must hold narrow the selection.
    const QList<Condition> parts = where.kind == Condition::Kind::And ? where.children : QList<Condition>{where};
    QStringList words;
    for (const Condition &c : parts) {
        if (c.kind != Condition::Kind::Search) continue;
        QStringList properties;
        for (const Condition &p : c.children) properties << p.property;
        if (properties == m_search->properties) words << std::get<QString>(c.values.first());
    }
    if (words.isEmpty()) return where;
    const std::optional<QList<qint64>> candidates = searchCandidates(words);
    if (!candidates) return where;
    // Every word is still checked on the candidates, so they only need to hold all matches.
    Condition among{Condition::Kind::In, Condition::idProperty(), {}, {}};
    for (qint64 id : *candidates) among.values << SqlValue(id);
    amongIds = true;
    return Condition::allOf({std::move(among), where});
}

QString CollectionStore::fromWhere(const Condition &where, QList<SqlValue> &params) const {
    if (where.isNothing()) return QStringLiteral(" FROM ") + m_table;
    bool amongIds = false;
    const Condition narrowed = narrowSearch(where, amongIds);
    // The few candidates are looked up by id and sorted; a sort index would walk every row.
    QString sql = QStringLiteral(" FROM ") + m_table + (amongIds ? QStringLiteral(" NOT INDEXED") : QString()) +
                  QStringLiteral(" WHERE ");
    narrowed.toSql(m_schema, m_layout, sql, params, m_search ? &*m_search : nullptr);
    return sql;
}

QString CollectionStore::selectSql(const QString &what, const Selection &s, QList<SqlValue> &params) const {
    QString sql = QStringLiteral("SELECT ") + what + fromWhere(s.where, params);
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
    SqlStatement st = m_sql.prepareQuery(selectSql(QStringLiteral("id, obj"), s, params));
    for (int i = 0; i < params.size(); ++i) st.bind(i + 1, params[i]);
    while (st.step()) row(st.int64(0), st.blob(1));
}

QList<qint64> CollectionStore::selectIds(const Selection &s) {
    QList<SqlValue> params;
    SqlStatement st = m_sql.prepareQuery(selectSql(QStringLiteral("id"), s, params));
    for (int i = 0; i < params.size(); ++i) st.bind(i + 1, params[i]);
    QList<qint64> ids;
    while (st.step()) ids << st.int64(0);
    return ids;
}

qint64 CollectionStore::count(const Condition &where) {
    QList<SqlValue> params;
    const QString sql = QStringLiteral("SELECT COUNT(*)") + fromWhere(where, params);
    SqlStatement st = m_sql.prepareQuery(sql);
    for (int i = 0; i < params.size(); ++i) st.bind(i + 1, params[i]);
    st.step();
    return st.int64(0);
}

} // namespace quillet
