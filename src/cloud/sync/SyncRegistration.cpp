#include "SyncRegistration.h"

#include "Reachability.h"
#include "SntpClient.h"
#include "SyncManagerHolder.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "store/db/ObjectDatabase.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"

namespace quillet {

namespace {

// The item encryption of the running app, found when it is first needed, so the features may
// register it after this one. Without one, items pass unchanged.
class RegisteredItemEncryption : public ItemEncryption {
public:
    explicit RegisteredItemEncryption(ServiceLocator &locator) : m_locator(locator) {}

    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override {
        if (ItemEncryption *encryption = found()) co_return co_await encryption->encryptItemForUpload(std::move(item));
        co_return item;
    }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override {
        if (ItemEncryption *encryption = found()) co_return co_await encryption->decryptItem(std::move(item));
        co_return item;
    }

private:
    ItemEncryption *found() {
        if (!m_found && m_locator.isRegistered<ItemEncryption>()) m_found = m_locator.get<ItemEncryption>();
        return m_found.get();
    }

    ServiceLocator &m_locator;
    std::shared_ptr<ItemEncryption> m_found;
};

} // namespace

void registerSync(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    l.registerLazySingleton<SyncRepository>([&l] {
        return std::make_shared<SyncRepository>(l.get<SyncRemoteDataSource>(tags::remote),
                                                std::make_shared<RegisteredItemEncryption>(l));
    });
    auto config = l.get<AppConfigHolder>();
    SyncManagerHolder::Options options;
    // Switched off in the settings, or with the clock flagged, no pass runs; a pass first waits
    // for a device-time check under way.
    options.isEnabled = [config] { return config->isSyncEnabled(); };
    options.clockChecked = [config] { return config->clockChecked(); };
    l.registerSingleton<SyncManagerHolder>(
        std::make_shared<SyncManagerHolder>(l.get<ObjectDatabase>(), l.get<AuthHolder>(), l.get<SyncRepository>(),
                                            *l.get<QString>(tags::deviceId), std::move(options)));

    // A logout stops the timer and the pass in flight first, and forgets the last sync with the
    // other holders.
    registry.addSignOutStep(SignOutStage::stop, QStringLiteral("sync manager"),
                            [&l] { return l.get<SyncManagerHolder>()->stopSyncing(); });
    registry.addSignOutStep(SignOutStage::reset, QStringLiteral("sync status"),
                            [&l] { l.get<SyncManagerHolder>()->resetSyncManager(); });

    auto sntp = std::make_shared<SntpClient>(SntpServer::fromDeployment(), std::function<DateTime()>(),
                                             sntpTimeoutFromDeployment());
    l.registerSingleton<DeviceTimeCheck>(
        std::make_shared<DeviceTimeCheck>(config, [sntp] { return sntp->currentTime(); }));
    l.registerLazySingleton<ReachabilitySource>([] { return std::make_shared<NetworkReachability>(); });
}

} // namespace quillet
