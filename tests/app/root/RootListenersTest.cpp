// The settings and sync-manager listeners of the root over real holders: the settings of a
// load start the auto-sync timer even when they are the defaults, switching sync off stops it,
// a flagged clock asks for the warning, and a refused pass reaches the user.

#include "app/root/RootListeners.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/sync/SyncFixture.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/FakeClipboardPort.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <QWidget>

using namespace quillet;
using namespace quillet::synctest;
using namespace quillet::testsupport;

TEST_F(SyncFixture, TheSettingsOfEveryLoadRunTheAutoSyncAndAFlaggedClockTheWarning) {
    sync.reset();
    QWidget window;
    SnackbarHost *messenger = SnackbarHost::install(&window);
    auto config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(database), nullptr);
    // As the app builds it: no pass while sync is switched off or the clock is flagged.
    SyncManagerHolder::Options options;
    options.isEnabled = [config] { return config->isSyncEnabled(); };
    options.clockChecked = [config] { return config->clockChecked(); };
    auto holder = std::make_shared<SyncManagerHolder>(database, auth, repository, kThisDevice, options);
    auto repository =
        std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(database));
    auto monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>());
    RootListeners::Services services;
    services.config = config;
    services.offline = std::make_shared<OfflinePersistanceHolder>(auth, repository, monitor, config, kThisDevice);
    services.sync = holder;
    int warnings = 0;
    services.showClockWarningOnce = [&] { ++warnings; };
    RootListeners listeners(services);

    // The defaults: sync on, every 60 s.
    awaitTask(config->loadConfig());
    EXPECT_TRUE(holder->isAutoSyncRunning());
    awaitTask(config->setEnableSync(false));
    EXPECT_FALSE(holder->isAutoSyncRunning());
    // Switched off, a pass sends nothing and says why.
    backend.clearRequests();
    const Opt<Failure> off = awaitTask(holder->syncNow());
    EXPECT_TRUE(off && off->hasCode("sync-not-enabled"));
    EXPECT_TRUE(backend.requests().isEmpty());
    awaitTask(config->setEnableSync(true));
    EXPECT_TRUE(holder->isAutoSyncRunning());
    awaitTask(config->setAutoSyncInterval(0));
    EXPECT_FALSE(holder->isAutoSyncRunning());
    // A new load starts from the stored settings again.
    awaitTask(config->setAutoSyncInterval(30));
    holder->stopAutoSync();
    awaitTask(config->loadConfig());
    EXPECT_TRUE(holder->isAutoSyncRunning());

    EXPECT_EQ(warnings, 0);
    config->setClockUnSynced(true);
    EXPECT_EQ(warnings, 1);
    config->setClockUnSynced(false);

    // A refused pass is shown.
    EXPECT_FALSE(awaitTask(holder->syncNow()));
    ASSERT_TRUE(awaitTask(holder->syncNow()));
    ASSERT_TRUE(messenger->queue().current());
    EXPECT_TRUE(messenger->queue().current()->text.startsWith("Too frequent request. Try after "));
    holder->stopAutoSync();
}
