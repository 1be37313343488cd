#include "ObjectDatabase.h"

#include "DatabaseFile.h"
#include "ObjectBuffer.h"
#include "StoredCollections.h"
#include "store/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <cstring>

#include <sys/stat.h>

namespace quillet {

namespace {

// The size a -wal file is cut back to once its frames are in the database.
constexpr qint64 kWalSizeLimitBytes = 4 * 1024 * 1024;

// What one thread knows of its databases: the open instances by name and the connections
// `openDatabaseNow` opened for the thread. One object owns both, so the order at thread
// exit is fixed: the owned connections close first, while the table they leave is alive.
struct ThreadDatabases {
    QHash<QString, ObjectDatabase *> open;
    std::vector<std::unique_ptr<ObjectDatabase>> owned;
    // The read connections by instance name, with the identity of the file each was opened on.
    struct ReadConnection {
        std::unique_ptr<ObjectDatabase> database;
        dev_t device = 0;
        ino_t inode = 0;
    };
    QHash<QString, std::shared_ptr<ReadConnection>> reads;
    ~ThreadDatabases();
};

// Trivially destructible, so it can still be read after the thread's state is gone: a
// database held past that point (a static of the main thread) then closes without it.
thread_local bool t_threadStateGone = false;

ThreadDatabases &threadDatabases() {
    thread_local ThreadDatabases state;
    return state;
}

ThreadDatabases::~ThreadDatabases() {
    reads.clear();
    while (!owned.empty()) owned.pop_back();
    t_threadStateGone = true;
}

// The calling thread's open instances; null once the thread's state has been destroyed.
QHash<QString, ObjectDatabase *> *openInstances() {
    if (t_threadStateGone) return nullptr;
    return &threadDatabases().open;
}

bool isAscii(const char *data, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
    return true;
}

// Whether ASCII `haystack` contains the case-folded ASCII `needle`; ASCII folding is lowering.
bool asciiContainsFolded(QByteArrayView haystack, QByteArrayView needle) {
    const qsizetype n = haystack.size(), m = needle.size();
    if (m == 0) return true;
    const char first = needle[0];
    const char firstUpper = (first >= 'a' && first <= 'z') ? char(first - 'a' + 'A') : first;
    for (qsizetype start = 0; start + m <= n; ++start) {
        const char c0 = haystack[start];
        if (c0 != first && c0 != firstUpper) continue;
        qsizetype k = 1;
        for (; k < m; ++k) {
            char c = haystack[start + k];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != needle[k]) break;
        }
        if (k == m) return true;
    }
    return false;
}

// quillet_contains(obj, word, slot...): whether one of the string slots of the stored
// object contains the already case-folded word, letter case ignored (Unicode case folding).
// The slot positions are the program's own numbers; the word is bound.
void containsFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    const char *blob = static_cast<const char *>(sqlite3_value_blob(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    const QByteArrayView needle(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                sqlite3_value_bytes(argv[1]));
    try {
        ObjectReader reader(blob, length);
        const bool asciiNeedle = isAscii(needle.data(), needle.size());
        QString foldedNeedle;
        for (int i = 2; i < argc; ++i) {
            const auto raw = reader.rawString(sqlite3_value_int(argv[i]));
            if (!raw) continue;
            if (asciiNeedle && isAscii(raw->data(), raw->size())) {
                if (asciiContainsFolded(*raw, needle)) return sqlite3_result_int(ctx, 1);
                continue;
            }
            if (foldedNeedle.isNull()) foldedNeedle = QString::fromUtf8(needle);
            if (QString::fromUtf8(*raw).toCaseFolded().contains(foldedNeedle)) return sqlite3_result_int(ctx, 1);
        }
        sqlite3_result_int(ctx, 0);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// quillet_holds(text, word): 1 when the text holds the word, NULL when either is NULL. Both
// are compared as UTF-8 bytes, which finds exactly the character sequences: a valid UTF-8
// word never begins inside another character.
void holdsFunction(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const size_t textLength = size_t(sqlite3_value_bytes(argv[0]));
    const auto *word = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const size_t wordLength = size_t(sqlite3_value_bytes(argv[1]));
    if (!text || !word) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, memmem(text, textLength, word, wordLength) != nullptr);
}

void checkDatabaseOpen(const QString &name, const QList<const CollectionSchema *> &schemas) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('_')))
        throw DatabaseError(QStringLiteral("Instance names must not be empty or start with \"_\"."));
    if (openInstances() && openInstances()->contains(name))
        throw DatabaseError(QStringLiteral("Instance has already been opened."));
    if (schemas.isEmpty()) throw DatabaseError(QStringLiteral("At least one collection needs to be opened."));
    QSet<QString> seen;
    for (const CollectionSchema *s : schemas) {
        if (seen.contains(s->name)) throw DatabaseError(QStringLiteral("Duplicate collection %1.").arg(s->name));
        seen.insert(s->name);
    }
}

