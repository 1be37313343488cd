#include "HomeRegistration.h"

#include "ClipboardHolder.h"
#include "HomePage.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/collections/CollectionsRegistration.h"

namespace quillet {

void registerHome(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    l.registerFactory<ClipboardHolder>(
        [&l] { return std::make_shared<ClipboardHolder>(l.get<ClipboardRepository>(tags::offline)); });

    registry.addPage(routes::home, [&l](const RouteMatch &, const PageContext &) {
        HomePage::Services services{l.get<ClipboardHolder>(), l.get<OfflinePersistanceHolder>(), l.get<AuthHolder>(),
                                    l.get<AppConfigHolder>()};
        auto *page = new HomePage(std::move(services));
        CardActions actions;
        if (l.isRegistered<ChangeCollectionAction>())
            actions.openCollectionChooserForItem = l.get<ChangeCollectionAction>()->run;
        page->setCardActions(std::move(actions));
        return page;
    });
}

} // namespace quillet
