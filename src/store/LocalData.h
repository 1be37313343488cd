#pragma once

#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quillet {

class ObjectDatabase;

// Removes the folder "offline" of the data folder with the captured files and media in it,
// off the main thread; a missing folder is no error. Throws Error when something in it could
// not be removed.
QCoro::Task<void> deleteOfflineFolder();

// Empties every collection of the database (items, collections, the settings record and the
// sync status) in one write transaction. With `keptLocale`, the settings record is replaced by
// the defaults with that language instead: the language the sign-in page shows after a logout
// is the one the next sign-in loads. Throws DatabaseError; then nothing was removed.
void clearLocalDatabase(ObjectDatabase &database, const Opt<QString> &keptLocale = std::nullopt);

} // namespace quillet
