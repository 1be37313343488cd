#include "DatabaseFile.h"

#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace quillet {

namespace {

QString databasePath(const QString &folder, const QString &name) {
    return QDir(folder).filePath(name + QStringLiteral(".sqlite"));
}

// Reads the b-tree of each table and of each index whole (not the overflow pages of large
// objects): a truncated file or a damaged page shows up as SQLITE_CORRUPT here. A plain
// count(*) would read only the smallest index of a table, so the table is read NOT INDEXED and
// each index through a condition on its first column that every row meets.
void readEveryTable(ObjectDatabase &db) {
    db.read([&] {
        QStringList tables;
        QList<std::pair<QString, QString>> indexes; // (table, index)
        {
            SqlStatement st = db.sql().prepareUncached(
                QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index')"));
            while (st.step()) {
                if (st.text(0) == QLatin1String("table"))
                    tables << st.text(1);
                else
                    indexes.append({st.text(2), st.text(1)});
            }
        }
        for (const QString &table : std::as_const(tables)) {
            SqlStatement st = db.sql().prepareUncached(
                QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(quoteIdentifier(table)));
            st.step();
        }
        for (const auto &[table, index] : std::as_const(indexes)) {
            QString firstColumn;
            {
                SqlStatement info =
                    db.sql().prepareUncached(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(index)));
                if (info.step()) firstColumn = info.text(2);
            }
            if (firstColumn.isEmpty()) continue; // an index on an expression: none of ours
            const QString column = quoteIdentifier(firstColumn);
            SqlStatement st = db.sql().prepareUncached(
                QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2 WHERE %3 IS NULL OR %3 IS NOT NULL")
                    .arg(quoteIdentifier(table), quoteIdentifier(index), column));
            st.step();
        }
    });
}

// SQLite gives its -wal and -shm files the database's mode, so a session over a read-only
// database leaves them read-only. Once the database is writable again, the journals of this
// user (which SQLite made for the app) get its mode back; another user's stay as they are.
void restoreJournalModes(const QString &path, const std::function<bool(const QString &)> &writable) {
    if (!QFileInfo::exists(path) || !writable(path)) return;
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString journal = path + suffix;
        const QFileInfo info(journal);
        if (!info.exists() || writable(journal) || info.ownerId() != ::geteuid()) continue;
        if (QFile::setPermissions(journal, QFile::permissions(path)))
            qCInfo(storeLog).noquote() << QStringLiteral("Gave %1 the database's permissions again").arg(journal);
        else
            qCWarning(storeLog).noquote() << QStringLiteral("Could not make %1 writable again").arg(journal);
    }
}

} // namespace

bool mayWriteFile(const QString &path) {
    const QFileInfo info(path);
    const QString target = info.exists() ? info.absoluteFilePath() : info.absolutePath();
    return ::faccessat(AT_FDCWD, QFile::encodeName(target).constData(), W_OK, AT_EACCESS) == 0;
}

std::unique_ptr<ObjectDatabase> openCheckedDatabase(const QList<const CollectionSchema *> &schemas,
                                                    const QString &folder, const QString &name,
                                                    const std::function<bool(const QString &)> &writable) {
    DatabaseOptions options;
    const QString path = databasePath(folder, name);
    restoreJournalModes(path, writable);
    // A journal that stays read-only refuses the first write, so the journals (or, where
    // there are none, the folder) must be writable too.
    const bool allWritable =
        writable(path) && writable(path + QStringLiteral("-wal")) && writable(path + QStringLiteral("-shm"));
    options.readOnly = QFileInfo::exists(path) && !allWritable;
    std::unique_ptr<ObjectDatabase> db = ObjectDatabase::open(schemas, folder, name, options);
    readEveryTable(*db);
    return db;
}

DatabaseFileState inspectDatabaseFile(const QList<const CollectionSchema *> &schemas, const QString &folder,
                                      const QString &name, const std::function<bool(const QString &)> &writable) {
    try {
        const std::unique_ptr<ObjectDatabase> db = openCheckedDatabase(schemas, folder, name, writable);
        return db->isReadOnly() ? DatabaseFileState::readOnly : DatabaseFileState::writable;
    } catch (const DatabaseDamagedError &) {
        return DatabaseFileState::damaged;
    }
}

QString damagedDatabaseName(const QString &name, const QDateTime &when) {
    return name + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
}

QString keepDamagedDatabaseAside(const QString &folder, const QString &name, const QDateTime &when) {
    const QDir dir(folder);
    const QString base = damagedDatabaseName(name, when);
    const QStringList journals = {QStringLiteral("-wal"), QStringLiteral("-shm")};
    auto taken = [&](const QString &candidate) {
        if (dir.exists(candidate)) return true;
        for (const QString &suffix : journals)
            if (dir.exists(candidate + suffix)) return true;
        return false;
    };
    QString aside = base;
    for (int n = 2; taken(aside); ++n) aside = base + QStringLiteral("-%1").arg(n);

    const QString path = databasePath(folder, name);
    // The journals first: a database renamed without its -wal would lose the last commits.
    for (const QString &suffix : journals) {
        if (!QFileInfo::exists(path + suffix)) continue;
        if (!QFile::rename(path + suffix, dir.filePath(aside + suffix)))
            throw DatabaseError(
                QStringLiteral("Cannot rename %1 to %2").arg(path + suffix, dir.filePath(aside + suffix)));
    }
    if (!QFile::rename(path, dir.filePath(aside)))
        throw DatabaseError(QStringLiteral("Cannot rename %1 to %2").arg(path, dir.filePath(aside)));
    return dir.filePath(aside);
}

} // namespace quillet
