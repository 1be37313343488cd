#pragma once

#include "model/Errors.h"

namespace quillet::storetool {

// A command line the tool cannot carry out: an unknown command or option, a bad setting
// name or value. Nothing has been read or written when it is thrown.
QUILLET_ERROR_TYPE(UsageError, Error)

// The process exit codes.
enum class ExitCode : int {
    Ok = 0,
    RowsUnreadable = 1,
    UsageFailed = 2,
    DatabaseUnavailable = 3,
};

inline int exitWith(ExitCode code) { return int(code); }

} // namespace quillet::storetool
