/*
 * Carries out cache requests on files: serve() checks the command, then the path, and passes both
 * on to the matching handler. An "init" has to come first for each path, because it records the
 * path in the set that "flush" and "clear" consult. The file work itself is left to
 * CacheFileAccess, whose errors pass through to the caller.
 */
#include "store/cache/CacheCommandServer.h"

#include "model/Errors.h"
#include "store/cache/CacheFileAccess.h"
#include "store/cache/CacheMessage.h"

#include <QFileInfo>

namespace quillet {

QJsonValue CacheCommandServer::serve(const QJsonObject &request) {
    const QString command = request.value(CacheCommands::commandKey).toString();
    // Tested before the path, so an unknown command without a path gives null and not an error.
    if (command != CacheCommands::init && command != CacheCommands::flush && command != CacheCommands::clear)
        return QJsonValue::Null;

    const QJsonValue path = request.value(CacheCommands::pathKey);
    if (!path.isString() || path.toString().isEmpty())
        throw ArgumentError(QStringLiteral("The cache command \"%1\" needs a path").arg(command));

    if (command == CacheCommands::init) return init(path.toString());
    if (command == CacheCommands::flush) return flush(path.toString(), request.value(CacheCommands::dataKey));
    return clear(path.toString());
}

QJsonValue CacheCommandServer::init(const QString &path) {
    // Recorded before the file is touched, so the path counts as opened even when creating the
    // file throws.
    m_openedPaths.insert(path);
    if (!QFileInfo::exists(path)) {
        CacheFileAccess::createEmpty(path);
        return QJsonObject();
    }
    return CacheFileAccess::read(path);
}

QJsonValue CacheCommandServer::flush(const QString &path, const QJsonValue &data) {
    requireOpened(path, CacheCommands::flush);
    if (!data.isObject())
        throw ArgumentError(QStringLiteral("The cache command \"flush\" needs an object as its data"));
    CacheFileAccess::write(path, data.toObject());
    return QJsonValue::Null;
}

QJsonValue CacheCommandServer::clear(const QString &path) {
    requireOpened(path, CacheCommands::clear);
    // The path stays in the set, so a later "flush" is still accepted and creates the file again.
    CacheFileAccess::remove(path);
    return QJsonValue::Null;
}

void CacheCommandServer::requireOpened(const QString &path, const QString &command) const {
    if (!m_openedPaths.contains(path))
        throw ArgumentError(
            QStringLiteral("The cache command \"%1\" names %2, which no \"init\" has opened").arg(command, path));
}

} // namespace quillet
