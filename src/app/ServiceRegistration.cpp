#include "ServiceRegistration.h"

#include "AppLogger.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "clipboard/system/SystemClipboardPort.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/tables/ClipCollectionRemoteDataSource.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowFocusService.h"
#include "store/DeploymentConfig.h"
#include "store/EventHook.h"
#include "store/Paths.h"
#include "store/cache/LocalCache.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipCollectionLocalDataSource.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/window/WindowActionHolder.h"

#include <QDir>
#include <QLocale>
#include <QWidget>

namespace quillet {

namespace tags {
const QString supabaseUrl = QStringLiteral("supabase_url");
const QString supabaseKey = QStringLiteral("supabase_key");
const QString remote = QStringLiteral("remote");
const QString local = QStringLiteral("local");
const QString offline = QStringLiteral("offline");
const QString deviceId = QStringLiteral("device_id");
} // namespace tags

QCoro::Task<std::shared_ptr<BackendClient>> createBackendClient(QString url, QString key, PackageInfo package) {
    const QString userAgent = backendUserAgent(package.version, package.buildNumber, QStringLiteral("linux"),
                                               osVersionText(), QLocale::system().name(), package.installerStore);
    BackendSettings settings{QUrl(url), key};
    if (!settings.isConfigured())
        qCWarning(appLogger) << "No backend is configured: accounts and sync are not available";
    const QString sessionFile = QDir(Paths::dataFolder()).filePath(QStringLiteral("session.json"));
    co_return std::make_shared<BackendClient>(std::move(settings), userAgent, sessionFile);
}

QCoro::Task<void> registerBackendModule(ServiceLocator *locator, DesktopServices desktop) {
    ServiceLocator &l = *locator;
    // Read once: the factories hand out the same settings at every look-up.
    const BackendSettings settings = BackendSettings::load(deploymentConfigFile());
    const QString url = settings.url.toString();
    const QString key = settings.key;
    l.registerFactory<QString>([url] { return std::make_shared<QString>(url); }, tags::supabaseUrl);
    l.registerFactory<QString>([key] { return std::make_shared<QString>(key); }, tags::supabaseKey);
    const PackageInfo package = *desktop.packageInfo;
    std::function<QCoro::Task<std::shared_ptr<BackendClient>>()> makeClient = [&l, package]() {
        return createBackendClient(*l.get<QString>(tags::supabaseUrl), *l.get<QString>(tags::supabaseKey), package);
    };
    co_await l.registerSingletonAsync<BackendClient>(std::move(makeClient));
    l.registerLazySingleton<AuthRepository>([&l] { return std::make_shared<AuthRepository>(*l.get<BackendClient>()); });
    l.registerLazySingleton<SyncRemoteDataSource>(
        [&l] { return std::make_shared<SyncRemoteDataSource>(*l.get<BackendClient>()); }, tags::remote);
    l.registerLazySingleton<ClipboardItemDataSource>(
        [&l] { return std::make_shared<ClipboardItemRemoteDataSource>(*l.get<BackendClient>()); }, tags::remote);
    l.registerLazySingleton<ClipCollectionDataSource>(
        [&l] { return std::make_shared<ClipCollectionRemoteDataSource>(*l.get<BackendClient>()); }, tags::remote);
}

QCoro::Task<void> registerAppModule(ServiceLocator *locator, DesktopServices desktop) {
    ServiceLocator &l = *locator;
    if (desktop.window) {
        std::shared_ptr<DesktopWindow> window = desktop.window;
        l.registerSingleton<DesktopWindow>(window);
        // A new holder at each look-up; its compact strip is as high as the window is now.
        l.registerFactory<WindowActionHolder>([window] {
            const QWidget *widget = window->widget();
            return std::make_shared<WindowActionHolder>(window, widget ? widget->height() : 0);
        });
    }
    std::function<QCoro::Task<std::shared_ptr<LocalCache>>()> makeCache = [] { return openLocalCache(); };
    co_await l.registerSingletonAsync<LocalCache>(std::move(makeCache));
    l.registerSingleton<ClipboardMonitorService>(
        std::make_shared<ClipboardMonitorService>(std::make_shared<SystemClipboardPort>()));
    std::function<QCoro::Task<std::shared_ptr<ObjectDatabase>>()> makeDatabase = [] { return openLocalDatabase(); };
    co_await l.registerSingletonAsync<ObjectDatabase>(std::move(makeDatabase));
    l.registerLazySingleton<AppConfigRepository>(
        [&l] { return std::make_shared<LocalAppConfigRepository>(l.get<ObjectDatabase>()); });
    l.registerLazySingleton<EventHook>([] { return std::make_shared<EventHook>(); });
    std::function<QCoro::Task<std::shared_ptr<QString>>()> makeDeviceId =
        []() -> QCoro::Task<std::shared_ptr<QString>> { co_return std::make_shared<QString>(readDeviceId()); };
    co_await l.registerSingletonAsync<QString>(std::move(makeDeviceId), tags::deviceId);
    l.registerLazySingleton<ClipCollectionDataSource>(
        [&l] { return std::make_shared<ClipCollectionLocalDataSource>(l.get<ObjectDatabase>()); }, tags::local);
    l.registerLazySingleton<ClipboardItemDataSource>(
        [&l] { return std::make_shared<ClipboardItemLocalDataSource>(l.get<ObjectDatabase>()); }, tags::local);
    l.registerSingleton<AppConfigHolder>(
        std::make_shared<AppConfigHolder>(l.get<AppConfigRepository>(), desktop.launchAtStartup));
    l.registerLazySingleton<ClipboardRepository>(
        [&l] { return std::make_shared<OfflineClipboardRepository>(l.get<ClipboardItemDataSource>(tags::local)); },
        tags::offline);
    l.registerLazySingleton<ClipCollectionRepository>([&l] {
        return std::make_shared<ClipCollectionRepository>(l.get<ClipCollectionDataSource>(tags::remote),
                                                          l.get<ClipCollectionDataSource>(tags::local));
    });
    l.registerSingleton<AuthHolder>(
        std::make_shared<AuthHolder>(l.get<AuthRepository>(), l.get<LocalCache>(), l.get<EventHook>()));
    l.registerLazySingleton<ClipCollectionHolder>([&l] {
        auto local = std::make_shared<ClipCollectionRepository>(nullptr, l.get<ClipCollectionDataSource>(tags::local));
        return std::make_shared<ClipCollectionHolder>(l.get<AuthHolder>(), l.get<ClipCollectionRepository>(),
                                                      *l.get<QString>(tags::deviceId), std::move(local));
    });
    l.registerFactory<ClipboardHolder>(
        [&l] { return std::make_shared<ClipboardHolder>(l.get<ClipboardRepository>(tags::offline)); });
    l.registerSingleton<WindowFocusService>(std::make_shared<WindowFocusService>());
    l.registerLazySingleton<OfflinePersistanceHolder>([&l] {
        return std::make_shared<OfflinePersistanceHolder>(
            l.get<AuthHolder>(), l.get<ClipboardRepository>(tags::offline), l.get<ClipboardMonitorService>(),
            l.get<AppConfigHolder>(), *l.get<QString>(tags::deviceId));
    });
}

QCoro::Task<void> initServiceLocator(ServiceLocator *locator, DesktopServices desktop) {
    co_await registerBackendModule(locator, desktop);
    co_await registerAppModule(locator, desktop);
    auto package = desktop.packageInfo;
    std::function<QCoro::Task<std::shared_ptr<PackageInfo>>()> makePackage =
        [package]() -> QCoro::Task<std::shared_ptr<PackageInfo>> { co_return package; };
    co_await locator->registerSingletonAsync<PackageInfo>(std::move(makePackage));
}

QCoro::Task<void> configureDependencies(DesktopServices desktop) {
    co_await initServiceLocator(&serviceLocator(), std::move(desktop));
}

} // namespace quillet
