#pragma once

#include "model/state/AuthState.h"
#include "model/state/Subscription.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace quillet {

class AppConfigHolder;
class ClipCollectionHolder;
class DriveSetupHolder;
class AuthHolder;
class OfflinePersistanceHolder;
class Router;
class SyncManagerHolder;

// Turns every new sign-in state into a page and into the start of the services: signed out
// shows the window on the sign-in page; local mode and a signed-in account open the home page,
// load the settings and start watching the clipboard; a signed-in account also loads its
// drive connection and runs a pull sync pass. The same account signed in again (a refreshed
// token, updated metadata) changes nothing.
class AuthRedirect : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<AppConfigHolder> config;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        // The app-wide collection list, loaded for both kinds of sign-in.
        std::shared_ptr<ClipCollectionHolder> collections;
        // The pull sync, run once for a signed-in account.
        std::shared_ptr<SyncManagerHolder> sync;
        // The drive connection, loaded after a sign-in with an account.
        std::shared_ptr<DriveSetupHolder> driveSetup;
        // Shows and focuses the main window.
        std::function<void()> showWindow;
        // Where the window cannot be reached any other way (no tray), it is shown in the
        // signed-in states as well.
        bool showWindowWhenSignedIn = true;
    };

    explicit AuthRedirect(Services services, QObject *parent = nullptr);
    ~AuthRedirect() override;

    QCoro::Task<void> onAuthStateChanged(AuthState state);

private:
    void goTo(const QString &routeName);

    Services m_services;
    Subscription m_listener;
};

} // namespace quillet
