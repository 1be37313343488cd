#include "DriveRegistration.h"

#include "DriveConnectPage.h"
#include "base/registry/AppRegistry.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "ui/common/WebLinks.h"

namespace quillet {

namespace {
// The route of the consent's answer, declared with the settings tab.
const QString kDriveConnectRoute = QStringLiteral("drive-connect");
} // namespace

void registerDrive(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    l.registerLazySingleton<DriveCredentialsRemoteDataSource>([&l] {
        // The consent page opens in the desktop's browser.
        UrlOpener browser = [](const QUrl &address) { return openUrl(address.toString(QUrl::FullyEncoded)); };
        return std::make_shared<DriveCredentialsRemoteDataSource>(*l.get<BackendClient>(), DriveConsentSettings::load(),
                                                                  std::move(browser));
    });
    l.registerLazySingleton<DriveSetupHolder>(
        [&l] { return std::make_shared<DriveSetupHolder>(l.get<DriveCredentialsRemoteDataSource>()); });

    // A code is good for one exchange: a page built again for the same code (a new language
    // rebuilds every page) only shows the set-up.
    auto handedOver = std::make_shared<QString>();
    registry.addPage(kDriveConnectRoute, [&l, handedOver](const RouteMatch &match, const PageContext &context) {
        auto driveSetup = l.get<DriveSetupHolder>();
        const QString code = match.pathParams.value(QStringLiteral("code"));
        if (code != *handedOver) {
            *handedOver = code;
            driveSetup->connectDrive(code, match.queryParams.value(QStringLiteral("scopes")).split(u' '));
        }
        return new DriveConnectPage(driveSetup, context.closePage);
    });
}

} // namespace quillet