struct RecordedSlot {
    int type;
    int slot;
};

QHash<QString, RecordedSlot> readLayoutRecord(SqlConnection &sql, const CollectionSchema &schema) {
    QHash<QString, RecordedSlot> recorded;
    SqlStatement st =
        sql.prepare(QStringLiteral("SELECT property, type, slot FROM _quillet_layout WHERE collection = ?"));
    st.bind(1, schema.name);
    while (st.step()) recorded.insert(st.text(0), RecordedSlot{int(st.int64(1)), int(st.int64(2))});
    return recorded;
}

void recordSlot(SqlConnection &sql, const CollectionSchema &schema, const PropertyDef &p, int slot) {
    SqlStatement st = sql.prepare(
        QStringLiteral("INSERT INTO _quillet_layout (collection, property, type, slot) VALUES (?, ?, ?, ?)"));
    st.bind(1, schema.name).bind(2, p.name).bind(3, qint64(p.type)).bind(4, qint64(slot));
    st.step();
}

// The slot layout of a collection as recorded in this database. A fresh collection gets the
// ascending layout; a property the record does not know yet gets a slot after the last one,
// so buffers written before keep reading (their S ends before the new slot). With
// `recordNew` false nothing is written: a collection without a record is an error, and an
// unrecorded property gets the slot it would get, which no stored buffer reaches.
SlotLayout recordedLayout(SqlConnection &sql, const CollectionSchema &schema, bool recordNew = true) {
    const QHash<QString, RecordedSlot> recorded = readLayoutRecord(sql, schema);
    if (recorded.isEmpty()) {
        if (!recordNew)
            throw DatabaseError(QStringLiteral("The database has no recorded slot layout for %1").arg(schema.name));
        const SlotLayout layout = SlotLayout::ascending(schema);
        for (int id = 0; id < schema.properties.size(); ++id)
            recordSlot(sql, schema, schema.properties[id], layout.positions[id]);
        return layout;
    }
    int end = 2;
    for (const RecordedSlot &r : recorded) end = qMax(end, r.slot + slotWidth(PropertyType(r.type)));
    SlotLayout layout;
    for (const PropertyDef &p : schema.properties) {
        auto it = recorded.find(p.name);
        if (it != recorded.end()) {
            if (PropertyType(it->type) != p.type)
                throw DatabaseError(
                    QStringLiteral("Property %1 of %2 is stored with another type").arg(p.name, schema.name));
            layout.positions << it->slot;
            continue;
        }
        layout.positions << end;
        if (recordNew) recordSlot(sql, schema, p, end);
        end += slotWidth(p.type);
    }
    layout.staticSize = end;
    if (end > 0xFFFF) throw DatabaseError(QStringLiteral("Too many properties in %1").arg(schema.name));
    return layout;
}

void registerFunctions(SqlConnection &sql) {
    const int rc = sqlite3_create_function_v2(sql.handle(), "quillet_contains", -1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              containsFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) SqlConnection::fail(sql.handle(), rc, QStringLiteral("Registering a function failed"));
    const int holds = sqlite3_create_function_v2(sql.handle(), "quillet_holds", 2,
                                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                 holdsFunction, nullptr, nullptr, nullptr);
    if (holds != SQLITE_OK) SqlConnection::fail(sql.handle(), holds, QStringLiteral("Registering a function failed"));
}

bool hasLayoutTable(SqlConnection &sql) {
    SqlStatement st =
        sql.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '_quillet_layout'"));
    return st.step();
}

