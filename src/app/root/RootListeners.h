#pragma once

#include "model/state/AppConfigState.h"
#include "model/state/PersistenceStates.h"
#include "model/state/Subscription.h"
#include "model/state/SyncManagerState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <memory>

namespace quillet {

class AppConfigHolder;
class AppRegistry;
class AuthHolder;
class ClipCollectionHolder;
class EncryptorService;
class CloudPersistanceHolder;
class OfflinePersistanceHolder;
class SyncManagerHolder;

// Whether a saved item goes on to the backend: a new or wholly changed item (no field list)
// always does; a copy back only on every tenth copy.
bool shouldSyncSavedItem(const Opt<QStringList> &updatedFields, const ClipboardItem &item);

// Whether a settings change concerns the services: the first settings after each load, and
// then a change of sync on or off, the sync interval, the vault key, automatic encryption or
// the clock flag. Everything else does not.
bool configChangeNeedsAction(const AppConfigState &previous, const AppConfigState &next);

// Adds the root listeners below to the registry.
void registerRootListeners(AppRegistry &registry);

// The wiring between the long-lived holders: a changed setting reaches the services, a sync
// pass reaches the collections, a failed save or page reaches the user. Each listener acts on
// the states emitted after it was installed.
class RootListeners : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AppConfigHolder> config;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        // Optional: without them their listeners and steps are left out.
        std::shared_ptr<EncryptorService> encryptor;
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<SyncManagerHolder> sync;
        std::shared_ptr<ClipCollectionHolder> collections;
        // Without it nothing is pushed to the account.
        std::shared_ptr<CloudPersistanceHolder> cloud;
        // Shows the device-time warning, once until it is cleared.
        std::function<void()> showClockWarningOnce;
    };

    explicit RootListeners(Services services, QObject *parent = nullptr);
    ~RootListeners() override;

    // What a settings change that needs action does, in order. The encryptor follows "Encrypt
    // Clipboard"; when it is not running, a vault key in the settings and the signed-in
    // account's enc1 start it with the data secret enc1 holds; then the stored encrypted rows
    // are decrypted. A vault key or enc1 that cannot be read is logged (never quoted) and
    // ends the action.
    QCoro::Task<void> applyConfigToServices(AppConfigState state);

private:
    void onOfflineState(const OfflinePersistanceState &state);
    void onSyncState(const SyncManagerState &state);
    void onCloudState(const CloudPersistanceState &state);

    Services m_services;
    // The sync failure shown last: a failed pass ends on the failure its page already showed.
    Opt<Failure> m_shownSyncFailure;
    Subscription m_configListener;
    Subscription m_offlineListener;
    Subscription m_syncListener;
    Subscription m_cloudListener;
};

} // namespace quillet
