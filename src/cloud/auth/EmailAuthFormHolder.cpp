/*
 * Runs the three requests of the e-mail form and turns their outcomes into form state, sign-ins or
 * reported failures. Each request passes the same stages: trim and check the input, set busy, wait
 * through settle(), clear busy, then hand the outcome to one of the completion handlers or to
 * onAuthFormError(). The busy flag in the state is also the lock that keeps a second request from
 * starting. The holder may be destroyed during the wait, so nothing of it is touched afterwards
 * until the QPointer has been checked.
 */
#include "EmailAuthFormHolder.h"

#include "AuthFormRules.h"
#include "AuthHolder.h"
#include "AuthRepository.h"
#include "EmailAuthFormTexts.h"
#include "cloud/backend/BackendClient.h"

#include "model/Result.h"

#include <QPointer>

namespace quillet {

EmailAuthFormHolder::EmailAuthFormHolder(BackendClient &client, std::shared_ptr<AuthHolder> auth, QObject *parent)
    : QObject(parent), m_client(client), m_auth(std::move(auth)) {}

Opt<QString> EmailAuthFormHolder::emailError(const QString &email) {
    if (isValidEmailAddress(email)) return std::nullopt;
    return EmailAuthFormTexts::invalidEmail();
}

Opt<QString> EmailAuthFormHolder::passwordError(const QString &password) {
    if (isLongEnoughPassword(password)) return std::nullopt;
    return EmailAuthFormTexts::shortPassword();
}

// Only the empty name fails: the name is not trimmed, so a single space passes.
Opt<QString> EmailAuthFormHolder::fullNameError(const QString &fullName) {
    if (!fullName.isEmpty()) return std::nullopt;
    return EmailAuthFormTexts::fullNameTooShort;
}

void EmailAuthFormHolder::setMode(EmailAuthMode mode) {
    EmailAuthFormState::Patch patch;
    patch.mode = mode;
    patch.infoMessage = std::nullopt;
    emitState(state().copyWith(patch));
}

void EmailAuthFormHolder::setBusy(bool busy) {
    EmailAuthFormState::Patch patch;
    patch.busy = busy;
    // A new request replaces the notice of the last one.
    if (busy) patch.infoMessage = std::nullopt;
    emitState(state().copyWith(patch));
}

namespace {
// What a request of the form came to: its answer, or the error it raised.
template <class T> struct Settled {
    // After settle() one of the two is set, so a caller that finds no error may dereference the
    // value.
    Opt<T> value;
    std::exception_ptr error;
};
// Catching the exception here lets the caller go on in a straight line after the wait: it checks
// that it still exists and clears busy once, for success and error alike. The task is taken by
// value so that it lives in this coroutine's frame while it is awaited.
template <class T> QCoro::Task<Settled<T>> settle(QCoro::Task<T> request) {
    Settled<T> outcome;
    try {
        outcome.value = co_await std::move(request);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}
// A request without an answer gets Unit as its value, so that success is told from failure as in
// the other overload.
QCoro::Task<Settled<Unit>> settle(QCoro::Task<void> request) {
    Settled<Unit> outcome;
    try {
        co_await std::move(request);
        outcome.value = Unit{};
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}
} // namespace

QCoro::Task<bool> EmailAuthFormHolder::signIn(QString email, QString password) {
    email = email.trimmed();
    if (state().busy || emailError(email) || passwordError(password)) co_return false;
    QPointer<EmailAuthFormHolder> self(this);
    setBusy(true);
    const auto outcome = co_await settle(m_client.signInWithPassword(email, password));
    // The request was sent, hence true, but with the holder gone its outcome is neither shown nor
    // reported from here.
    if (!self) co_return true;
    // Busy ends before the outcome is handled, so whoever reacts to the outcome finds the form
    // ready for another request.
    setBusy(false);
    if (outcome.error)
        onAuthFormError(outcome.error);
    else
        onSignInComplete(*outcome.value);
    co_return true;
}

QCoro::Task<bool> EmailAuthFormHolder::signUp(QString email, QString password, QString fullName) {
    email = email.trimmed();
    if (state().busy || emailError(email) || passwordError(password) || fullNameError(fullName)) co_return false;
    QPointer<EmailAuthFormHolder> self(this);
    setBusy(true);
    // The value is itself optional: an empty session inside a set value is a successful sign-up,
    // not an error.
    const auto outcome = co_await settle(m_client.signUp(email, password, fullName));
    if (!self) co_return true;
    setBusy(false);
    if (outcome.error)
        onAuthFormError(outcome.error);
    else
        onSignUpComplete(*outcome.value);
    co_return true;
}

QCoro::Task<bool> EmailAuthFormHolder::sendPasswordReset(QString email) {
    email = email.trimmed();
    if (state().busy || emailError(email)) co_return false;
    QPointer<EmailAuthFormHolder> self(this);
    setBusy(true);
    const auto outcome = co_await settle(m_client.resetPasswordForEmail(email));
    if (!self) co_return true;
    setBusy(false);
    if (outcome.error)
        onAuthFormError(outcome.error);
    else
        onPasswordResetSent();
    co_return true;
}

// A session with an empty user record is passed over without a sign-in or a failure. A record that
// cannot be converted takes the path of a failed request instead. The try covers only the
// conversion, so an exception from the auth holder is not taken for a bad record.
void EmailAuthFormHolder::signInWithSession(const BackendSession &session) {
    if (session.user.isEmpty()) return;
    AuthUser user;
    try {
        user = AuthRepository::userFromBackend(session.user);
    } catch (...) {
        onAuthFormError(std::current_exception());
        return;
    }
    m_auth->emitAuthenticated(std::move(user), session.accessToken);
}

void EmailAuthFormHolder::onSignInComplete(const BackendSession &session) { signInWithSession(session); }

void EmailAuthFormHolder::onSignUpComplete(const Opt<BackendSession> &session) {
    if (session) {
        signInWithSession(*session);
        return;
    }
    // Mode and notice go into one patch because setMode() would clear the notice, and listeners
    // get both in a single state change.
    EmailAuthFormState::Patch patch;
    patch.mode = EmailAuthMode::signIn;
    patch.infoMessage = EmailAuthFormTexts::confirmationSent();
    emitState(state().copyWith(patch));
}

void EmailAuthFormHolder::onPasswordResetSent() {
    EmailAuthFormState::Patch patch;
    patch.infoMessage = EmailAuthFormTexts::passwordResetSent();
    emitState(state().copyWith(patch));
}

void EmailAuthFormHolder::onAuthFormError(const std::exception_ptr &error) {
    Failure failure = Failure::fromError(error);
    // Only a blank message is replaced and the code is kept: a failure with the message "  " and
    // the code "x" becomes the general text with the code "x".
    if (failure.message().trimmed().isEmpty()) failure = Failure(EmailAuthFormTexts::unexpectedError(), failure.code());
    m_auth->emitUnauthenticated(failure);
    emit failureReported(failure);
}

} // namespace quillet
