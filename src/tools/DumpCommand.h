#pragma once

#include "StoreToolCommandLine.h"

#include <QStringList>

namespace quillet::storetool {

// "items", "collections", "settings", "sync-status", "all".
QStringList dumpSelectors();

// `dump [selector]`: opens the database read-only and prints one JSON line per stored
// object, every stored property by name in property-id order. A row that cannot be read
// prints a line with "error" and the dump goes on. Returns the exit code.
int runDump(const ToolRequest &request);

} // namespace quillet::storetool
