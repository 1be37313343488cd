#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quillet {

// Why the cache worker could not serve a request.
struct CacheFailure {
    QString typeName; // the Error's typeName(), or "Error" for another exception
    QString message;
};

// One message between the main thread and the cache worker: a request (main -> worker) or
// the reply to it (worker -> main), matched by id. Messages are plain values; the JSON they
// carry is implicitly shared, which is safe to copy across threads.
struct CacheMessage {
    // Request ids grow by one per request and start at 1; 0 marks a request that wants no reply.
    quint64 id = 0;
    // A request: the command object (see CacheCommands). A reply: the answered value.
    QJsonValue data;
    // Replies only: set when the request failed.
    std::optional<CacheFailure> failure;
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

Q_DECLARE_METATYPE(quillet::CacheMessage)
