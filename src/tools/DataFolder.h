#pragma once

#include <QString>

namespace quillet::storetool {

// The folder of the database: the one given with --data-dir, or the app's data folder
// (QUILLET_DATA_DIR, else the platform's application-data folder). Reading creates
// nothing; writing creates the folder owner-only when it is missing.
QString dataFolderForReading(const QString &given);
QString dataFolderForWriting(const QString &given);

} // namespace quillet::storetool
