/*
 * Resolves the session's data and config folders from the environment, with a fixed place under
 * the home folder as the fallback for each.
 */
#include "XdgFolders.h"

#include <QDir>

namespace quillet {

namespace {

QString baseFolder(const char *variable, const QString &homeRelativeDefault) {
    const QString value = qEnvironmentVariable(variable);
    // Cleaning drops a trailing slash, so /home/a/.config/ gives /home/a/.config.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir(QDir::homePath()).filePath(homeRelativeDefault);
}

} // namespace

XdgFolders XdgFolders::current() {
    return XdgFolders{
        .dataHome = baseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")),
        .configHome = baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")),
    };
}

} // namespace quillet
