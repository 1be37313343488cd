/*
 * Picks the database folder for the tool's commands; a folder given by the caller wins over the
 * environment and the platform default.
 */
#include "DataFolder.h"

#include "store/Paths.h"

#include <QStandardPaths>

namespace quillet::storetool {

QString dataFolderForReading(const QString &given) {
    if (!given.isEmpty()) return given;
    // Paths::dataFolder() by the same rule, without creating the folder.
    const QString fromEnvironment = qEnvironmentVariable("QUILLET_DATA_DIR");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    // Qt builds this path from the organization and application names, so main() must set them
    // first.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString dataFolderForWriting(const QString &given) {
    if (given.isEmpty()) return Paths::dataFolder();
    Paths::makePrivateFolder(given);
    return given;
}

} // namespace quillet::storetool
