/*
 * Fills the locator at start-up in three steps, each finished before the next: the backend client
 * with its remote data sources; the local cache, database, settings and clipboard services; then
 * the features. What has to be opened or read first is registered asynchronously and awaited, so
 * later code can look it up directly. Much of the rest is lazy factories, which may name services
 * registered later. One interface can be registered more than once, told apart by its tag, as the
 * remote and local data sources are.
 */
#include "ServiceRegistration.h"

#include "AppLogger.h"
#include "FeatureRegistration.h"
#include "base/registry/AppRegistry.h"
#include "base/registry/ServiceTags.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "clipboard/system/SystemClipboardPort.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/tables/ClipCollectionRemoteDataSource.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "desktop/AddressOpener.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowFocusService.h"
#include "desktop/x11/XdgUrlOpener.h"
#include "store/DeploymentConfig.h"
#include "store/EventHook.h"
#include "store/LocalData.h"
#include "store/Paths.h"
#include "store/cache/LocalCache.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipCollectionLocalDataSource.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/BackendWriteGate.h"

#include <QDir>
#include <QLocale>

namespace quillet {

// Takes its arguments by value because it is a coroutine: the copies live in its frame, while the
// strings the caller passes come from look-ups whose results are gone after the call.
QCoro::Task<std::shared_ptr<BackendClient>> createBackendClient(QString url, QString key, PackageInfo package) {
    const QString userAgent = backendUserAgent(package.version, package.buildNumber, QStringLiteral("linux"),
                                               osVersionText(), QLocale::system().name(), package.installerStore);
    BackendSettings settings{QUrl(url), key};
    // Missing settings only log a warning. The client is built all the same, so the remote data
    // sources that look it up still get an object.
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
    // The URL, the key and the device id are all registered as QString, so a look-up needs the tag
    // to get the right one.
    l.registerFactory<QString>([url] { return std::make_shared<QString>(url); }, tags::supabaseUrl);
    l.registerFactory<QString>([key] { return std::make_shared<QString>(key); }, tags::supabaseKey);
    // The package info is dereferenced without a check, so the caller must set it. It comes from
    // `desktop` because the locator gets its PackageInfo only at the end of initServiceLocator.
    const PackageInfo package = *desktop.packageInfo;
    // A plain lambda that returns the coroutine's task: its captures are copied into the
    // parameters of createBackendClient, so the task does not refer back to the lambda.
    std::function<QCoro::Task<std::shared_ptr<BackendClient>>()> makeClient = [&l, package]() {
        return createBackendClient(*l.get<QString>(tags::supabaseUrl), *l.get<QString>(tags::supabaseKey), package);
    };
    co_await l.registerSingletonAsync<BackendClient>(std::move(makeClient));
    // The data sources receive the client itself and not its shared_ptr, so they are given no
    // share in its ownership.
    l.registerLazySingleton<SyncRemoteDataSource>(
        [&l] { return std::make_shared<SyncRemoteDataSource>(*l.get<BackendClient>()); }, tags::remote);
    l.registerLazySingleton<ClipboardItemDataSource>(
        [&l] { return std::make_shared<ClipboardItemRemoteDataSource>(*l.get<BackendClient>()); }, tags::remote);
    l.registerLazySingleton<ClipCollectionDataSource>(
        [&l] { return std::make_shared<ClipCollectionRemoteDataSource>(*l.get<BackendClient>()); }, tags::remote);
}

QCoro::Task<void> registerAppModule(ServiceLocator *locator, DesktopServices desktop) {
    ServiceLocator &l = *locator;
    // The window is optional: without one, DesktopWindow stays unregistered and code that wants it
    // has to check first.
    if (desktop.window) l.registerSingleton<DesktopWindow>(desktop.window);
    std::function<QCoro::Task<std::shared_ptr<LocalCache>>()> makeCache = [] { return openLocalCache(); };
    co_await l.registerSingletonAsync<LocalCache>(std::move(makeCache));
    // Built at once, so shutDownInOrder needs only isRegistered before it looks the monitor up;
    // the lazy OfflinePersistanceHolder needs isInstantiated there.
    l.registerSingleton<ClipboardMonitorService>(
        std::make_shared<ClipboardMonitorService>(std::make_shared<SystemClipboardPort>()));
    std::function<QCoro::Task<std::shared_ptr<ObjectDatabase>>()> makeDatabase = [] { return openLocalDatabase(); };
    // Awaited before the settings below, because AppConfigHolder is built at once and its
    // repository needs the open database.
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
    // This look-up runs the lazy AppConfigRepository factory right away, so that factory and the
    // database must already be registered.
    l.registerSingleton<AppConfigHolder>(
        std::make_shared<AppConfigHolder>(l.get<AppConfigRepository>(), desktop.launchAtStartup));
    l.registerLazySingleton<BackendWriteGate>(
        [&l] { return std::make_shared<BackendWriteGate>(l.get<AppConfigHolder>()); });
    l.registerLazySingleton<ClipboardRepository>(
        [&l] { return std::make_shared<OfflineClipboardRepository>(l.get<ClipboardItemDataSource>(tags::local)); },
        tags::offline);
    l.registerLazySingleton<ClipCollectionRepository>([&l] {
        // Remote first, then local: both arguments have the same type, so swapping them would
        // still compile.
        return std::make_shared<ClipCollectionRepository>(l.get<ClipCollectionDataSource>(tags::remote),
                                                          l.get<ClipCollectionDataSource>(tags::local),
                                                          l.get<BackendWriteGate>());
    });
    l.registerSingleton<WindowFocusService>(std::make_shared<WindowFocusService>());
    l.registerSingleton<AddressOpener>(std::make_shared<XdgUrlOpener>());
    // AuthHolder is not registered by this function or by the backend module. The factory must
    // therefore not run until the features have been registered.
    l.registerLazySingleton<OfflinePersistanceHolder>([&l] {
        return std::make_shared<OfflinePersistanceHolder>(
            l.get<AuthHolder>(), l.get<ClipboardRepository>(tags::offline), l.get<ClipboardMonitorService>(),
            l.get<AppConfigHolder>(), *l.get<QString>(tags::deviceId));
    });
}

namespace {

// What a logout does to the core services: the capture stops first, the captured files and
// the local database go last.
void addCoreSignOutSteps(AppRegistry &registry) {
    // The steps look their services up when the logout runs, so they can be added before
    // AuthHolder, which the persistence holder needs, is registered.
    ServiceLocator &l = registry.locator();
    registry.addSignOutStep(SignOutStage::stop, QStringLiteral("capture"),
                            [&l] { l.get<OfflinePersistanceHolder>()->stopWatchingClipboard(); });
    // What waits for the clock to be found right belongs to the account that leaves.
    registry.addSignOutStep(SignOutStage::stop, QStringLiteral("held backend writes"),
                            [&l] { l.get<BackendWriteGate>()->dropAll(); });
    registry.addSignOutStep(SignOutStage::wipe, QStringLiteral("offline files"), [] { return deleteOfflineFolder(); });
    // The language stays what the sign-in page shows after the logout.
    registry.addSignOutStep(SignOutStage::wipe, QStringLiteral("local database"), [&l] {
        // The locale is an argument, so it is read from the settings before the function that
        // clears the database starts.
        clearLocalDatabase(*l.get<ObjectDatabase>(), l.get<AppConfigHolder>()->config().effectiveLocale());
    });
}

} // namespace

// The features come last because registerSync builds the sync manager at once, and what it is
// built from must be there by then. `desktop` is copied into both modules since it is still read
// afterwards.
QCoro::Task<void> initServiceLocator(ServiceLocator *locator, DesktopServices desktop) {
    co_await registerBackendModule(locator, desktop);
    co_await registerAppModule(locator, desktop);
    auto registry = std::make_shared<AppRegistry>(*locator);
    addCoreSignOutSteps(*registry);
    registerFeatures(*registry);
    // The registry enters the locator only now. While the features register, they have to use the
    // reference they are passed and cannot look it up.
    locator->registerSingleton<AppRegistry>(registry);
    auto package = desktop.packageInfo;
    std::function<QCoro::Task<std::shared_ptr<PackageInfo>>()> makePackage =
        [package]() -> QCoro::Task<std::shared_ptr<PackageInfo>> { co_return package; };
    co_await locator->registerSingletonAsync<PackageInfo>(std::move(makePackage));
}

// Fills the locator that serviceLocator() returns, whereas initServiceLocator works on whichever
// one it is given. Services can be relied on only once this task has been awaited to its end.
QCoro::Task<void> configureDependencies(DesktopServices desktop) {
    co_await initServiceLocator(&serviceLocator(), std::move(desktop));
}

} // namespace quillet
