#include "CardRoutes.h"

#include "DecryptItem.h"
#include "base/locator/ServiceLocator.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/vault/EncryptorService.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/collections/CollectionsRegistration.h"
#include "ui/browser/preview/PreviewRoute.h"

namespace quillet {

void addCardRoutes(CardActions &actions, ServiceLocator &locator, Router *router) {
    actions.openPreview = [router](QWidget *, ClipboardItem item) { openItemPreview(router, item); };
    if (locator.isRegistered<ChangeCollectionAction>())
        actions.openCollectionChooserForItem = locator.get<ChangeCollectionAction>()->run;
    if (locator.isRegistered<EncryptorService>() && locator.isRegistered<AppConfigHolder>() &&
        locator.isRegistered<OfflinePersistanceHolder>()) {
        actions.decryptItemChecked =
            [encryptor = locator.get<EncryptorService>(), config = locator.get<AppConfigHolder>(),
             offline = locator.get<OfflinePersistanceHolder>()](QWidget *, ClipboardItem item) {
                // Started, not awaited: its snackbar tells what went wrong.
                decryptItemChecked(std::move(item), encryptor, config, offline);
            };
    }
}

} // namespace quillet
