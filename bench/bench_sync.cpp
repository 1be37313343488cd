// One first pull sync pass of 10,000 items of another device against the test backend on
// the loopback: the pass's whole time, items per second, and the main thread's longest stall
// while it runs (the gap between two ticks of a 1 ms timer on the main thread). Every
// iteration starts from an empty database. The test backend serves from a thread of its own,
// so its work shares the machine with the pass, as a real server does not.

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/sync/SyncWorker.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "servers/backend/TestBackend.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

constexpr int kRemoteItems = 10000;

class PlainTexts : public ItemEncryption {
public:
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

struct Fixture {
    QTemporaryDir folder;
    testbackend::TestBackend backend;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<SyncRepository> repository;
    bool ready = false;
};
Fixture *g_fixture = nullptr;

Fixture &fixture() {
    Fixture &f = *g_fixture;
    if (f.ready) return f;
    f.backend.start();
    const QString userId = f.backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("pw"));
    for (int i = 0; i < kRemoteItems; ++i) {
        ClipboardItem item = ClipboardItem::fromText(
            QStringLiteral("a text copied on the other device, number %1, of some ordinary length").arg(i),
            std::nullopt, userId);
        item.deviceId = QStringLiteral("other-device");
        item.modified = DateTime::now().addSeconds(-3600 + i % 3000).toUtc();
        f.backend.insertRow(kItemsTable, item.toJson().toQJsonObject());
    }
    f.client = std::make_unique<BackendClient>(BackendSettings{f.backend.url(), f.backend.apiKey()},
                                               QStringLiteral("Quillet/bench"), f.folder.filePath("session.json"));
    awaitTask(f.client->signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("pw")));
    f.cache = awaitTask(createLocalCache(f.folder.filePath("cache")));
    f.auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*f.client), f.cache,
                                          std::make_shared<EventHook>());
    f.auth->checkSession();
    f.repository = std::make_shared<SyncRepository>(std::make_shared<SyncRemoteDataSource>(*f.client),
                                                    std::make_shared<PlainTexts>());
    f.ready = true;
    return f;
}

void BM_FirstPassOf10000RemoteItems(benchmark::State &state) {
    Fixture &f = fixture();
    double totalMs = 0;
    double worstStallMs = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        auto database = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), data.path()));
        SyncManagerHolder sync(database, f.auth, f.repository, QStringLiteral("this-device"));
        awaitTask(sync.worker().merge({})); // the worker is up before the clock starts

        QElapsedTimer sinceTick;
        qint64 longestGapNs = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QElapsedTimer pass;
        pass.start();
        sinceTick.start();
        ticks.start();
        const Opt<Failure> failure = awaitTask(sync.syncNow(), std::chrono::minutes(5));
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        ticks.stop();
        const double ms = pass.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1e3);
        const qint64 stored = database->clipboardItems().count();
        if (failure || stored != kRemoteItems) {
            state.SkipWithError("the pass did not pull every item");
            return;
        }
        totalMs += ms;
        worstStallMs = std::max(worstStallMs, longestGapNs / 1e6);
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["items_per_s"] = kRemoteItems / (totalMs / n / 1e3);
    state.counters["longest_main_stall_ms"] = worstStallMs;
}
BENCHMARK(BM_FirstPassOf10000RemoteItems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Fixture fixtureData;
    g_fixture = &fixtureData;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fixtureData.cache && !fixtureData.cache->isClosed()) awaitTask(fixtureData.cache->whenIdle());
    return 0;
}
