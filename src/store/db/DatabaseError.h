#pragma once

#include "model/Errors.h"

namespace quillet {

// An error of the local object database: a refused open, a failed statement, a full
// database, an object too large to store.
QUILLET_ERROR_TYPE(DatabaseError, Error)
// SQLite found the file damaged or not a database at all (SQLITE_CORRUPT, SQLITE_NOTADB).
QUILLET_ERROR_TYPE(DatabaseDamagedError, DatabaseError)

} // namespace quillet
