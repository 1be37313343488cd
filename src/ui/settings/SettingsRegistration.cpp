#include "SettingsRegistration.h"

#include "SettingsPage.h"
#include "base/registry/AppRegistry.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowFocusService.h"
#include "store/settings/AppConfigHolder.h"

namespace quillet {

void registerSettings(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    registry.addPage(routes::settings, [&l](const RouteMatch &, const PageContext &) {
        SettingsServices services;
        services.config = l.get<AppConfigHolder>();
        services.auth = l.get<AuthHolder>();
        services.offline = l.get<OfflinePersistanceHolder>();
        if (l.isRegistered<WindowFocusService>()) {
            auto focus = l.get<WindowFocusService>();
            services.pastePermission = [focus] { return focus->checkPastePermission(); };
        }
        if (l.isRegistered<PackageInfo>()) services.package = *l.get<PackageInfo>();
        return new SettingsPage(std::move(services));
    });
}

} // namespace quillet
