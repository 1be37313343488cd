/*
 * Moves the program between the login and home pages as the sign-in state changes, and starts the
 * services behind the home page. The auth subscription drops repeats of the same sign-in and
 * passes the rest to one coroutine, which navigates first and then starts the settings load, the
 * clipboard watch and the optional drive load side by side. The sync pass alone waits for the
 * settings. The coroutine can outlive this object, so members are read after a wait only behind a
 * check of the guarded pointer.
 */
#include "AuthRedirect.h"

#include "ui/browser/collections/ClipCollectionHolder.h"

#include "app/AppLogger.h"
#include "base/router/Router.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/Snackbars.h"

#include <QPointer>

namespace quillet {

namespace {

// The same sign-in again: a new access token or new metadata of the same account, or the
// local mode once more. The page the user is on and the running services stay as they are.
bool sameSignIn(const AuthState &previous, const AuthState &current) {
    if (previous.is<AuthState::LocalAuthenticated>() && current.is<AuthState::LocalAuthenticated>()) return true;
    // At most one side is null when local mode and an account change places, so that counts as a
    // new sign-in. User "u1" followed by "u1" is the same; "u1", signed out, "u1" is two real
    // changes.
    const auto *before = previous.as<AuthState::Authenticated>();
    const auto *now = current.as<AuthState::Authenticated>();
    return before && now && before->user.userId == now->user.userId;
}

} // namespace

AuthRedirect::AuthRedirect(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {
    m_listener = m_services.auth->listen([this](const AuthState &previous, const AuthState &current) {
        if (!sameSignIn(previous, current)) onAuthStateChanged(current);
    });
}

AuthRedirect::~AuthRedirect() = default;

void AuthRedirect::goTo(const QString &routeName) {
    if (Router *router = appRouter()) router->go(routeName);
}

QCoro::Task<void> AuthRedirect::onAuthStateChanged(AuthState state) {
    // The object may be destroyed during a wait below. The state came by value and lives on in the
    // coroutine.
    QPointer<AuthRedirect> self(this);
    const bool signedIn = state.is<AuthState::Authenticated>();
    const bool local = state.is<AuthState::LocalAuthenticated>();
    if (!signedIn && !local) {
        qCInfo(appLogger) << "Auth State Unknown or Authenticating or Unauthenticated";
        goTo(QStringLiteral("login"));
        hideCurrentSnackbar();
        if (m_services.showWindow) m_services.showWindow();
        co_return;
    }
    goTo(QStringLiteral("home"));
    if (m_services.showWindowWhenSignedIn && m_services.showWindow) m_services.showWindow();
    // Own references keep both holders alive across the waits, even when m_services is gone.
    auto config = m_services.config;
    auto offline = m_services.offline;
    // Started together, then waited for together.
    QCoro::Task<void> loading = config->loadConfig();
    QCoro::Task<void> watching = offline->startWatchingClipboard();
    if (m_services.collections) m_services.collections->load(true);
    std::optional<QCoro::Task<bool>> drive;
    if (signedIn && m_services.driveSetup) drive.emplace(m_services.driveSetup->loadDriveCredentials());
    co_await loading;
    // After the settings: a user who switched sync off gets no pass.
    std::optional<QCoro::Task<Opt<Failure>>> syncing;
    // self is tested before m_services, which goes away with this object.
    if (signedIn && self && m_services.sync) syncing.emplace(m_services.sync->syncNow());
    co_await watching;
    if (drive) co_await std::move(*drive);
    if (syncing) {
        // A throwing pass is logged here and does not end the coroutine early.
        try {
            co_await std::move(*syncing);
        } catch (...) {
            qCCritical(appLogger).noquote()
                << "The sync pass after sign-in failed:" << Failure::fromCurrentException().message();
        }
    }
    if (signedIn && self) qCInfo(appLogger) << "Auth State Authenticated";
}

} // namespace quillet
