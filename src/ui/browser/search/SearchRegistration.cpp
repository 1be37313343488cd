/*
 * Makes the search tab available to the app by registering its route, a factory for its holder and
 * a builder for its page. The page builder draws its services from the locator when the route is
 * opened, not at registration.
 */
#include "SearchRegistration.h"

#include "SearchHolder.h"
#include "SearchPage.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "store/EventHook.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/actions/CardRoutes.h"

namespace quillet {

RouteDefinition searchRoute() { return tabRoute(QStringLiteral("/search"), routes::search); }

void registerSearch(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    registry.addTab(ShellTab::search, searchRoute());
    // The lambdas here and below capture the locator by reference, so it must outlive the
    // registered entries.
    l.registerFactory<SearchHolder>(
        [&l] { return std::make_shared<SearchHolder>(l.get<ClipboardRepository>(tags::offline), l.get<EventHook>()); });

    registry.addPage(routes::search, [&l](const RouteMatch &, const PageContext &context) {
        SearchPage::Services services{l.get<SearchHolder>(), l.get<OfflinePersistanceHolder>(), l.get<AuthHolder>(),
                                      l.get<AppConfigHolder>(), cloudStates(l)};
        auto *page = new SearchPage(std::move(services));
        CardActions actions;
        Router *router = context.router;
        addCardRoutes(actions, l, router);
        // Handed over once the routes are added, because the page keeps its own set and would not
        // see later additions to `actions`.
        page->setCardActions(std::move(actions));
        return page;
    });
}

} // namespace quillet
