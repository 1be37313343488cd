#pragma once

#include <QCoro/QCoroTask>

namespace quillet {

class ObjectDatabase;

// Removes the folder "offline" of the data folder with the captured files and media in it,
// off the main thread; a missing folder is no error. Throws Error when something in it could
// not be removed.
QCoro::Task<void> deleteOfflineFolder();

// Empties every collection of the database (items, collections, the settings record and the
// sync status) in one write transaction. Throws DatabaseError; then nothing was removed.
void clearLocalDatabase(ObjectDatabase &database);

} // namespace quillet
