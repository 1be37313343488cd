#pragma once

#include <QString>

namespace quillet {

// Where the program keeps its data: `QUILLET_DATA_DIR` when set, otherwise the platform's
// application-data folder. Folders are created readable by the user only.
class Paths {
public:
    static QString dataFolder();
    // A sub-folder of the data folder ("offline/files", "cache"), created when missing.
    static QString subFolder(const QString &relative);
    // Creates `path` and its missing parents, each with mode 0700; folders that exist keep
    // their modes. False when that fails.
    static bool makePrivateFolder(const QString &path);
};

} // namespace quillet