// The connection opens plain paths read-write and creating; a URI file name with
// mode=ro makes SQLite open the file exactly as with SQLITE_OPEN_READONLY.
QString readOnlyUri(const QString &path, bool withoutJournals) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/")) +
           (withoutJournals ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro"));
}

} // namespace

ObjectDatabase::ObjectDatabase(QString name, QString path) : m_name(std::move(name)), m_path(std::move(path)) {}

ObjectDatabase::~ObjectDatabase() {
    if (!m_registered) return;
    QHash<QString, ObjectDatabase *> *open = openInstances();
    if (open && open->value(m_name) == this) open->remove(m_name);
}

ObjectDatabase *ObjectDatabase::findOpen(const QString &name) {
    QHash<QString, ObjectDatabase *> *open = openInstances();
    return open ? open->value(name) : nullptr;
}

void ObjectDatabase::enterInThreadTable() {
    QHash<QString, ObjectDatabase *> *open = openInstances();
    if (!open) throw DatabaseError(QStringLiteral("The thread is ending; no database can be opened"));
    open->insert(m_name, this);
    m_registered = true;
}

std::unique_ptr<ObjectDatabase> ObjectDatabase::open(const QList<const CollectionSchema *> &schemas,
                                                     const QString &folder, const QString &name, Options options) {
    checkDatabaseOpen(name, schemas);
    if (options.readOnly) return openReadOnly(schemas, folder, name);
    if (!Paths::makePrivateFolder(folder))
        throw DatabaseError(QStringLiteral("Cannot create the folder %1").arg(folder));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    std::unique_ptr<ObjectDatabase> db(new ObjectDatabase(name, path));
    const bool existed = QFileInfo::exists(path);
    db->m_sql = std::make_unique<SqlConnection>(path);
    // Only a file made here is made private; the user's own modes on an existing one stay.
    if (!existed) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SqlConnection &sql = *db->m_sql;
    sqlite3_busy_timeout(sql.handle(), 10000);
    sql.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // A big transaction leaves a -wal file as big as itself; once checkpointed it is cut back.
    sql.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(kWalSizeLimitBytes));
    sql.exec(options.relaxedDurability ? QStringLiteral("PRAGMA synchronous = NORMAL")
                                       : QStringLiteral("PRAGMA synchronous = FULL"));
    {
        SqlStatement st = sql.prepare(QStringLiteral("PRAGMA page_size"));
        st.step();
        const qint64 pageSize = qMax<qint64>(512, st.int64(0));
        sql.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(options.maxSizeMiB * 1024 * 1024 / pageSize));
    }
    registerFunctions(sql);

    db->write([&] {
        sql.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS _quillet_layout (collection TEXT NOT NULL, property TEXT "
                                "NOT NULL, type INTEGER NOT NULL, slot INTEGER NOT NULL, PRIMARY KEY (collection, "
                                "property))"));
        for (const CollectionSchema *schema : schemas) {
            auto store = std::make_shared<CollectionStore>(sql, *schema, recordedLayout(sql, *schema));
            store->create();
            db->m_stores.insert(schema->name, store);
        }
    });
    db->enterInThreadTable();
    return db;
}

std::unique_ptr<ObjectDatabase> ObjectDatabase::openReadOnly(const QList<const CollectionSchema *> &schemas,
                                                             const QString &folder, const QString &name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    if (!QFileInfo(path).isFile()) throw DatabaseError(QStringLiteral("The database file %1 does not exist").arg(path));
    if (!sqlite3_compileoption_used("USE_URI"))
        throw DatabaseError(QStringLiteral("This SQLite library takes no URI file names, so %1 cannot be opened "
                                           "read-only")
                                .arg(path));
    std::unique_ptr<ObjectDatabase> db(new ObjectDatabase(name, path));
    db->m_readOnly = true;
    // SQLite reads a WAL database through its -shm file, which it makes when missing; in a
    // folder that cannot hold it, the database is read as it is, without journals.
    const QString shm = path + QStringLiteral("-shm");
    const bool withoutJournals = !QFileInfo::exists(shm) && !mayWriteFile(shm);
    db->m_sql = std::make_unique<SqlConnection>(readOnlyUri(path, withoutJournals));
    SqlConnection &sql = *db->m_sql;
    if (sqlite3_db_readonly(sql.handle(), "main") != 1)
        throw DatabaseError(QStringLiteral("The database %1 did not open read-only").arg(path));
    sqlite3_busy_timeout(sql.handle(), 10000);
    registerFunctions(sql);

    db->read([&] {
        if (!hasLayoutTable(sql))
            throw DatabaseError(QStringLiteral("The database %1 has no recorded slot layout").arg(path));
        for (const CollectionSchema *schema : schemas) {
            auto store = std::make_shared<CollectionStore>(sql, *schema, recordedLayout(sql, *schema, false));
            store->findSearchIndex();
            db->m_stores.insert(schema->name, store);
        }
    });
    db->enterInThreadTable();
    return db;
}

