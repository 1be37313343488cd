/*
 * Sends a new password through the backend client and reports the outcome by signal. A call that
 * passes the checks raises busy, waits, lowers busy and then emits either success or failure,
 * provided the holder still exists.
 */
#include "PasswordResetFormHolder.h"

#include "AuthFormRules.h"
#include "AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "model/Failure.h"

#include <QJsonObject>
#include <QPointer>

#include <exception>

namespace quillet {

PasswordResetFormHolder::PasswordResetFormHolder(BackendClient &client, QObject *parent)
    : QObject(parent), m_client(client) {}

Opt<QString> PasswordResetFormHolder::passwordError(const QString &password) {
    if (isLongEnoughPassword(password)) return std::nullopt;
    return shortPassword;
}

void PasswordResetFormHolder::setBusy(bool busy) {
    // Keeps busyChanged to real changes of the flag.
    if (m_busy == busy) return;
    m_busy = busy;
    emit busyChanged(busy);
}

QCoro::Task<bool> PasswordResetFormHolder::updatePassword(QString newPassword) {
    if (m_busy || passwordError(newPassword)) co_return false;
    QPointer<PasswordResetFormHolder> self(this);
    BackendClient &client = m_client;
    setBusy(true);
    JsonObject attributes;
    attributes.insert(QStringLiteral("password"), newPassword);
    Opt<AuthUser> user;
    QString errorText;
    try {
        const QJsonObject updated = co_await client.updateUser(attributes);
        // Converted inside the try, so an answer that is no readable user record also ends in
        // updateFailed.
        user = AuthRepository::userFromBackend(updated);
    } catch (...) {
        errorText = Failure::fromCurrentException().message();
        if (errorText.trimmed().isEmpty()) errorText = unexpectedError;
    }
    // The holder may have been destroyed during the wait; from here on its members and signals are
    // used, so this check must come first.
    if (!self) co_return true;
    setBusy(false);
    if (user)
        emit passwordUpdated(*user);
    else
        emit updateFailed(errorText);
    co_return true;
}

} // namespace quillet
