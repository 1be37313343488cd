// First pull sync passes against the test backend on the loopback, every iteration from an
// empty database:
// - a first pass of 10,000 and of 100,000 small items of another device: items per second,
//   the main thread's longest stall while it runs (the gap between two ticks of a 1 ms timer
//   on the main thread) and the growth of the peak resident memory;
// - a page of 300 items with texts of 200 KB (60 MB of rows), pulled while a home list follows
//   the pass as the home page's does (it reads its first page again when the pass reports
//   pulled items and when it ends): the main thread's longest stall from the start of the pass
//   until the list has read its page after it (and the most CPU time the main thread used in
//   one such stretch, which the machine's load does not lengthen), the growth of the peak
//   resident memory, and the resident memory 5 s and 10 s after the pass against before it.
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
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/browser/home/HomeListeners.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

// The longest gap between two ticks of a 1 ms timer on the main thread, from start() on: the
// longest time the main thread did not come back to its event loop.
class StallProbe {
public:
    StallProbe() {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        m_longestNs = 0;
        m_mostWorkNs = 0;
        m_cpuAtTick = threadCpuNs();
        m_sinceTick.start();
        m_ticks.start();
    }
    // Stops the probe and answers the longest gap, in ms.
    double stop() {
        tick();
        m_ticks.stop();
        return m_longestNs / 1e6;
    }
    // The most CPU time the main thread used between two ticks, in ms: the longest gap less the
    // time the thread waited for a core or a lock.
    double mostWorkMs() const { return m_mostWorkNs / 1e6; }

private:
    void tick() {
        m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
        m_sinceTick.restart();
        const qint64 cpu = threadCpuNs();
        m_mostWorkNs = std::max(m_mostWorkNs, cpu - m_cpuAtTick);
        m_cpuAtTick = cpu;
    }
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
    qint64 m_cpuAtTick = 0;
    qint64 m_mostWorkNs = 0;
};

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

        StallProbe probe;
        resetPeak();
        const double before = residentBytes();
        QElapsedTimer pass;
        pass.start();
        probe.start();
        const Opt<Failure> failure = awaitTask(sync.syncNow(), std::chrono::minutes(10));
        const double stallMs = probe.stop();
        const double ms = pass.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1e3);
        worstPeakGrowth = std::max(worstPeakGrowth, peakBytes() - before);
        const qint64 stored = database->clipboardItems().count();
        if (failure || stored != rows) {
            state.SkipWithError("the pass did not pull every item");
            return;
        }
        totalMs += ms;
        worstStallMs = std::max(worstStallMs, stallMs);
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
        auto sync = std::make_shared<SyncManagerHolder>(database, a.auth, a.repository, QStringLiteral("this-device"));
        awaitTask(sync->worker().merge({}));
        auto local = std::make_shared<ClipboardItemLocalDataSource>(database);
        auto list = std::make_shared<ClipboardHolder>(std::make_shared<OfflineClipboardRepository>(local));
        awaitTask(list->load(true));
        // The pages the list has read, and how many it had read when the pass ended: heard
        // before the list hears it, so the list's reload after the pass is counted after it.
        int pagesRead = 0;
        int pagesAtEnd = -1;
        Subscription counting = list->listen([&](const ClipboardState &, const ClipboardState &next) {
            if (const auto *loaded = next.as<ClipboardState::Loaded>(); loaded && !loaded->loading) ++pagesRead;
        });
        Subscription ending = sync->listen([&](const SyncManagerState &, const SyncManagerState &next) {
            if (next.as<SyncManagerState::Synced>()) pagesAtEnd = pagesRead;
        });
        ItemListSources sources;
        sources.sync = sync;
        HomeListeners following(list, sources);
        idleFor(500);
        StallProbe probe;
        resetPeak();
        const double before = residentBytes();
        QElapsedTimer pass;
        pass.start();
        probe.start();
        Opt<Failure> failure;
        bool passed = false;
        auto run = [&]() -> QCoro::Task<void> {
            auto passing = sync->syncNow();
            failure = co_await std::move(passing);
            passed = true;
        };
        QCoro::Task<void> running = run();
        // As the program's event loop would, objects given up with deleteLater go meanwhile.
        while (!passed && pass.elapsed() < 300000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.SetIterationTime(pass.nsecsElapsed() / 1e9);
        if (!passed) {
            state.SkipWithError("the pass did not end");
            return;
        }
        // The list's reload after the pass is part of what the pass makes the main thread do.
        QElapsedTimer settling;
        settling.start();
        while ((pagesAtEnd < 0 || pagesRead <= pagesAtEnd || list->current().loading) && settling.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const double stallMs = probe.stop();
        const double peakGrowth = peakBytes() - before;
        if (failure || database->clipboardItems().count() != kLargeRows) {
            state.SkipWithError("the pass did not pull every item");
            return;
        }
        if (list->current().items.size() != kItemPageSize) {
            state.SkipWithError("the list did not read its page after the pass");
            return;
        }
        idleFor(5000);
        const double after5s = residentBytes();
        idleFor(5000);
        const double after10s = residentBytes();
        const double pageBytes = double(kLargeRows) * kLargeTextChars;
        state.counters["longest_main_stall_ms"] = stallMs;
        state.counters["most_main_work_ms"] = probe.mostWorkMs();
        state.counters["page_MiB"] = pageBytes / kMiB;
        state.counters["peak_growth_MiB"] = peakGrowth / kMiB;
        state.counters["peak_growth_x_page"] = peakGrowth / pageBytes;
        state.counters["rss_before_MiB"] = before / kMiB;
        state.counters["rss_5s_after_MiB"] = after5s / kMiB;
        state.counters["rss_10s_after_MiB"] = after10s / kMiB;
        state.counters["rss_10s_after_growth_MiB"] = (after10s - before) / kMiB;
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
