#include "DriveRegistration.h"

#include "DriveConnectPage.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "base/router/RouteMatch.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "desktop/AddressOpener.h"

namespace quillet {

RouteDefinition driveConnectRoute() {
    RouteDefinition route = pageRoute(QStringLiteral("/drive-connect/:code"), routes::driveConnect);
    route.requiredQuery = {QStringLiteral("scopes")};
    route.secretParameters = true;
    return route;
}

QStringList driveConnectScopes(const RouteMatch &match) {
    return match.queryParams.value(QStringLiteral("scopes")).split(u' ');
}

void registerDrive(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    l.registerLazySingleton<DriveCredentialsRemoteDataSource>([&l] {
        // The consent page goes to the desktop's opener (the browser); without one nothing opens
        // and the set-up says so.
        UrlOpener browser;
        if (l.isRegistered<AddressOpener>())
            browser = [opener = l.get<AddressOpener>()](QUrl address) { return opener->open(std::move(address)); };
        return std::make_shared<DriveCredentialsRemoteDataSource>(*l.get<BackendClient>(), DriveConsentSettings::load(),
                                                                  std::move(browser));
    });
    l.registerLazySingleton<DriveSetupHolder>(
        [&l] { return std::make_shared<DriveSetupHolder>(l.get<DriveCredentialsRemoteDataSource>()); });
    // Early in the logout, so that no transfer is handed the old account's token: the set-up
    // forgets its token and any open consent, and the drive client the token it was last given.
    registry.addSignOutStep(SignOutStage::stop, QStringLiteral("drive set-up"), [&l] {
        if (l.isInstantiated<DriveSetupHolder>()) l.get<DriveSetupHolder>()->resetDriveSetup();
        if (l.isInstantiated<DriveService>(tags::googleDrive))
            l.get<DriveService>(tags::googleDrive)->setAccessToken(std::nullopt);
    });

    registry.addRoute(driveConnectRoute());
    // A code is good for one exchange: a page built again for the same code (a new language
    // rebuilds every page) only shows the set-up.
    auto handedOver = std::make_shared<QString>();
    registry.addPage(routes::driveConnect, [&l, handedOver](const RouteMatch &match, const PageContext &context) {
        auto driveSetup = l.get<DriveSetupHolder>();
        const QString code = match.pathParams.value(QStringLiteral("code"));
        if (code != *handedOver) {
            *handedOver = code;
            driveSetup->connectDrive(code, driveConnectScopes(match));
        }
        return new DriveConnectPage(driveSetup, context.closePage);
    });
}

} // namespace quillet
