/*
 * Turns the stored local-mode flag, the repository's session and the outcome of a reset link into
 * AuthState values. The flag lives in the local cache and is looked at before the repository, so a
 * start-up with the flag set never asks for a user. Sign-ins with an account pass through one
 * method that tells the event hook before the state changes. The two coroutines may outlive the
 * holder, so they check that it still exists before touching it after a wait.
 */
#include "AuthHolder.h"

#include "cloud/backend/BackendError.h"
#include "model/Errors.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"

#include <QJsonValue>
#include <QLoggingCategory>
#include <QPointer>

namespace quillet {

namespace {
Q_LOGGING_CATEGORY(authHolderLog, "quillet.auth")

const QString kPasswordRecoveryEvent = QStringLiteral("passwordRecovery");
} // namespace

AuthHolder::AuthHolder(std::shared_ptr<AuthRepository> repository, std::shared_ptr<LocalCache> localCache,
                       std::shared_ptr<EventHook> eventHook, QObject *parent)
    : QObject(parent), StateHolder<AuthState>(AuthState::Unknown{}), m_repository(std::move(repository)),
      m_localCache(std::move(localCache)), m_eventHook(std::move(eventHook)) {}

void AuthHolder::checkSession() {
    // The call has already emitted the local state when it returns true, so nothing is left to do
    // here.
    if (isLocalSignedIn()) return;
    const Opt<AuthUser> user = m_repository->currentUser();
    if (!user) {
        emitUnauthenticated(Failure::notLoggedIn());
        return;
    }
    // A missing access token becomes an empty string and the user still counts as signed in.
    emitAuthenticated(*user, m_repository->currentAccessToken().value_or(QString()));
}

bool AuthHolder::isLocalSignedIn() {
    const bool localMode = m_localCache->value(LocalCache::userLocalSignedInKey).toBool(false);
    if (localMode) emitState(AuthState::LocalAuthenticated{});
    return localMode;
}

void AuthHolder::setLocalSignedIn(bool value) {
    const QJsonValue stored = m_localCache->value(LocalCache::userLocalSignedInKey);
    // The isBool() test matters for an absent flag: toBool() alone would read it as false, and
    // storing false would be skipped.
    if (stored.isBool() && stored.toBool() == value) return;
    m_localCache->setValue(LocalCache::userLocalSignedInKey, value);
}

void AuthHolder::continueWithoutAccount() {
    setLocalSignedIn(true);
    emitState(AuthState::LocalAuthenticated{});
}

void AuthHolder::emitAuthenticated(AuthUser user, QString accessToken) {
    if (m_eventHook) m_eventHook->notify(u"signed_in");
    AuthState::Authenticated next;
    next.user = std::move(user);
    next.accessToken = std::move(accessToken);
    emitState(std::move(next));
}

void AuthHolder::emitUnauthenticated(Opt<Failure> failure) {
    AuthState::Unauthenticated next;
    next.failure = std::move(failure);
    emitState(std::move(next));
}

Failure AuthHolder::unusableAuthLink() {
    return Failure(tr("This password reset link can no longer be used. Ask for a new password reset email with "
                      "\"Forgot your password?\" on the sign-in page."),
                   QStringLiteral("auth-link-unusable"));
}

Failure AuthHolder::uncheckedAuthLink() {
    return Failure(tr("The password reset link could not be checked because the backend cannot be reached. Open "
                      "the link again when you are online."),
                   QStringLiteral("auth-link-unchecked"));
}

QCoro::Task<Result<Opt<QString>>> AuthHolder::handleAuthLink(QString code) {
    // The holder can be destroyed while the exchange is pending; the copied shared pointer keeps
    // the repository alive until then, and the QPointer tells whether members may be used.
    QPointer<AuthHolder> self(this);
    const std::shared_ptr<AuthRepository> repository = m_repository;
    AuthRepository::LinkOutcome outcome;
    Opt<Failure> failure;
    try {
        outcome = co_await repository->exchangeAuthLink(code);
    } catch (...) {
        // A connection that failed, or a backend that failed in itself, leaves the link as good
        // as it was; any other error, the backend's refusal above all, means this link will not
        // work.
        try {
            // Rethrown only to sort it by type; the outer handler keeps the exception current, so
            // its message can still be read below.
            throw;
        } catch (const BackendError &e) {
            // A status of 503 gives the "open it again" failure, 403 the "ask for a new one"
            // failure.
            failure = e.status() >= 500 ? uncheckedAuthLink() : unusableAuthLink();
        } catch (const TimeoutError &) {
            failure = uncheckedAuthLink();
        } catch (const NetworkClientError &) {
            failure = uncheckedAuthLink();
        } catch (...) {
            failure = unusableAuthLink();
        }
        // The code is a secret: it stays out of the log, also where an error text repeats it.
        QString reason = Failure::fromCurrentException().message();
        // Replacing an empty string would insert the placeholder around every character.
        if (!code.isEmpty()) reason.replace(code, QStringLiteral("<code>"));
        qCWarning(authHolderLog).noquote() << "The auth link could not be exchanged:" << reason;
    }
    // Needs no member, so the failure is reported even when the holder is gone.
    if (failure) co_return *failure;
    if (!self) co_return Opt<QString>();
    if (outcome.event != kPasswordRecoveryEvent || !outcome.user) co_return Opt<QString>();
    emitAuthenticated(*outcome.user, repository->currentAccessToken().value_or(QString()));
    co_return Opt<QString>(resetPasswordRoute);
}

QCoro::Task<void> AuthHolder::logoutAuth() {
    QPointer<AuthHolder> self(this);
    const std::shared_ptr<AuthRepository> repository = m_repository;
    emitState(AuthState::Authenticating{});
    // Cleared before the wait, so the local mode is forgotten even if the holder goes away during
    // the sign-out.
    setLocalSignedIn(false);
    const Result<Unit> signedOut = co_await repository->signOut();
    if (signedOut.isFailure())
        qCWarning(authHolderLog).noquote()
            << "Signing out failed; the app is signed out anyway:" << signedOut.failure().message();
    if (!self) co_return;
    emitUnauthenticated(std::nullopt);
}

Opt<QString> AuthHolder::signedInUserId() const { return m_repository->currentUserId(); }

// Reads the state, not the stored flag, so it is false until the local mode has been emitted.
bool AuthHolder::isLocalUser() const { return state().is<AuthState::LocalAuthenticated>(); }

} // namespace quillet
