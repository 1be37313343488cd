#pragma once

#include "AuthRepository.h"
#include "model/state/AuthState.h"
#include "model/state/StateHolder.h"
#include "store/CurrentUser.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace quillet {

class EventHook;
class LocalCache;

// Whether and how the app is signed in: with an account of the hosted backend, in the local
// no-sync mode, or not at all. Every part that needs the signed-in user, or whether the app
// runs locally, asks this holder. The local mode is remembered in the local cache until a
// logout clears it. Main thread only.
class AuthHolder : public QObject, public StateHolder<AuthState>, public CurrentUser {
    Q_OBJECT
public:
    // The route that a password-recovery link leads to.
    static inline const QString resetPasswordRoute = QStringLiteral("reset-password");

    AuthHolder(std::shared_ptr<AuthRepository> repository, std::shared_ptr<LocalCache> localCache,
               std::shared_ptr<EventHook> eventHook, QObject *parent = nullptr);

    AuthRepository &repository() const { return *m_repository; }

    // The start-up check: the local mode when it was chosen (it wins over a session the backend
    // client still holds), else the backend's user, else unauthenticated with "Not logged in".
    void checkSession();
    // True, after emitting `localAuthenticated`, when the local mode was chosen; false and
    // nothing emitted otherwise.
    bool isLocalSignedIn();
    // Stores the local-mode flag and schedules the cache write, only when the stored value
    // differs (an absent flag differs from both values).
    void setLocalSignedIn(bool value);
    // "Use Locally": remembers the local mode and enters it.
    void continueWithoutAccount();
    // Tells the event hook of the sign-in, then emits `authenticated`.
    void emitAuthenticated(AuthUser user, QString accessToken);
    void emitUnauthenticated(Opt<Failure> failure = std::nullopt);

    // Exchanges the code of an "auth" deep link. A password-recovery link signs its user in and
    // answers the route of the password page; a link for anything else answers none. A link
    // that cannot be used (no reset asked for here, a code the backend refuses or a used one)
    // answers a failure that tells the user to ask for a new reset e-mail; one that could not
    // be checked (no connection, or the backend failing in itself) answers a failure that says
    // to open it again. The state stays as it was in both cases.
    QCoro::Task<Result<Opt<QString>>> handleAuthLink(QString code);

    // The failures of an auth link that cannot be used and of one that could not be checked.
    static Failure unusableAuthLink();
    static Failure uncheckedAuthLink();
    // The last step of a logout: `authenticating`, the local-mode flag cleared, the backend
    // sign-out (whose failure does not matter), then `unauthenticated` without a failure.
    QCoro::Task<void> logoutAuth();

    // The backend client's current user, whatever the state says.
    Opt<QString> signedInUserId() const override;
    bool isLocalUser() const;

private:
    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<LocalCache> m_localCache;
    std::shared_ptr<EventHook> m_eventHook;
};

} // namespace quillet
