#pragma once

#include "model/AuthUser.h"
#include "model/Result.h"
#include "model/json/JsonValue.h"
#include "store/CurrentUser.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

namespace quillet {

class BackendClient;

// The account as the backend client holds it: the current user and session, the exchange of
// an "auth" deep link, metadata updates and the sign-out.
class AuthRepository : public CurrentUser {
public:
    explicit AuthRepository(BackendClient &client) : m_client(client) {}

    Opt<AuthUser> currentUser() const;
    // Holds a secret: never log it.
    Opt<QString> currentAccessToken() const;
    Opt<QString> currentUserId() const;
    Opt<QString> signedInUserId() const override { return currentUserId(); }

    struct LinkOutcome {
        Opt<QString> event;
        Opt<AuthUser> user;
    };
    // ("passwordRecovery", the user) for the link of a password reset; (none, none) for any
    // other. An error of the exchange itself is passed on.
    QCoro::Task<LinkOutcome> exchangeAuthLink(QString code);
    QCoro::Task<Result<Unit>> signOut();
    QCoro::Task<Result<AuthUser>> updateUserMetadata(JsonObject data);
    // The signed-in user as the backend has it now (its metadata may have been changed by
    // another device since the sign-in); the session keeps it. Any error becomes the failure.
    QCoro::Task<Result<AuthUser>> fetchUser();

    // The backend's user record as the program's user; throws for a record without an
    // e-mail address or with metadata values that are not text.
    static AuthUser userFromBackend(const QJsonObject &user);

private:
    QCoro::Task<AuthUser> updateSteps(JsonObject data);
    QCoro::Task<AuthUser> fetchSteps();

    BackendClient &m_client;
};

} // namespace quillet
