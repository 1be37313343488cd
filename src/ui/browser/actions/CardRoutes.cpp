/*
 * Fills the callbacks of a CardActions from the services registered in the locator. A callback
 * whose service is not registered is left as it was, and the code that uses it then logs, falls
 * back or leaves out its menu entry. The decryption takes its services right away, whereas the
 * cloud actions look theirs up at each use.
 */
#include "CardRoutes.h"

#include "DecryptItem.h"
#include "base/locator/ServiceLocator.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/vault/EncryptorService.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/collections/CollectionsRegistration.h"
#include "ui/browser/preview/PreviewRoute.h"

namespace quillet {

// Callers must expect null. Unlike addCloudItemActions, this asks for the holder at once and so
// makes it if nothing has used it yet.
std::shared_ptr<StateHolder<CloudPersistanceState>> cloudStates(ServiceLocator &locator) {
    if (!locator.isRegistered<CloudPersistanceHolder>()) return nullptr;
    return locator.get<CloudPersistanceHolder>();
}

void addCardRoutes(CardActions &actions, ServiceLocator &locator, Router *router) {
    actions.openPreview = [router](QWidget *, ClipboardItem item) { openItemPreview(router, item); };
    if (locator.isRegistered<ChangeCollectionAction>())
        actions.openCollectionChooserForItem = locator.get<ChangeCollectionAction>()->run;
    // The callback needs all three services. If one is missing it stays unset, and a tap on an
    // encrypted card shows the "E2EE not setup yet." failure.
    if (locator.isRegistered<EncryptorService>() && locator.isRegistered<AppConfigHolder>() &&
        locator.isRegistered<OfflinePersistanceHolder>()) {
        actions.decryptItemChecked =
            [encryptor = locator.get<EncryptorService>(), config = locator.get<AppConfigHolder>(),
             offline = locator.get<OfflinePersistanceHolder>()](QWidget *, ClipboardItem item) {
                // Started, not awaited: its snackbar tells what went wrong.
                decryptItemChecked(std::move(item), encryptor, config, offline);
            };
    }
    addCloudItemActions(actions, locator);
}

void addCloudItemActions(CardActions &actions, ServiceLocator &locator) {
    if (locator.isRegistered<CloudPersistanceHolder>()) {
        // Looked up when used: the holder is made at its first use.
        ServiceLocator *l = &locator;
        // The callbacks keep a plain pointer to the locator, so it must outlive every copy of
        // these actions.
        actions.downloadItemFile = [l](QWidget *, ClipboardItem item) {
            // Not awaited: the holder's states tell how it went.
            l->get<CloudPersistanceHolder>()->downloadFile(std::move(item));
        };
        // The captured pointer lives in the lambda object, not in the coroutine's own storage.
        // Both paths read it before their first co_await, and a change here should keep it that
        // way.
        actions.deleteItem = [l](ClipboardItem item) -> QCoro::Task<void> {
            // Without an account only the local copy goes.
            if (l->get<AuthHolder>()->isLocalUser()) {
                ClipboardItem local = item;
                local.lastSynced = std::nullopt;
                auto offline = l->get<OfflinePersistanceHolder>();
                co_await offline->deleteIfNeverSynced(std::move(local));
                co_return;
            }
            // The local variable holds the holder for as long as the delete is awaited.
            auto holder = l->get<CloudPersistanceHolder>();
            co_await holder->deleteItem(std::move(item));
        };
        actions.syncItem = [l](ClipboardItem item) { l->get<CloudPersistanceHolder>()->syncItem(std::move(item)); };
    }
}

} // namespace quillet
