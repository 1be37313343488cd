// Start-up of the real program on the display: the time from starting the process to the
// first painted frame of the sign-in page (fresh data folder) and of the home shell (local
// mode remembered), and the resident memory once the home shell is shown. Then the home
// shell over a history of 10,000, 100,000 and 1,000,000 items: the start must not grow
// with the history.

#include "BenchHistory.h"
#include "store/db/ObjectDatabase.h"
#include "support/PrivateHome.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

namespace {

QProcessEnvironment environmentFor(const QTemporaryDir &home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    quillet::testsupport::addPrivateHome(env, home.path());
    env.insert("QT_LOGGING_RULES", "quillet.app.frames.info=true");
    return env;
}

// Resident memory of a process in KiB, from /proc.
qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Run {
    double seconds = -1;
    qint64 rssKiB = -1;
};

// Starts the program and waits for the first frame of `location`; stops it again.
Run startUntilPainted(const QProcessEnvironment &env, const QByteArray &location, bool measureMemory) {
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    app.start(QStringLiteral(QUILLET_APP_EXECUTABLE), {});
    Run run;
    QByteArray log;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && app.state() != QProcess::NotRunning) {
        app.waitForReadyRead(50);
        log += app.readAll();
        if (log.contains("Painted " + location)) {
            run.seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
    }
    if (measureMemory && run.seconds >= 0) {
        QThread::msleep(1000); // what start-up left behind, not what it is still building
        run.rssKiB = residentKiB(app.processId());
    }
    app.terminate();
    if (!app.waitForFinished(10000)) app.kill();
    return run;
}

void BM_StartToSignInPage(benchmark::State &state) {
    for (auto _ : state) {
        QTemporaryDir home;
        const Run run = startUntilPainted(environmentFor(home), "/login", false);
        if (run.seconds < 0) {
            state.SkipWithError("the sign-in page was not painted (is a display set?)");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_StartToSignInPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The local mode as a first run leaves it: the flag in the cache file.
bool rememberLocalMode(const QTemporaryDir &home) {
    QDir(home.path()).mkpath("data/cache");
    QFile cache(home.filePath("data/cache/local_cache.json"));
    return cache.open(QIODevice::WriteOnly) && cache.write("{\"auth__user_local_signed_in\":true}") >= 0;
}

void BM_StartToHomeShellInLocalMode(benchmark::State &state) {
    QTemporaryDir home;
    const QProcessEnvironment env = environmentFor(home);
    if (!rememberLocalMode(home)) {
        state.SkipWithError("cannot prepare the data folder");
        return;
    }
    qint64 rss = -1;
    for (auto _ : state) {
        const Run run = startUntilPainted(env, "/home", true);
        if (run.seconds < 0) {
            state.SkipWithError("the home shell was not painted (is a display set?)");
            return;
        }
        state.SetIterationTime(run.seconds);
        rss = run.rssKiB;
    }
    state.counters["rss_MiB"] = rss / 1024.0;
}
BENCHMARK(BM_StartToHomeShellInLocalMode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The home shell in local mode over a stored history of state.range(0) items, closed cleanly
// by the run before; with state.range(1) 1, as after a crash (the history's open marker left
// behind), when the whole file is read before the window.
void BM_StartToHomeShellWithHistory(benchmark::State &state) {
    QTemporaryDir home;
    const QProcessEnvironment env = environmentFor(home);
    if (!rememberLocalMode(home)) {
        state.SkipWithError("cannot prepare the data folder");
        return;
    }
    {
        auto db = quillet::ObjectDatabase::open(quillet::allSchemas(), home.filePath("data"));
        quillet::benchsupport::storeHistory(*db, int(state.range(0) / 1000));
    }
    // One start first, as the user's previous one: the file is then as a run leaves it.
    if (startUntilPainted(env, "/home", false).seconds < 0) {
        state.SkipWithError("the home shell was not painted (is a display set?)");
        return;
    }
    for (auto _ : state) {
        if (state.range(1) == 1) {
            QFile marker(home.filePath("data/Quillet-Clipboard-DB.open"));
            if (!marker.open(QIODevice::WriteOnly) || marker.write("open\n") < 0) {
                state.SkipWithError("cannot leave the open marker");
                return;
            }
        }
        const Run run = startUntilPainted(env, "/home", false);
        if (run.seconds < 0) {
            state.SkipWithError("the home shell was not painted (is a display set?)");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["history_MiB"] = QFileInfo(home.filePath("data/Quillet-Clipboard-DB.sqlite")).size() / 1048576.0;
}
BENCHMARK(BM_StartToHomeShellWithHistory)
    ->ArgNames({"items", "after_crash"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
