#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

namespace quillet {

// Serves the requests of the cache worker (CacheCommands) on the worker thread, which owns
// the cache files. Knows the files that "init" has opened for as long as it lives.
//
//   "init"  {path}        the file's object; an empty object when the file was missing (it is
//                         then created empty, with its folders), unreadable, not valid JSON, or
//                         JSON that is not an object
//   "flush" {path, data}  null once "data" has replaced the file's contents
//   "clear" {path}        null once the file is gone
//   other                 null, doing nothing
//
// Throws ArgumentError for a malformed request or a path no "init" has opened, and
// CacheFileError when a file cannot be created, written or removed.
class CacheCommandServer {
public:
    QJsonValue serve(const QJsonObject &request);

    bool knows(const QString &path) const { return m_openedPaths.contains(path); }

private:
    QJsonValue init(const QString &path);
    QJsonValue flush(const QString &path, const QJsonValue &data);
    QJsonValue clear(const QString &path);
    void requireOpened(const QString &path, const QString &command) const;

    QSet<QString> m_openedPaths;
};

} // namespace quillet
