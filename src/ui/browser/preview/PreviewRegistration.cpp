/*
 * Puts the preview's route and the builder of its page into the registry; each build of the page
 * reads its services anew from the locator, which the builder holds by reference, so the locator
 * has to outlive the registered page.
 */
#include "PreviewRegistration.h"

#include "PreviewRoute.h"
#include "base/registry/AppRegistry.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/repository/ClipCollectionRepository.h"
#include "ui/browser/actions/CardRoutes.h"
#include "ui/browser/collections/CollectionsRegistration.h"

namespace quillet {

void registerPreview(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    registry.addRoute(previewRoute());
    registry.addPage(routes::preview, [&l](const RouteMatch &match, const PageContext &context) {
        PreviewServices services;
        services.actions.offline = l.get<OfflinePersistanceHolder>();
        addCloudItemActions(services.actions, l);
        services.collections = l.get<ClipCollectionRepository>();
        services.close = context.closePage;
        // This service is optional, so its registration is tested before the pointer is followed.
        if (l.isRegistered<CollectionRowFactory>()) services.collectionRow = l.get<CollectionRowFactory>()->make;
        return buildPreviewRoutePage(match, std::move(services));
    });
}

} // namespace quillet
