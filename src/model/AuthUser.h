#pragma once

#include "Value.h"

namespace quillet {

#define QUILLET_AUTH_USER_FIELDS(X)                                                                                    \
    X(QString, userId, {})                                                                                             \
    X(QString, email, {})                                                                                              \
    X(Opt<QString>, enc2KeyId, {})                                                                                     \
    X(Opt<QString>, enc1, {})                                                                                          \
    X(Opt<QString>, displayName, {})

// The signed-in user: identity, e-mail, display name and the two vault values of the
// user's metadata.
struct AuthUser {
    QUILLET_REFLECT(AuthUser, QUILLET_AUTH_USER_FIELDS)
    QUILLET_COPY_WITH(AuthUser, QUILLET_AUTH_USER_FIELDS)
};

} // namespace quillet