void ObjectDatabase::refuseWrite() const {
    throw DatabaseError(QStringLiteral("The database %1 is open read-only and cannot be written").arg(m_name));
}

void ObjectDatabase::begin(bool write) {
    m_sql->exec(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN DEFERRED"));
    m_transaction = write ? Transaction::Write : Transaction::Read;
}

void ObjectDatabase::commit() {
    m_sql->exec(QStringLiteral("COMMIT"));
    m_transaction = Transaction::None;
}

void ObjectDatabase::rollback() {
    m_transaction = Transaction::None;
    if (!sqlite3_get_autocommit(m_sql->handle())) {
        char *error = nullptr;
        sqlite3_exec(m_sql->handle(), "ROLLBACK", nullptr, nullptr, &error);
        sqlite3_free(error);
    }
}

QList<const CollectionSchema *> allSchemas() {
    return {&ClipboardItemSchema(), &AppConfigSchema(), &SyncStatusSchema(), &ClipCollectionSchema()};
}

QCoro::Task<std::shared_ptr<ObjectDatabase>> openClipboardDatabase(QList<const CollectionSchema *> schemas,
                                                                   QString folder) {
    co_return std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(schemas, folder));
}

ObjectDatabase *openDatabaseNow(const QList<const CollectionSchema *> &schemas, const QString &folder) {
    // Kept for the life of the thread and closed when it ends.
    if (ObjectDatabase *open = ObjectDatabase::findOpen()) return open;
    std::unique_ptr<ObjectDatabase> db = ObjectDatabase::open(schemas, folder);
    ObjectDatabase *opened = db.get();
    threadDatabases().owned.push_back(std::move(db));
    return opened;
}

DatabaseFile DatabaseFile::of(const ObjectDatabase &database) {
    QList<const CollectionSchema *> schemas;
    for (const CollectionSchema *schema : allSchemas())
        if (database.hasCollection(schema->name)) schemas << schema;
    return {QFileInfo(database.path()).absolutePath(), database.name(), schemas};
}

ObjectDatabase &readConnectionOnThisThread(const DatabaseFile &file) {
    const QString path = QDir(file.folder).filePath(file.name + QStringLiteral(".sqlite"));
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        throw DatabaseError(QStringLiteral("The database file %1 does not exist").arg(path));
    ThreadDatabases &thread = threadDatabases();
    if (const auto kept = thread.reads.value(file.name)) {
        if (kept->database->path() == path && kept->device == info.st_dev && kept->inode == info.st_ino)
            return *kept->database;
        thread.reads.remove(file.name);
    }
    if (ObjectDatabase::findOpen(file.name))
        throw DatabaseError(QStringLiteral("This thread has the database %1 open already").arg(file.name));
    auto kept = std::make_shared<ThreadDatabases::ReadConnection>();
    DatabaseOptions options;
    options.readOnly = true;
    kept->database = ObjectDatabase::open(file.schemas, file.folder, file.name, options);
    kept->device = info.st_dev;
    kept->inode = info.st_ino;
    thread.reads.insert(file.name, kept);
    return *kept->database;
}

} // namespace quillet

namespace quillet {

QCoro::Task<std::shared_ptr<ObjectDatabase>> openLocalDatabase() {
    // A file the user made read-only opens read-only: the history is shown, nothing is recorded.
    // The start-up looked at the file for damage just before, as closely as it had reason to.
    co_return std::shared_ptr<ObjectDatabase>(openCheckedDatabase(
        allSchemas(), Paths::dataFolder(), kDatabaseInstanceName, mayWriteFile, DamageCheck::quick));
}

} // namespace quillet
