#pragma once

#include "../DriveAccessToken.h"
#include "../Failure.h"
#include "StateUnion.h"

namespace quillet {

namespace DriveSetupStates {
#define QUILLET_FIELDS(X) X(bool, waiting, false)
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

// The cloud-drive connection. The verifyingCode and setupDone text forms hold secrets:
// never log them.
struct DriveSetupState
    : StateUnion<DriveSetupStates::Unknown, DriveSetupStates::Fetching, DriveSetupStates::VerifyingCode,
                 DriveSetupStates::RefreshingToken, DriveSetupStates::SetupDone, DriveSetupStates::SetupError> {
    using StateUnion::StateUnion;
    using Unknown = DriveSetupStates::Unknown;
    using Fetching = DriveSetupStates::Fetching;
    using VerifyingCode = DriveSetupStates::VerifyingCode;
    using RefreshingToken = DriveSetupStates::RefreshingToken;
    using SetupDone = DriveSetupStates::SetupDone;
    using SetupError = DriveSetupStates::SetupError;
};

} // namespace quillet
