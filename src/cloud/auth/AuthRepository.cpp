/*
 * Gives the rest of the program the account that the backend client holds, turning the client's
 * JSON user records into AuthUser. Nothing is cached here, so the getters show the client's
 * session as it is at the moment of the call. The metadata update and the fetch each run as a
 * private step that may throw, passed through guarded() by the public method, which answers a
 * Result. The link exchange has no such wrapper, so its errors reach the caller as exceptions.
 */
#include "AuthRepository.h"

#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "model/json/JsonRead.h"
#include "store/repository/Guarded.h"

#include <QLoggingCategory>

namespace quillet {

namespace {
Q_LOGGING_CATEGORY(authLog, "quillet.auth")
}

AuthUser AuthRepository::userFromBackend(const QJsonObject &user) {
    AuthUser out;
    out.userId = json::requiredString(user, QStringLiteral("id"));
    out.email = json::requiredString(user, QStringLiteral("email"));
    // A missing or non-object "user_metadata" becomes an empty object here, so it alone does not
    // make the record unreadable.
    const QJsonObject metadata = user.value(QStringLiteral("user_metadata")).toObject();
    out.enc2KeyId = json::optionalString(metadata, QStringLiteral("enc2KeyId"));
    out.enc1 = json::optionalString(metadata, QStringLiteral("enc1"));
    out.displayName = json::optionalString(metadata, QStringLiteral("display_name"));
    return out;
}

Opt<AuthUser> AuthRepository::currentUser() const {
    if (!m_client.session()) return std::nullopt;
    try {
        return userFromBackend(m_client.session()->user);
    } catch (const std::exception &e) {
        // An unreadable record is answered like a missing session; only this log line tells the
        // two apart.
        qCWarning(authLog) << "The signed-in user's record cannot be read:" << e.what();
        return std::nullopt;
    }
}

Opt<QString> AuthRepository::currentAccessToken() const {
    if (!m_client.session()) return std::nullopt;
    return m_client.session()->accessToken;
}

// Reads the id straight from the session's record, so it can answer an id where currentUser()
// answers none, as for a record without an e-mail address.
Opt<QString> AuthRepository::currentUserId() const { return m_client.currentUserId(); }

QCoro::Task<AuthRepository::LinkOutcome> AuthRepository::exchangeAuthLink(QString code) {
    const BackendClient::Exchange exchange = co_await m_client.exchangeCodeForSession(std::move(code));
    if (exchange.event != QLatin1String("passwordRecovery")) {
        qCWarning(authLog).noquote() << "Exchange not supported. " + exchange.event;
        co_return LinkOutcome{};
    }
    LinkOutcome outcome;
    outcome.event = exchange.event;
    outcome.user = userFromBackend(exchange.session.user);
    co_return outcome;
}

QCoro::Task<Result<Unit>> AuthRepository::signOut() { co_return co_await guarded(m_client.signOut()); }

QCoro::Task<AuthUser> AuthRepository::updateSteps(JsonObject data) {
    JsonObject attributes;
    // The metadata travels nested: {"enc1": "abc"} is sent as {"data": {"enc1": "abc"}}.
    attributes.insert(QStringLiteral("data"), std::move(data));
    const QJsonObject user = co_await m_client.updateUser(attributes);
    co_return userFromBackend(user);
}

QCoro::Task<Result<AuthUser>> AuthRepository::updateUserMetadata(JsonObject data) {
    co_return co_await guarded(updateSteps(std::move(data)));
}

QCoro::Task<AuthUser> AuthRepository::fetchSteps() {
    const QJsonObject user = co_await m_client.getUser();
    co_return userFromBackend(user);
}

QCoro::Task<Result<AuthUser>> AuthRepository::fetchUser() { co_return co_await guarded(fetchSteps()); }

} // namespace quillet
