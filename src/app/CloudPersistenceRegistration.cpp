/*
 * Wires the account's copy of the history as a chain: the holder is built from the cloud
 * repository, which is built over the remote item data source. Registering stores only factories,
 * and each object is made at its first look-up, so the services named inside must be registered by
 * then rather than when this runs. The factories and the sign-out step refer to the locator
 * itself, which has to outlive them.
 */
#include "CloudPersistenceRegistration.h"

#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "store/DeploymentConfig.h"
#include "store/Paths.h"
#include "store/datasource/ClipboardItemDataSource.h"
#include "store/repository/CloudClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/BackendWriteGate.h"

namespace quillet {

namespace {

// Until end-to-end encryption is registered, texts travel as they are.
class PlainItems : public ItemEncryption {
public:
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

} // namespace

void registerCloudPersistence(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    l.registerLazySingleton<DriveService>(
        [] {
            return std::make_shared<DriveService>(QUrl(deploymentSetting(QStringLiteral("drive_api_root"))),
                                                  Paths::subFolder(QStringLiteral("offline")));
        },
        tags::googleDrive);
    l.registerLazySingleton<ClipboardRepository>(
        [&l] {
            // Chosen once, when the repository is first looked up: an ItemEncryption registered
            // after that would leave this repository on PlainItems.
            std::shared_ptr<ItemEncryption> encryption =
                l.isRegistered<ItemEncryption>() ? l.get<ItemEncryption>() : std::make_shared<PlainItems>();
            return std::make_shared<CloudClipboardRepository>(l.get<ClipboardItemDataSource>(tags::remote),
                                                              std::move(encryption));
        },
        tags::cloud);
    l.registerLazySingleton<CloudPersistanceHolder>([&l] {
        // Without a DriveSetupHolder the holder gets an empty DriveTokenSource. The two
        // ClipboardRepository arguments have the same type, so only their tags and positions keep
        // the cloud and the offline one apart.
        return std::make_shared<CloudPersistanceHolder>(
            l.get<AuthHolder>(),
            l.isRegistered<DriveSetupHolder>() ? DriveTokenSource::of(l.get<DriveSetupHolder>()) : DriveTokenSource{},
            l.get<ClipboardRepository>(tags::cloud), l.get<DriveService>(tags::googleDrive), l.get<AppConfigHolder>(),
            *l.get<QString>(tags::deviceId), l.get<BackendWriteGate>(), l.get<ClipboardRepository>(tags::offline));
    });
    // A logout stops every transfer, and drops what the pushes in flight would still answer,
    // before the local data goes.
    registry.addSignOutStep(SignOutStage::stop, QStringLiteral("item transfers"),
                            [&l] { l.get<CloudPersistanceHolder>()->forgetItemTransfers(); });
}

} // namespace quillet
