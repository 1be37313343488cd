/*
 * Runs the features' registration functions one after another on a single registry. What a
 * function looks up while it runs must come from the core services or from a function above it,
 * whereas look-ups inside lazy factories wait for the first use.
 */
#include "FeatureRegistration.h"

#include "app/CloudPersistenceRegistration.h"
#include "app/root/RootListeners.h"
#include "base/registry/AppRegistry.h"
#include "cloud/sync/SyncRegistration.h"
#include "ui/account/AccountRegistration.h"
#include "ui/browser/actions/EncryptionRegistration.h"
#include "ui/browser/collections/CollectionsRegistration.h"
#include "ui/browser/home/HomeRegistration.h"
#include "ui/browser/preview/PreviewRegistration.h"
#include "ui/browser/search/SearchRegistration.h"
#include "ui/drive/DriveRegistration.h"
#include "ui/settings/SettingsRegistration.h"
#include "ui/vault/VaultRegistration.h"
#include "ui/window/WindowRegistration.h"

namespace quillet {

void registerFeatures(AppRegistry &registry) {
    registerAccount(registry);
    // After the account: the sync manager is built at once, over the auth holder.
    registerSync(registry);
    registerEncryption(registry);
    registerDrive(registry);
    registerWindowModes(registry);
    registerHome(registry);
    registerPreview(registry);
    registerCollections(registry);
    registerSearch(registry);
    registerVault(registry);
    registerSettings(registry);
    // Its factories test for optional services, such as ItemEncryption, when they run and not
    // here, so those services must be in place before the first look-up.
    registerCloudPersistence(registry);
    registerRootListeners(registry);
}

} // namespace quillet
