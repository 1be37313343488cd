// First pull sync passes against the test backend on the loopback, every iteration from an
// empty database:
// - a first pass of 10,000 and of 100,000 small items of another device: items per second,
//   the main thread's longest stall while it runs (the gap between two ticks of a 1 ms timer
//   on the main thread) and the growth of the peak resident memory;
// - a page of 300 items with texts of 200 KB (60 MB of rows): the growth of the peak resident
//   memory, and the resident memory 10 s after the pass against before it.
// The backend serves from a process of its own, so its memory and its work are not the
// pass's.

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/sync/SyncWorker.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

constexpr qint64 kLargeRows = 300;
constexpr qint64 kLargeTextChars = 200 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

class PlainTexts : public ItemEncryption {
public:
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes.
double statusBytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() * 1024;
    return 0;
}
double residentBytes() { return statusBytes("VmRSS:"); }
double peakBytes() { return statusBytes("VmHWM:"); }
// Makes the peak the current resident memory (Linux: "5" to clear_refs).
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// Runs the event loop for `ms`, so timers and late replies of the pass run meanwhile.
void idleFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Account {
    QTemporaryDir folder;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<SyncRepository> repository;
};

struct Fixture {
    QProcess server;
    BackendSettings settings;
    std::map<QString, std::unique_ptr<Account>> accounts;
    bool ready = false;

    ~Fixture() {
        for (auto &[email, account] : accounts)
            if (account->cache && !account->cache->isClosed()) awaitTask(account->cache->whenIdle());
        server.closeWriteChannel();
        server.waitForFinished(10000);
    }
};
Fixture *g_fixture = nullptr;

// Starts the backend with one user per benchmark, each owning the rows that benchmark pulls.
bool startServer(Fixture &f) {
    f.server.setProgram(QStringLiteral(QUILLET_BACKEND_SERVER));
    f.server.setArguments({"--user", "small10k@example.org", "pw", "--texts", "10000", "70",   //
                           "--user", "small100k@example.org", "pw", "--texts", "100000", "70", //
                           "--user", "large@example.org", "pw", "--texts", QString::number(kLargeRows),
                           QString::number(kLargeTextChars)});
    f.server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    f.server.start();
    if (!f.server.waitForReadyRead(300000)) return false;
    const QList<QByteArray> words = f.server.readLine().trimmed().split(' ');
    if (words.size() != 2) return false;
    f.settings = BackendSettings{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(words[0].toInt())),
                                 QString::fromLatin1(words[1])};
    return true;
}

Account &account(const QString &email) {
    Fixture &f = *g_fixture;
    std::unique_ptr<Account> &a = f.accounts[email];
    if (a) return *a;
    a = std::make_unique<Account>();
    a->client = std::make_unique<BackendClient>(f.settings, QStringLiteral("Quillet/bench"),
                                                a->folder.filePath("session.json"));
    awaitTask(a->client->signInWithPassword(email, QStringLiteral("pw")));
    a->cache = awaitTask(createLocalCache(a->folder.filePath("cache")));
    a->auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*a->client), a->cache,
                                           std::make_shared<EventHook>());
    a->auth->checkSession();
    a->repository = std::make_shared<SyncRepository>(std::make_shared<SyncRemoteDataSource>(*a->client),
                                                     std::make_shared<PlainTexts>());
    return *a;
}

void BM_FirstPassOfRemoteItems(benchmark::State &state) {
    const qint64 rows = state.range(0);
    Account &a =
        account(rows == 10000 ? QStringLiteral("small10k@example.org") : QStringLiteral("small100k@example.org"));
    double totalMs = 0;
    double worstStallMs = 0;
    double worstPeakGrowth = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        auto database = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), data.path()));
        SyncManagerHolder sync(database, a.auth, a.repository, QStringLiteral("this-device"));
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
        resetPeak();
        const double before = residentBytes();
        QElapsedTimer pass;
        pass.start();
        sinceTick.start();
        ticks.start();
        const Opt<Failure> failure = awaitTask(sync.syncNow(), std::chrono::minutes(10));
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        ticks.stop();
        const double ms = pass.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1e3);
        worstPeakGrowth = std::max(worstPeakGrowth, peakBytes() - before);
        const qint64 stored = database->clipboardItems().count();
        if (failure || stored != rows) {
            state.SkipWithError("the pass did not pull every item");
            return;
        }
        totalMs += ms;
        worstStallMs = std::max(worstStallMs, longestGapNs / 1e6);
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["items_per_s"] = rows / (totalMs / n / 1e3);
    state.counters["longest_main_stall_ms"] = worstStallMs;
    state.counters["peak_growth_MiB"] = worstPeakGrowth / kMiB;
}
BENCHMARK(BM_FirstPassOfRemoteItems)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FirstPassOfRemoteItems)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The rows' bytes as the backend sends them: the texts, one byte a character, and the rest of
// each row.
void BM_PageOf300RowsOf200KB(benchmark::State &state) {
    Account &a = account(QStringLiteral("large@example.org"));
    for (auto _ : state) {
        QTemporaryDir data;
        auto database = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), data.path()));
        SyncManagerHolder sync(database, a.auth, a.repository, QStringLiteral("this-device"));
        awaitTask(sync.worker().merge({}));
        idleFor(500);
        resetPeak();
        const double before = residentBytes();
        QElapsedTimer pass;
        pass.start();
        const Opt<Failure> failure = awaitTask(sync.syncNow(), std::chrono::minutes(5));
        state.SetIterationTime(pass.nsecsElapsed() / 1e9);
        const double peakGrowth = peakBytes() - before;
        if (failure || database->clipboardItems().count() != kLargeRows) {
            state.SkipWithError("the pass did not pull every item");
            return;
        }
        idleFor(10000);
        const double after = residentBytes();
        const double pageBytes = double(kLargeRows) * kLargeTextChars;
        state.counters["page_MiB"] = pageBytes / kMiB;
        state.counters["peak_growth_MiB"] = peakGrowth / kMiB;
        state.counters["peak_growth_x_page"] = peakGrowth / pageBytes;
        state.counters["rss_before_MiB"] = before / kMiB;
        state.counters["rss_10s_after_MiB"] = after / kMiB;
        state.counters["rss_10s_after_growth_MiB"] = (after - before) / kMiB;
    }
}
BENCHMARK(BM_PageOf300RowsOf200KB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Fixture fixtureData;
    g_fixture = &fixtureData;
    if (!startServer(fixtureData)) {
        std::fprintf(stderr, "the backend server did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
