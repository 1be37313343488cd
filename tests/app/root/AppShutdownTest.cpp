// "Quit" ends the program in order: nothing new is captured, the JSON cache writes what it
// holds, the workers stop, and the event loop ends with exit code 0. It ends the event loop,
// so it runs in a program of its own.

#include "app/AppShutdown.h"
#include "app/support/RunningApp.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "store/cache/LocalCache.h"
#include "store/worker/WorkerRegistry.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

class AppShutdownTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override { registerServices(); }
    void TearDown() override { shutDown(); }
};

TEST_F(AppShutdownTest, QuitStopsTheCaptureWritesTheCacheAndEndsWithZero) {
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    startRoot();
    auto offline = locator.get<OfflinePersistanceHolder>();
    ASSERT_TRUE(waitUntil([&] { return offline->isWatching(); }));
    auto cache = locator.get<LocalCache>();

    // A change made just before quitting reaches the file.
    cache->setValue(QStringLiteral("written_at_quit"), true);
    QTimer::singleShot(0, [this] { shutDownInOrder(&locator, 0); });
    const int status = QApplication::exec();

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(offline->isWatching());
    EXPECT_FALSE(locator.get<ClipboardMonitorService>()->isWatching());
    EXPECT_TRUE(cache->isClosed());
    EXPECT_EQ(WorkerRegistry::instance().liveCount(), 0);
    QFile file(cache->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).object().value("written_at_quit").toBool());

    // Nothing copied after the quit is captured.
    const int handle = locator.get<ClipboardMonitorService>()->subscribe(
        [](const CapturedContents &) { ADD_FAILURE() << "captured after the quit"; });
    QApplication::clipboard()->setText(QStringLiteral("copied after quitting"));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    locator.get<ClipboardMonitorService>()->unsubscribe(handle);
}

} // namespace
