#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

namespace quillet {

// The messages between the main thread and the cache worker, a RequestWorker. A request is
// the command object itself (see CacheCommands); its reply is the answered QJsonValue, or a
// WorkerFailure when the worker could not serve it. The JSON they carry is implicitly shared,
// which is safe to copy across threads.

// Main -> worker: a request that wants no reply; the worker logs its failure.
struct CacheNotice {
    QJsonObject request;
};

// The commands the cache worker serves, and their requests.
namespace CacheCommands {

inline const QString commandKey = QStringLiteral("command");
inline const QString pathKey = QStringLiteral("path");
inline const QString dataKey = QStringLiteral("data");

// Opens the file at "path": answers its decoded object, creating it empty when missing.
inline const QString init = QStringLiteral("init");
// Replaces the contents of a file opened by "init" with the JSON text of "data".
inline const QString flush = QStringLiteral("flush");
// Deletes a file opened by "init".
inline const QString clear = QStringLiteral("clear");

inline QJsonObject initRequest(const QString &path) { return {{commandKey, init}, {pathKey, path}}; }
inline QJsonObject flushRequest(const QString &path, const QJsonObject &data) {
    return {{commandKey, flush}, {pathKey, path}, {dataKey, data}};
}
inline QJsonObject clearRequest(const QString &path) { return {{commandKey, clear}, {pathKey, path}}; }

} // namespace CacheCommands

} // namespace quillet

Q_DECLARE_METATYPE(quillet::CacheNotice)
