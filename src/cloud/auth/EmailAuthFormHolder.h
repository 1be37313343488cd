#pragma once

#include "EmailAuthFormState.h"
#include "cloud/backend/BackendClient.h"
#include "model/Failure.h"
#include "model/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <memory>

namespace quillet {

class AuthHolder;

// The logic of the e-mail form of the sign-in page: the checks of its fields, the switch
// between signing in, signing up and asking for a password-reset mail, and what becomes of the
// backend's answers. A completed sign-in or sign-up signs the user in through the auth holder;
// an error leaves the auth holder unauthenticated with the failure and is reported through
// `failureReported`, for the failure snackbar. Main thread only.
class EmailAuthFormHolder : public QObject, public StateHolder<EmailAuthFormState> {
    Q_OBJECT
public:
    EmailAuthFormHolder(BackendClient &client, std::shared_ptr<AuthHolder> auth, QObject *parent = nullptr);

    // The message to show under a field, or none when the value passes.
    static Opt<QString> emailError(const QString &email);
    static Opt<QString> passwordError(const QString &password);
    // The "Full Name" field of the sign-up mode.
    static Opt<QString> fullNameError(const QString &fullName);

    // Also clears the notice.
    void setMode(EmailAuthMode mode);

    // Each sends its request and answers true; it answers false and sends nothing while a request
    // is under way or when a field fails its check. The e-mail address is sent without the
    // spaces around it; the password and the name as typed (the name becomes the new user's
    // "display_name").
    QCoro::Task<bool> signIn(QString email, QString password);
    QCoro::Task<bool> signUp(QString email, QString password, QString fullName);
    QCoro::Task<bool> sendPasswordReset(QString email);

    // What becomes of the answers. A session with its user signs that user in; a sign-up without
    // a session (the backend wants the address confirmed first) only tells the user so.
    void onSignInComplete(const BackendSession &session);
    void onSignUpComplete(const Opt<BackendSession> &session);
    void onPasswordResetSent();
    // The failure made from the error (with "An unexpected error occurred" for an error that
    // says nothing) goes to the auth holder and to `failureReported`.
    void onAuthFormError(const std::exception_ptr &error);

signals:
    void failureReported(const Failure &failure);

private:
    void setBusy(bool busy);
    void signInWithSession(const BackendSession &session);

    BackendClient &m_client;
    std::shared_ptr<AuthHolder> m_auth;
};

} // namespace quillet
