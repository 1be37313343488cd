#pragma once

#include <QJsonObject>
#include <QString>

namespace quillet::CacheFileAccess {

// The file's object. A missing, unreadable or empty file, one that is not valid JSON, and
// valid JSON that is not an object all read as an empty object; all but a missing or empty
// file log a warning.
QJsonObject read(const QString &path);

// Creates an empty file (mode 0600) and its missing folders (0700). Throws CacheFileError.
void createEmpty(const QString &path);

// Replaces the file's contents with the JSON text of `object`, atomically: the text goes to a
// temporary file next to it that is then renamed over it, so an interrupted write leaves the
// previous file whole. Creates missing folders. Throws CacheFileError.
void write(const QString &path, const QJsonObject &object);

// Deletes the file when it exists. Throws CacheFileError.
void remove(const QString &path);

} // namespace quillet::CacheFileAccess
