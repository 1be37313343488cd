#pragma once

#include "model/Errors.h"

namespace quillet {

// An error of the local object database: a refused open, a failed statement, a full
// database, an object too large to store.
QUILLET_ERROR_TYPE(DatabaseError, Error)

} // namespace quillet
