#pragma once

#include <QString>

namespace quillet {

class Failure;

// The text a failure snackbar shows: the failure's own message, except for the failures of the
// program's own making that a user can act on, which say in the shown language what happened
// and what to do (no server set up: "Use Locally"; no drive: where to connect it; no answer in
// time).
QString failureText(const Failure &failure);

// The failure of a push as it is shown: one the backend refused says that the server could not
// take the item and that it stays on this device; any other is the failure itself.
Failure shownPushFailure(const Failure &failure);

} // namespace quillet
