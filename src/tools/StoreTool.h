#pragma once

#include <QStringList>

namespace quillet::storetool {

// Runs quillet-store with the process's arguments (the program name first) and returns the
// exit code.
int run(const QStringList &arguments);

} // namespace quillet::storetool
