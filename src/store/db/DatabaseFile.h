#pragma once

#include "ObjectDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

namespace quillet {

// Whether the calling user may write `path`, judged with the effective ids (faccessat with
// AT_EACCESS). A missing file counts as writable when its folder is.
bool mayWriteFile(const QString &path);

// What the start-up found at the main database's place.
enum class DatabaseFileState { writable, readOnly, damaged };

// How closely a database is looked at when it opens. `quick` costs the same for any size of
// history: SQLite reads the first pages and the file must be as long as its header says, which
// finds a file that is no database or lost its end. `thorough` reads every table and index
// besides, which finds a damaged page anywhere, at the cost of reading the whole history.
enum class DamageCheck { quick, thorough };

// Opens the database `<folder>/<name>.sqlite` for the start-up: read-only when `writable`
// answers false for the file or for its -wal or -shm file, otherwise as usual; then looks for
// damage as `check` says. Throws DatabaseDamagedError when the file is damaged or not a
// database, DatabaseError for any other refusal.
std::unique_ptr<ObjectDatabase> openCheckedDatabase(const QList<const CollectionSchema *> &schemas,
                                                    const QString &folder, const QString &name = kDatabaseInstanceName,
                                                    const std::function<bool(const QString &)> &writable = mayWriteFile,
                                                    DamageCheck check = DamageCheck::thorough);

// Opens (as `openCheckedDatabase` does) and closes again, answering what it found. Errors other
// than damage are passed on.
DatabaseFileState inspectDatabaseFile(const QList<const CollectionSchema *> &schemas, const QString &folder,
                                      const QString &name = kDatabaseInstanceName,
                                      const std::function<bool(const QString &)> &writable = mayWriteFile,
                                      DamageCheck check = DamageCheck::thorough);

// Reads every table and index of the database file read-only on a connection of the calling
// thread and closes it again; answers whether it is damaged. Other errors are passed on.
bool findDamageThoroughly(const QList<const CollectionSchema *> &schemas, const QString &folder,
                          const QString &name = kDatabaseInstanceName);

// A marker beside the database that is there while a program has it open, so a start after a
// crash or a power cut can tell and look at the file thoroughly. A marker of damage found
// while the program ran stays after a clean end too. Setting and clearing it never throw: a
// folder that cannot be written keeps no marker.
bool databaseNeedsThoroughCheck(const QString &folder, const QString &name = kDatabaseInstanceName);
void markDatabaseOpen(const QString &folder, const QString &name = kDatabaseInstanceName);
void markDatabaseDamaged(const QString &folder, const QString &name = kDatabaseInstanceName);
// Removes the marker unless it tells of damage.
void markDatabaseClosed(const QString &folder, const QString &name = kDatabaseInstanceName);

// The name a damaged database is kept under: "<name>.damaged-2026-12-16T20-01-05" (local time,
// no characters a file system refuses).
QString damagedDatabaseName(const QString &name, const QDateTime &when);

// Renames the damaged database of `folder` (and its -wal and -shm files, when there) to the
// damaged name, with "-2", "-3" … added when that name is taken; nothing is ever deleted.
// Either every file moves or none does: when a rename fails, those already renamed get their
// names back. Answers the new path of the database file. Throws DatabaseError (saying which
// file could not be moved, and whether the files are back where they were) when a rename fails.
// `rename` moves one file (QFile::rename unless a test fails it).
QString keepDamagedDatabaseAside(
    const QString &folder, const QString &name = kDatabaseInstanceName,
    const QDateTime &when = QDateTime::currentDateTime(),
    const std::function<bool(const QString &, const QString &)> &rename = [](const QString &from, const QString &to) {
        return QFile::rename(from, to);
    });

} // namespace quillet
