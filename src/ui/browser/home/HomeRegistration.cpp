/*
 * Wires the home tab into the application: its route, the services behind it and the builder of
 * its page. registerHome() stores functions that run later, so services are looked up when a page
 * is built, not at registration. Each build gathers them into a HomePage, extends its card
 * actions, starts the update check if that is enabled and returns the page inside a drop target.
 * The stored functions hold the locator by reference, so it must outlive them.
 */
#include "HomeRegistration.h"

#include "ClipboardHolder.h"
#include "HomePage.h"
#include "UpdatePrompt.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/update/UpdateChecker.h"
#include "desktop/AddressOpener.h"
#include "desktop/PackageInfo.h"
#include "store/cache/LocalCache.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/actions/CardRoutes.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/dnd/DropTargetWrapper.h"

namespace quillet {

namespace {
// A PackageInfo in the locator takes precedence over what readPackageInfo() reports.
PackageInfo runningPackage(ServiceLocator &l) {
    return l.isRegistered<PackageInfo>() ? *l.get<PackageInfo>() : readPackageInfo();
}
} // namespace

RouteDefinition homeRoute() { return tabRoute(QStringLiteral("/home"), routes::home); }

void registerHome(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    registry.addTab(ShellTab::home, homeRoute());
    // A factory gives each page its own holder; the checker below is one shared object, built on
    // first use.
    l.registerFactory<ClipboardHolder>(
        [&l] { return std::make_shared<ClipboardHolder>(l.get<ClipboardRepository>(tags::offline)); });
    l.registerLazySingleton<UpdateChecker>([&l] {
        return std::make_shared<UpdateChecker>(UpdateChecker::Options::load(runningPackage(l).version),
                                               l.get<LocalCache>());
    });

    registry.addPage(routes::home, [&l](const RouteMatch &, const PageContext &context) -> QWidget * {
        auto offline = l.get<OfflinePersistanceHolder>();
        auto config = l.get<AppConfigHolder>();
        std::shared_ptr<SyncManagerHolder> sync;
        // Sync is optional: without a registered manager the page receives a null pointer.
        if (l.isRegistered<SyncManagerHolder>()) sync = l.get<SyncManagerHolder>();
        HomePage::Services services{
            l.get<ClipboardHolder>(), offline, l.get<AuthHolder>(), config, sync, cloudStates(l)};
        auto *page = new HomePage(std::move(services));
        // The actions are a local copy, so what addCardRoutes() adds reaches the page only through
        // setCardActions().
        CardActions actions = page->cardActions();
        Router *router = context.router;
        addCardRoutes(actions, l, router);
        page->setCardActions(std::move(actions));
        // While "Drag & Drop" is on: cards go out to other programs, their content comes in.
        new DraggableClip(page->listView(), config, page);
        // The update prompt wraps the page: it asks the feed each time the page is built.
        auto updates = l.get<UpdateChecker>();
        if (updates->isEnabled())
            promptForUpdate(updates, runningPackage(l).appName, runningPackage(l).version, page,
                            l.isRegistered<AddressOpener>() ? l.get<AddressOpener>() : nullptr);
        return new DropTargetWrapper(page, config, offline);
    });
}

} // namespace quillet
