#include "CardRoutes.h"

#include "base/locator/ServiceLocator.h"
#include "ui/browser/collections/CollectionsRegistration.h"
#include "ui/browser/preview/PreviewRoute.h"

namespace quillet {

void addCardRoutes(CardActions &actions, ServiceLocator &locator, Router *router) {
    actions.openPreview = [router](QWidget *, ClipboardItem item) { openItemPreview(router, item); };
    if (locator.isRegistered<ChangeCollectionAction>())
        actions.openCollectionChooserForItem = locator.get<ChangeCollectionAction>()->run;
}

} // namespace quillet
