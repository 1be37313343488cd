#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quillet {

bool Paths::makePrivateFolder(const QString &path) {
    QDir dir(path);
    if (dir.exists()) return true;
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
