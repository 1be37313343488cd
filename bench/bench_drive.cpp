// Uploading a 100 MB file to the drive and downloading it again over loopback: the throughput
// of each, and how far the resident memory of this process rises above where it was when the
// transfer started (the peak, "VmHWM", is reset before each run). The drive runs as a program of
// its own, so its copy of the file does not count. Goal: a peak growth under three chunks
// (30 MiB).

#include "cloud/drive/DriveService.h"
#include "support/AwaitTask.h"
#include "support/PrivateHome.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace quillet;

namespace {

constexpr qint64 kFileSize = 100LL * 1000 * 1000;
constexpr std::chrono::milliseconds kTransferLimit{300000};

struct Fixture {
    QTemporaryDir dir;
    QProcess server;
    QUrl root;
    QString source;
    Opt<QString> uploadedId;
};
Fixture *g_fixture = nullptr;

qint64 statusKilobytes(const QByteArray &field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Lets VmHWM start again from the current resident size.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void report(benchmark::State &state, qint64 peakGrowthKiB) {
    const double growthMiB = double(peakGrowthKiB) / 1024.0;
    state.counters["peak_growth_MiB"] = growthMiB;
    state.counters["peak_growth_chunks"] = growthMiB * 1024 * 1024 / double(DriveService::kChunkSize);
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

ClipboardItem sourceItem() {
    ClipboardItem item = ClipboardItem::fromFile(g_fixture->source, ".bin", "application/octet-stream",
                                                 QStringLiteral("big"), kFileSize);
    item.id = 1;
    return item;
}

void BM_Upload100MB(benchmark::State &state) {
    DriveService service(g_fixture->root, g_fixture->dir.filePath("offline"));
    service.setAccessToken(QStringLiteral("drive-token"));
    qint64 peak = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 baseline = statusKilobytes("VmRSS:");
        const Result<ClipboardItem> r = testsupport::awaitTask(service.uploadDriveFile(sourceItem()), kTransferLimit);
        peak = std::max(peak, statusKilobytes("VmHWM:") - baseline);
        if (r.isFailure()) {
            state.SkipWithError(r.failure().message().toStdString().c_str());
            return;
        }
        g_fixture->uploadedId = r.value().driveFileId;
    }
    report(state, peak);
}
BENCHMARK(BM_Upload100MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Download100MB(benchmark::State &state) {
    if (!g_fixture->uploadedId) {
        state.SkipWithError("nothing was uploaded");
        return;
    }
    DriveService service(g_fixture->root, g_fixture->dir.filePath("offline"));
    service.setAccessToken(QStringLiteral("drive-token"));
    ClipboardItem item = sourceItem();
    item.localPath = std::nullopt;
    item.driveFileId = g_fixture->uploadedId;
    qint64 peak = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 baseline = statusKilobytes("VmRSS:");
        const Result<ClipboardItem> r = testsupport::awaitTask(service.downloadDriveFile(item), kTransferLimit);
        peak = std::max(peak, statusKilobytes("VmHWM:") - baseline);
        if (r.isFailure()) {
            state.SkipWithError(r.failure().message().toStdString().c_str());
            return;
        }
        state.PauseTiming();
        if (QFile(*r.value().localPath).size() != kFileSize) state.SkipWithError("the download is incomplete");
        QFile::remove(*r.value().localPath);
        state.ResumeTiming();
    }
    report(state, peak);
}
BENCHMARK(BM_Download100MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Fixture fixture;
    testsupport::usePrivateHome(fixture.dir.path());
    fixture.server.setProgram(QStringLiteral(QUILLET_DRIVE_SERVER));
    fixture.server.start();
    if (!fixture.server.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the drive server did not start\n");
        return 1;
    }
    const int port = fixture.server.readLine().trimmed().toInt();
    fixture.root = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    fixture.source = fixture.dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(fixture.source);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i) block[i] = char((i * 131) & 0xff);
        for (qint64 written = 0; written < kFileSize; written += block.size())
            file.write(block.constData(), std::min<qint64>(block.size(), kFileSize - written));
    }
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture = nullptr;
    fixture.server.closeWriteChannel();
    fixture.server.waitForFinished(10000);
    return 0;
}
