#pragma once

#include "ObjectDatabase.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace quillet {

// Whether the calling user may write `path`, judged with the effective ids (faccessat with
// AT_EACCESS). A missing file counts as writable when its folder is.
bool mayWriteFile(const QString &path);

// What the start-up found at the main database's place.
enum class DatabaseFileState { writable, readOnly, damaged };

// Opens the database `<folder>/<name>.sqlite` for the start-up: read-only when `writable`
// answers false for the file or for its -wal or -shm file, otherwise as usual; then reads every table once, so a file that
// lost its end is found now and not at some later query. Throws DatabaseDamagedError when
// SQLite finds the file damaged or not a database, DatabaseError for any other refusal.
std::unique_ptr<ObjectDatabase>
openCheckedDatabase(const QList<const CollectionSchema *> &schemas, const QString &folder,
                    const QString &name = kDatabaseInstanceName,
                    const std::function<bool(const QString &)> &writable = mayWriteFile);

// Opens (as `openCheckedDatabase` does) and closes again, answering what it found. Errors other
// than damage are passed on.
DatabaseFileState inspectDatabaseFile(const QList<const CollectionSchema *> &schemas, const QString &folder,
                                      const QString &name = kDatabaseInstanceName,
                                      const std::function<bool(const QString &)> &writable = mayWriteFile);

// The name a damaged database is kept under: "<name>.damaged-2026-12-16T20-01-05" (local time,
// no characters a file system refuses).
QString damagedDatabaseName(const QString &name, const QDateTime &when);

// Renames the damaged database of `folder` (and its -wal and -shm files, when there) to the
// damaged name, with "-2", "-3" … added when that name is taken; nothing is ever deleted.
// Answers the new path of the database file. Throws DatabaseError when a rename fails.
QString keepDamagedDatabaseAside(const QString &folder, const QString &name = kDatabaseInstanceName,
                                 const QDateTime &when = QDateTime::currentDateTime());

} // namespace quillet
