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
        struct Index {
            QString table, name;
            QString condition; // of a partial index: the rows it holds
        };
        QList<Index> indexes;
        {
            SqlStatement st = db.sql().prepareUncached(
                QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('table', 'index')"));
            while (st.step()) {
                if (st.text(0) == QLatin1String("table")) {
                    tables << st.text(1);
                    continue;
                }
                const QString sql = st.text(3);
                const qsizetype where = sql.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive);
                indexes.append({st.text(2), st.text(1), where < 0 ? QString() : sql.mid(where + 7)});
            }
        }
        for (const QString &table : std::as_const(tables)) {
            SqlStatement st = db.sql().prepareUncached(
                QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(quoteIdentifier(table)));
            st.step();
        }
        for (const Index &index : std::as_const(indexes)) {
            QString firstColumn;
            {
                SqlStatement info =
                    db.sql().prepareUncached(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(index.name)));
                if (info.step()) firstColumn = info.text(2);
            }
            if (firstColumn.isEmpty()) continue; // an index on an expression: none of ours
            const QString column = quoteIdentifier(firstColumn);
            // A partial index holds the rows of its own condition (the program's own text).
            const QString rows = index.condition.isEmpty() ? QStringLiteral("%1 IS NULL OR %1 IS NOT NULL").arg(column)
                                                           : index.condition;
            SqlStatement st =
                db.sql().prepareUncached(QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2 WHERE %3")
                                             .arg(quoteIdentifier(index.table), quoteIdentifier(index.name), rows));
            st.step();
        }
    });
}

// Whether the file is shorter than its header says it is: a file that lost its end. The
// header's page count is trusted only where SQLite trusts it (the change counter at 24 equals
// the valid-for number at 92); a -wal file may hold pages beyond it, never fewer.
bool shorterThanItsHeader(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return false;
    auto bigEndian = [&](int at, int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | quint8(header[at + i]);
        return value;
    };
    const quint64 pageSize = bigEndian(16, 2) == 1 ? 65536 : bigEndian(16, 2);
    const quint64 pages = bigEndian(28, 4);
    if (pages == 0 || bigEndian(24, 4) != bigEndian(92, 4)) return false;
    return quint64(file.size()) < pages * pageSize;
}

QString openMarkerPath(const QString &folder, const QString &name) {
    return QDir(folder).filePath(name + QStringLiteral(".open"));
}

void writeOpenMarker(const QString &folder, const QString &name, const QByteArray &what) {
    QFile marker(openMarkerPath(folder, name));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) || marker.write(what) != what.size())
        qCInfo(storeLog).noquote()
            << QStringLiteral("No marker of an open history in %1: %2").arg(folder, marker.errorString());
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
                                                    const std::function<bool(const QString &)> &writable,
                                                    DamageCheck check) {
    DatabaseOptions options;
    const QString path = databasePath(folder, name);
    if (shorterThanItsHeader(path))
        throw DatabaseDamagedError(QStringLiteral("The database file %1 is shorter than its header says").arg(path));
    restoreJournalModes(path, writable);
    // A journal that stays read-only refuses the first write, so the journals (or, where
    // there are none, the folder) must be writable too.
    const bool allWritable =
        writable(path) && writable(path + QStringLiteral("-wal")) && writable(path + QStringLiteral("-shm"));
    options.readOnly = QFileInfo::exists(path) && !allWritable;
    std::unique_ptr<ObjectDatabase> db = ObjectDatabase::open(schemas, folder, name, options);
    if (check == DamageCheck::thorough) readEveryTable(*db);
    return db;
}

DatabaseFileState inspectDatabaseFile(const QList<const CollectionSchema *> &schemas, const QString &folder,
                                      const QString &name, const std::function<bool(const QString &)> &writable,
                                      DamageCheck check) {
    try {
        const std::unique_ptr<ObjectDatabase> db = openCheckedDatabase(schemas, folder, name, writable, check);
        return db->isReadOnly() ? DatabaseFileState::readOnly : DatabaseFileState::writable;
    } catch (const DatabaseDamagedError &) {
        return DatabaseFileState::damaged;
    }
}

bool findDamageThoroughly(const QList<const CollectionSchema *> &schemas, const QString &folder, const QString &name) {
    if (!QFileInfo::exists(databasePath(folder, name))) return false;
    try {
        DatabaseOptions options;
        options.readOnly = true;
        const std::unique_ptr<ObjectDatabase> db = ObjectDatabase::open(schemas, folder, name, options);
        readEveryTable(*db);
        return false;
    } catch (const DatabaseDamagedError &) {
        return true;
    }
}

bool databaseNeedsThoroughCheck(const QString &folder, const QString &name) {
    return QFileInfo::exists(openMarkerPath(folder, name));
}

void markDatabaseOpen(const QString &folder, const QString &name) { writeOpenMarker(folder, name, "open\n"); }

void markDatabaseDamaged(const QString &folder, const QString &name) { writeOpenMarker(folder, name, "damaged\n"); }

void markDatabaseClosed(const QString &folder, const QString &name) {
    QFile marker(openMarkerPath(folder, name));
    if (!marker.open(QIODevice::ReadOnly)) return;
    const bool damaged = marker.readAll().startsWith("damaged");
    marker.close();
    if (!damaged) marker.remove();
}

QString damagedDatabaseName(const QString &name, const QDateTime &when) {
    return name + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
}

QString keepDamagedDatabaseAside(const QString &folder, const QString &name, const QDateTime &when,
                                 const std::function<bool(const QString &, const QString &)> &rename) {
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
    QList<std::pair<QString, QString>> moves;
    for (const QString &suffix : journals)
        if (QFileInfo::exists(path + suffix)) moves.append({path + suffix, dir.filePath(aside + suffix)});
    moves.append({path, dir.filePath(aside)});
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (rename(moves[i].first, moves[i].second)) continue;
        // The files stay together: those already moved go back.
        bool restored = true;
        for (qsizetype j = i - 1; j >= 0; --j) restored = rename(moves[j].second, moves[j].first) && restored;
        const QString reason =
            QStringLiteral("Cannot rename %1 to %2")
                .arg(QDir::toNativeSeparators(moves[i].first), QDir::toNativeSeparators(moves[i].second));
        throw DatabaseError(restored ? reason + QStringLiteral("; every file is where it was.")
                                     : reason + QStringLiteral("; some files could not be put back either."));
    }
    return dir.filePath(aside);
}

} // namespace quillet
