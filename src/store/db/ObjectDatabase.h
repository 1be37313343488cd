#pragma once

#include "CollectionSchema.h"
#include "CollectionStore.h"
#include "DatabaseError.h"
#include "Sqlite.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <type_traits>

namespace quillet {

template <class E> class Collection;
struct ClipboardItem;
struct ClipCollection;
struct AppConfig;
struct SyncStatus;

inline const QString kDatabaseInstanceName = QStringLiteral("Quillet-Clipboard-DB");

// The local object database: one SQLite file in the data folder, one table per collection,
// opened at most once per thread under its instance name. The main thread and the sync
// worker each hold a connection of their own.
struct DatabaseOptions {
    qint64 maxSizeMiB = 1024;
    bool relaxedDurability = true; // a commit need not wait for the disk
    // Opens an existing file for reading only (SQLITE_OPEN_READONLY): nothing is created or
    // recorded, the slot layouts are the ones recorded in the file, and every write fails.
    bool readOnly = false;
};

class ObjectDatabase {
public:
    using Options = DatabaseOptions;

    // Checks the open, opens the file `<folder>/<name>.sqlite` and enters the database in
    // the calling thread's table of open instances. Throws DatabaseError, also when a
    // read-only open finds no file or no recorded layout.
    static std::unique_ptr<ObjectDatabase> open(const QList<const CollectionSchema *> &schemas, const QString &folder,
                                                const QString &name = kDatabaseInstanceName,
                                                DatabaseOptions options = DatabaseOptions());
    // The database open under `name` in the calling thread, or null.
    static ObjectDatabase *findOpen(const QString &name = kDatabaseInstanceName);

    ~ObjectDatabase();
    ObjectDatabase(const ObjectDatabase &) = delete;
    ObjectDatabase &operator=(const ObjectDatabase &) = delete;

    const QString &name() const { return m_name; }
    const QString &path() const { return m_path; }

    template <class E> Collection<E> &collection();
    Collection<ClipboardItem> &clipboardItems() { return collection<ClipboardItem>(); }
    Collection<ClipCollection> &clipCollections() { return collection<ClipCollection>(); }
    Collection<AppConfig> &appConfigs() { return collection<AppConfig>(); }
    Collection<SyncStatus> &syncStatuses() { return collection<SyncStatus>(); }

    // Runs `work` against one consistent state of the database. Inside a transaction
    // already open on this connection it simply runs.
    template <class F> auto read(F &&work) { return transact(false, std::forward<F>(work)); }
    // Runs `work`, whose changes become visible together, or not at all when it throws
    // (the error is passed on). A write cannot start inside a read transaction, nor on a
    // database opened read-only.
    template <class F> auto write(F &&work) { return transact(true, std::forward<F>(work)); }

    bool hasCollection(const QString &name) const { return m_stores.contains(name); }
    bool inTransaction() const { return m_transaction != Transaction::None; }
    bool isReadOnly() const { return m_readOnly; }
    SqlConnection &sql() { return *m_sql; }

private:
    enum class Transaction { None, Read, Write };

    ObjectDatabase(QString name, QString path);
    static std::unique_ptr<ObjectDatabase> openReadOnly(const QList<const CollectionSchema *> &schemas,
                                                        const QString &folder, const QString &name);
    [[noreturn]] void refuseWrite() const;
    void enterInThreadTable();
    void begin(bool write);
    void commit();
    void rollback();
    template <class F> auto transact(bool write, F &&work);

    QString m_name;
    QString m_path;
    std::unique_ptr<SqlConnection> m_sql;
    QHash<QString, std::shared_ptr<CollectionStore>> m_stores;
    QHash<QString, std::shared_ptr<void>> m_collections;
    Transaction m_transaction = Transaction::None;
    bool m_readOnly = false;
    bool m_registered = false;
};

// The asynchronous open of the main database.
QCoro::Task<std::shared_ptr<ObjectDatabase>> openClipboardDatabase(QList<const CollectionSchema *> schemas,
                                                                   QString folder);
// The synchronous open, for worker threads: the open instance of this thread, or a new one.
ObjectDatabase *openDatabaseNow(const QList<const CollectionSchema *> &schemas, const QString &folder);
// Every schema of the program, in order: items, settings, sync status, collections.
QList<const CollectionSchema *> allSchemas();

// Where another thread finds the file of an open database: copied on the database's own
// thread, used on any.
struct DatabaseFile {
    QString folder;
    QString name;
    QList<const CollectionSchema *> schemas;
    static DatabaseFile of(const ObjectDatabase &database);
};
// The calling thread's read-only connection to `file`, for reads off the main thread. It is
// opened at the first call and kept for the life of the thread; a connection to another
// file, or to a file since replaced at the same path, is closed and a new one opened.
// Throws DatabaseError when the file cannot be opened.
ObjectDatabase &readConnectionOnThisThread(const DatabaseFile &file);

template <class F> auto ObjectDatabase::transact(bool write, F &&work) {
    using R = std::invoke_result_t<F>;
    if (write && m_readOnly) refuseWrite();
    if (m_transaction != Transaction::None) {
        if (write && m_transaction == Transaction::Read)
            throw DatabaseError(QStringLiteral("A write cannot start inside a read transaction"));
        return work();
    }
    begin(write);
    try {
        if constexpr (std::is_void_v<R>) {
            work();
            commit();
        } else {
            R result = work();
            commit();
            return result;
        }
    } catch (...) {
        rollback();
        throw;
    }
}

} // namespace quillet

#include "Collection.h"

namespace quillet {

template <class E> Collection<E> &ObjectDatabase::collection() {
    const QString &name = StoredCollection<E>::schema().name;
    auto it = m_collections.find(name);
    if (it == m_collections.end()) {
        auto store = m_stores.value(name);
        if (!store) throw DatabaseError(QStringLiteral("Collection %1 was not opened").arg(name));
        it = m_collections.insert(name, std::make_shared<Collection<E>>(*this, *store));
    }
    return *static_cast<Collection<E> *>(it.value().get());
}

} // namespace quillet

namespace quillet {
// Opens the main database in the data folder.
QCoro::Task<std::shared_ptr<ObjectDatabase>> openLocalDatabase();
} // namespace quillet
