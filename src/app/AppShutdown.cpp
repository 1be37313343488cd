#include "AppShutdown.h"

#include "AppLogger.h"
#include "base/locator/ServiceLocator.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/cache/LocalCache.h"
#include "store/worker/WorkerRegistry.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QThreadPool>
#include <QTimer>

#include <chrono>

namespace quillet {

namespace {

bool g_shuttingDown = false;

// Lets continuations that are already queued (a save after a file copy) run.
QCoro::Task<void> letQueuedWorkRun() {
    for (int round = 0; round < 3; ++round) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(std::chrono::milliseconds(20));
        co_await timer;
    }
}

} // namespace

QCoro::Task<void> shutDownInOrder(ServiceLocator *locator, int exitCode) {
    if (g_shuttingDown) co_return;
    g_shuttingDown = true;
    qCInfo(appLogger) << "Shutting down";
    // Looked up only when they were made: a quit before sign-in builds nothing new.
    if (locator->isInstantiated<OfflinePersistanceHolder>())
        locator->get<OfflinePersistanceHolder>()->stopWatchingClipboard();
    if (locator->isRegistered<ClipboardMonitorService>()) {
        std::shared_ptr<ClipboardMonitorService> monitor = locator->get<ClipboardMonitorService>();
        co_await monitor->stop();
    }
    // File copies and image work in the pool finish, then their saves run.
    QThreadPool::globalInstance()->waitForDone();
    co_await letQueuedWorkRun();
    if (locator->isRegistered<LocalCache>()) {
        std::shared_ptr<LocalCache> cache = locator->get<LocalCache>();
        co_await cache->whenIdle();
        cache->close();
    }
    WorkerRegistry::instance().stopAll();
    qCInfo(appLogger) << "Stopped";
    QCoreApplication::exit(exitCode);
}

} // namespace quillet
