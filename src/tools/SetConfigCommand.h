#pragma once

#include "StoreToolCommandLine.h"

namespace quillet::storetool {

// `set-config key=value ...`: reads every assignment first, then opens the database
// read-write (creating it with every collection when missing), loads settings row 1 or the
// defaults, applies the changes and writes row 1 in one write transaction. Returns the exit
// code; a usage error leaves the database untouched.
int runSetConfig(const ToolRequest &request);

} // namespace quillet::storetool
