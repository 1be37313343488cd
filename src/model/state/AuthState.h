#pragma once

#include "../AuthUser.h"
#include "../Failure.h"
#include "StateUnion.h"

namespace quillet {

namespace AuthStates {
QUILLET_STATE_VARIANT(AuthState, unknown, Unknown, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(AuthUser, user, {}) X(QString, accessToken, {})
QUILLET_STATE_VARIANT(AuthState, authenticated, Authenticated, QUILLET_FIELDS)
#undef QUILLET_FIELDS
QUILLET_STATE_VARIANT(AuthState, localAuthenticated, LocalAuthenticated, QUILLET_NO_FIELDS)
QUILLET_STATE_VARIANT(AuthState, authenticating, Authenticating, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(Opt<Failure>, failure, {})
QUILLET_STATE_VARIANT(AuthState, unauthenticated, Unauthenticated, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace AuthStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(AuthStates, Unknown) \
    X(AuthStates, Authenticated) \
    X(AuthStates, LocalAuthenticated) \
    X(AuthStates, Authenticating) \
    X(AuthStates, Unauthenticated)
// clang-format on
// The account state. Its authenticated text form holds the access token: never log it.
struct AuthState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)

    // Calls `handler(user, accessToken)` when signed in; returns whether it did.
    template <class F> bool whenAuthenticated(F &&handler) const {
        if (const auto *a = as<Authenticated>()) {
            handler(a->user, a->accessToken);
            return true;
        }
        return false;
    }
};
#undef QUILLET_VARIANTS

} // namespace quillet
