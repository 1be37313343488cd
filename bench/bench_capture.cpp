// The capture road from a clipboard change to a stored item, over a clipboard of our own
// (no X server, no 100 ms settling wait): a short text, a 1 MB image, and a burst of 1,000
// distinct texts.

#include "clipboard/OfflinePersistanceHolder.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/FakeClipboardPort.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

struct CaptureRig {
    QTemporaryDir dir;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<FakeClipboardPort> port = std::make_shared<FakeClipboardPort>();
    std::shared_ptr<ClipboardMonitorService> monitor = std::make_shared<ClipboardMonitorService>(port);
    std::shared_ptr<AppConfigHolder> config;
    std::unique_ptr<OfflinePersistanceHolder> holder;
    qint64 saved = 0;
    Subscription listening;

    CaptureRig() {
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path(), QStringLiteral("Bench")));
        auto repo = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        monitor->setReadDelay(std::chrono::milliseconds(0));
        holder = std::make_unique<OfflinePersistanceHolder>(nullptr, repo, monitor, config, QStringLiteral("bench"));
        listening = holder->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &s) {
            if (s.is<OfflinePersistanceState::Saved>()) ++saved;
        });
        awaitStart();
    }
    void awaitStart() {
        auto start = holder->startWatchingClipboard();
        while (!holder->isWatching()) QCoreApplication::processEvents();
        config->setDontCopyOver(qint64(1) << 40);
    }
    void waitForSaved(qint64 count) {
        while (saved < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

void BM_CaptureShortText(benchmark::State &state) {
    CaptureRig rig;
    qint64 n = 0;
    for (auto _ : state) {
        rig.port->copy({FakeClipboardItem().text(ClipboardFormat::plainText, QStringLiteral("copied text %1").arg(n))});
        rig.waitForSaved(++n);
    }
}
BENCHMARK(BM_CaptureShortText)->Unit(benchmark::kMicrosecond);

void BM_CaptureOneMegabyteImage(benchmark::State &state) {
    CaptureRig rig;
    QByteArray image(1 << 20, '\0');
    image.replace(0, 8, QByteArray::fromHex("89504e470d0a1a0a"));
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(image.data() + 8), (image.size() - 8) / 4);
    qint64 n = 0;
    for (auto _ : state) {
        rig.port->copy({FakeClipboardItem().file(ClipboardFormat::png, image, QStringLiteral("shot.png"))});
        rig.waitForSaved(++n);
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_CaptureOneMegabyteImage)->Unit(benchmark::kMillisecond);

void BM_ThousandCopiesInARow(benchmark::State &state) {
    for (auto _ : state) {
        CaptureRig rig;
        for (int i = 0; i < 1000; ++i)
            rig.port->copy({FakeClipboardItem().text(ClipboardFormat::plainText, QStringLiteral("burst %1").arg(i))});
        rig.waitForSaved(1000);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandCopiesInARow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quillet.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
