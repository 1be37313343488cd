// The settings and sync-manager listeners of the root over real holders: the settings of a
// load start the auto-sync timer even when they are the defaults, switching sync off stops it,
// a flagged clock asks for the warning, and a refused pass reaches the user, after what a
// manual sync's pass told on its way.

#include "app/root/RootListeners.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/sync/SyncFixture.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/FakeClipboardPort.h"
#include "ui/browser/frame/ManualSync.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <QWidget>

using namespace quillet;
using namespace quillet::synctest;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;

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

// Ctrl+R while the timer's pass runs, with the root listener showing the pass's failed states as
// the app wires it: "Syncing" stays until the pass answers, coming back after what the pass
// tells on its way, and the outcome comes after the bars the pass raised, each for its time.
TEST_F(SyncFixture, AManualSyncShowsWhatThePassToldAndThenItsOutcome) {
    std::shared_ptr<SyncManagerHolder> holder(std::move(sync));
    QWidget window;
    window.resize(800, 600);
    SnackbarHost *messenger = SnackbarHost::install(&window);
    auto config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(database), nullptr);
    auto local = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(database));
    auto monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>());
    RootListeners::Services services;
    services.config = config;
    services.offline = std::make_shared<OfflinePersistanceHolder>(auth, local, monitor, config, kThisDevice);
    services.sync = holder;
    RootListeners listeners(services);
    SnackbarQueue &queue = messenger->queue();
    const auto shown = [&] { return queue.current() ? queue.current()->text : QString(); };
    // As the bar's own timer ends it.
    const auto timePasses = [&] { queue.hideCurrent(SnackbarClosedReason::timeout); };
    QStringList texts;
    QObject::connect(&queue, &SnackbarQueue::currentChanged, [&] {
        if (queue.current()) texts << shown();
    });

    seedText("fine");
    awaitTask(manualSync(holder, &window));
    EXPECT_EQ(shown(), "Done");
    queue.clear();

    // The only new row cannot be read: its warning, then "Done".
    advance(20);
    QJsonObject row = textRow("broken", 1);
    row["type"] = QStringLiteral("hologram");
    backend.insertRow(kItemsTable, row);
    texts.clear();
    awaitTask(manualSync(holder, &window));
    EXPECT_EQ(shown(), "Entries that could not be read were skipped during sync: 1") << texts.join(", ").toStdString();
    EXPECT_EQ(queue.scheduledDuration(), std::chrono::milliseconds(4000));
    timePasses();
    EXPECT_EQ(shown(), "Done") << texts.join(", ").toStdString();
    queue.clear();

    // Ctrl+R during the timer's pass, whose collection page fails while its item page is held.
    advance(20);
    backend.injectFault(BackendFault::respond("GET", "/rest/v1/clip_collections", 503, R"({"message":"boom"})"));
    backend.injectFault(BackendFault::hold("GET", "/rest/v1/clipboard_items").forTimes(1));
    texts.clear();
    QCoro::Task<Opt<Failure>> timerPass = holder->syncNow({.silent = true, .force = true});
    QCoro::Task<void> asked = manualSync(holder, &window);
    ASSERT_TRUE(waitUntil([&] { return shown() == "boom" && backend.heldCount() == 1; }))
        << texts.join(", ").toStdString();
    timePasses();
    EXPECT_EQ(shown(), "Syncing") << "the pass still runs";
    EXPECT_FALSE(asked.isReady());
    backend.releaseHeld();
    awaitTask(std::move(timerPass));
    awaitTask(std::move(asked));
    EXPECT_EQ(shown(), "boom") << "the outcome";
    EXPECT_EQ(queue.waitingCount(), 0);
    EXPECT_EQ(texts, (QStringList{"Syncing", "boom", "Syncing", "boom"}));
}
