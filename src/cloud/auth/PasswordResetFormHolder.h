#pragma once

#include "model/AuthUser.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace quillet {

class BackendClient;

// The logic of the password form of the password page: the check of the new password and its
// update for the signed-in user. Success is `passwordUpdated` (the page closes), an error
// `updateFailed` with its text (the page shows it in a red snackbar). Main thread only.
class PasswordResetFormHolder : public QObject {
    Q_OBJECT
public:
    // The form's texts, English in every language.
    static inline const QString passwordHint = QStringLiteral("Enter your password");
    static inline const QString shortPassword =
        QStringLiteral("Please enter a password that is at least 6 characters long");
    static inline const QString updatePasswordLabel = QStringLiteral("Update Password");
    static inline const QString unexpectedError = QStringLiteral("An unexpected error occurred");
    static inline const QString passwordResetSent = QStringLiteral("Password reset email has been sent");

    explicit PasswordResetFormHolder(BackendClient &client, QObject *parent = nullptr);

    // The message to show under the field, or none when the password passes.
    static Opt<QString> passwordError(const QString &password);

    bool isBusy() const { return m_busy; }

    // Sends the new password and answers true; answers false and sends nothing while an update
    // is under way or when the password fails its check.
    QCoro::Task<bool> updatePassword(QString newPassword);

signals:
    void busyChanged(bool busy);
    void passwordUpdated(const quillet::AuthUser &user);
    void updateFailed(const QString &message);

private:
    void setBusy(bool busy);

    BackendClient &m_client;
    bool m_busy = false;
};

} // namespace quillet
