#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>

namespace quillet {

bool Paths::makePrivateFolder(const QString &path) {
    // Only folders made here get the mode; one that exists already keeps the one its owner gave it.
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    QString existing = absolute;
    while (!QFileInfo(existing).isDir()) {
        if (QFileInfo(existing).exists()) return false; // a file is in the way
        missing.prepend(existing);
        const QString parent = QFileInfo(existing).path();
        if (parent == existing) return false;
        existing = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        // Made with the mode at once, so no other user can enter it in between.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
    return true;
}

QString Paths::dataFolder() {
    QString folder = qEnvironmentVariable("QUILLET_DATA_DIR");
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivateFolder(folder);
    return folder;
}

QString Paths::subFolder(const QString &relative) {
    const QString folder = QDir(dataFolder()).filePath(relative);
    makePrivateFolder(folder);
    return folder;
}

} // namespace quillet
