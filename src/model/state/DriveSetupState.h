/*
 * Describes connecting a cloud drive as a union in which each step carries just its own data. The
 * code and scopes exist while verifying, the token once setup is done and the failure after an
 * error. A change of step replaces the variant, so whatever a later step needs must be taken out
 * first.
 */
#pragma once

#include "../DriveAccessToken.h"
#include "../Failure.h"
#include "StateUnion.h"

namespace quillet {

namespace DriveSetupStates {
#define QUILLET_FIELDS(X) X(bool, waiting, false)
// The waiting flag belongs to this variant alone and is lost when the state leaves it.
QUILLET_STATE_VARIANT(DriveSetupState, unknown, Unknown, QUILLET_FIELDS)
#undef QUILLET_FIELDS
QUILLET_STATE_VARIANT(DriveSetupState, fetching, Fetching, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(QString, code, {}) X(QStringList, scopes, {})
QUILLET_STATE_VARIANT(DriveSetupState, verifyingCode, VerifyingCode, QUILLET_FIELDS)
#undef QUILLET_FIELDS
QUILLET_STATE_VARIANT(DriveSetupState, refreshingToken, RefreshingToken, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(DriveAccessToken, token, {})
QUILLET_STATE_VARIANT(DriveSetupState, setupDone, SetupDone, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(Failure, failure, {})
QUILLET_STATE_VARIANT(DriveSetupState, setupError, SetupError, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace DriveSetupStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(DriveSetupStates, Unknown) \
    X(DriveSetupStates, Fetching) \
    X(DriveSetupStates, VerifyingCode) \
    X(DriveSetupStates, RefreshingToken) \
    X(DriveSetupStates, SetupDone) \
    X(DriveSetupStates, SetupError)
// clang-format on
// The cloud-drive connection. The verifyingCode and setupDone text forms hold secrets:
// never log them.
struct DriveSetupState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    // A token can be read here through SetupDone only; RefreshingToken has no fields.
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

} // namespace quillet
