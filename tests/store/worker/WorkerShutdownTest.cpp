#include "store/worker/RequestWorker.h"
#include "store/worker/WorkerEntry.h"
#include "store/worker/WorkerRegistry.h"
#include "store/worker/WorkerThread.h"

#include "WorkerTestSupport.h"

#include <QCoreApplication>
#include <QThread>

// Each test builds and destroys its own application object: what happens at quit is the point.

using namespace quillet;
using namespace quillet::test;

namespace {

int g_argc = 1;
char g_programName[] = "store_worker_shutdown_test";
char *g_argv[] = {g_programName, nullptr};

// Answers "spinning" and then keeps its thread busy until the thread is asked to stop, so
// neither dispose() nor a shutdown message can end it; only a stop from outside does.
// `alive` is shared only to count the copies of the entry still in existence.
WorkerEntry spinningEntry(std::shared_ptr<int> alive) {
    return WorkerEntry(WorkerEntry::fromFunction([alive](const QVariant &, const WorkerEntry::Reply &reply) {
        reply(QStringLiteral("spinning"));
        while (!QThread::currentThread()->isInterruptionRequested()) QThread::msleep(1);
    }));
}

RequestWorkerEntry silentEntry(std::shared_ptr<int> alive) {
    return RequestWorkerEntry(WorkerEntry::fromFunction([alive](const QVariant &, const WorkerEntry::Reply &) {}));
}

} // namespace

TEST(WorkersAtQuit, AboutToQuitStopsAndWaitsForEveryWorker) {
    QCoreApplication application(g_argc, g_argv);
    auto alive = std::make_shared<int>(0);
    bool spinning = false;
    WorkerThread busy;
    busy.listen([&](const QVariant &) { spinning = true; });
    busy.start(spinningEntry(alive), QStringLiteral("Busy"), {.initialMessage = QVariant(QStringLiteral("go"))});
    RequestWorker idle;
    idle.start(silentEntry(alive), QStringLiteral("Idle"));
    ASSERT_TRUE(runUntil([&] { return spinning && idle.isReady(); }));
    auto unanswered = idle.request(QStringLiteral("never answered"));
    EXPECT_EQ(WorkerRegistry::instance().liveCount(), 2);

    QTimer::singleShot(0, &application, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    EXPECT_EQ(WorkerRegistry::instance().liveCount(), 0);
    EXPECT_EQ(alive.use_count(), 1) << "every thread, and the entry it owned, has been deleted";
    auto error = awaitFailure<WorkerEndedError>(std::move(unanswered));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().contains(QStringLiteral("was stopped"))) << error->what();
}

TEST(WorkersAtQuit, DestroyingTheApplicationStopsAndWaitsForLiveWorkers) {
    auto alive = std::make_shared<int>(0);
    {
        QCoreApplication application(g_argc, g_argv);
        bool spinning = false;
        WorkerThread busy;
        busy.listen([&](const QVariant &) { spinning = true; });
        busy.start(spinningEntry(alive), QStringLiteral("Busy"), {.initialMessage = QVariant(QStringLiteral("go"))});
        ASSERT_TRUE(runUntil([&] { return spinning; }));
        // `busy` goes first: disposed, while its thread keeps spinning; then the application.
    }
    EXPECT_EQ(alive.use_count(), 1) << "the thread, and the entry it owned, has been deleted";
}
