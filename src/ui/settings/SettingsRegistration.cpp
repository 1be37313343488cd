/*
 * Connects the settings feature to the app: its tab, its step in signing out and the builder of
 * its page. The builder collects the services from the locator each time a page is made, so they
 * need not be registered before registerSettings() runs.
 */
#include "SettingsRegistration.h"

#include "DriveConnectionTile.h"
#include "SettingsPage.h"
#include "base/registry/AppRegistry.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowFocusService.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/vault/VaultHolder.h"
#include "ui/vault/VaultPage.h"

namespace quillet {

RouteDefinition settingsRoute() { return tabRoute(QStringLiteral("/settings"), routes::settings); }

void registerSettings(AppRegistry &registry) {
    // The callbacks below keep a reference to the locator, so it has to outlive them.
    ServiceLocator &l = registry.locator();
    registry.addTab(ShellTab::settings, settingsRoute());
    registry.addSignOutStep(SignOutStage::reset, QStringLiteral("settings"),
                            [&l] { return l.get<AppConfigHolder>()->resetConfigOnLogout(); });
    // The sign-out steps are fetched once, at registration, and shared by every page built later,
    // unlike the services looked up inside.
    registry.addPage(routes::settings, [&l, steps = registry.signOutSteps()](const RouteMatch &, const PageContext &) {
        SettingsServices services;
        services.config = l.get<AppConfigHolder>();
        services.auth = l.get<AuthHolder>();
        services.offline = l.get<OfflinePersistanceHolder>();
        // Services checked with isRegistered() are optional. Where one is absent its callback
        // stays empty, and the tiles have to test for that before calling.
        if (l.isRegistered<WindowFocusService>()) {
            auto focus = l.get<WindowFocusService>();
            services.pastePermission = [focus] { return focus->checkPastePermission(); };
        }
        if (l.isRegistered<PackageInfo>()) services.package = *l.get<PackageInfo>();
        services.signOutSteps = steps;
        if (l.isRegistered<DriveSetupHolder>())
            services.driveConnectionTile = [&l] { return new DriveConnectionTile(l.get<DriveSetupHolder>()); };
        if (l.isRegistered<VaultHolder>())
            services.openVault = [&l](QWidget *context) { openVaultDialog(context, l.get<VaultHolder>()); };
        return new SettingsPage(std::move(services));
    });
}

} // namespace quillet
