// The home grid with 5,000 cards loaded: applying the list to the model (all at once, and a
// new item put first), painting one screen of cards, and the process's resident memory with
// the cards loaded. Runs on the offscreen platform.

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/PrivateHome.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/browser/list/ClipCardDelegate.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace quillet;

namespace {

constexpr int kItems = 5000;

QList<ClipboardItem> historyOf(int count, qint64 firstId = 1) {
    QList<ClipboardItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        ClipboardItem item;
        switch (i % 4) {
        case 0:
            item = ClipboardItem::fromText(QStringLiteral("Copied text number %1, long enough to wrap over a few lines "
                                                          "of a card in the grid like real notes do.")
                                               .arg(i));
            break;
        case 1:
            item = ClipboardItem::fromUrl(QStringLiteral("https://example.com/articles/%1?ref=home").arg(i));
            break;
        case 2:
            item = ClipboardItem::fromFile(QStringLiteral("/nowhere/report-%1.pdf").arg(i), QStringLiteral(".pdf"),
                                           QStringLiteral("application/pdf"), QStringLiteral("report-%1.pdf").arg(i),
                                           1048576 + i);
            break;
        default:
            item = ClipboardItem::fromText(QStringLiteral("#%1").arg(i % 0xFFFFFF, 6, 16, QLatin1Char('0')),
                                           TextCategory::color);
        }
        item.id = firstId + i;
        items.append(item);
    }
    return items;
}

// VmRSS of /proc/self/status in kB.
double residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

void BM_SetItems5000(benchmark::State &state) {
    const QList<ClipboardItem> items = historyOf(kItems);
    for (auto _ : state) {
        state.PauseTiming();
        ClipListModel model;
        state.ResumeTiming();
        model.setItems(items);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_SetItems5000)->Unit(benchmark::kMillisecond);

void BM_PrependOneTo5000(benchmark::State &state) {
    const QList<ClipboardItem> items = historyOf(kItems);
    const QList<ClipboardItem> prepended = historyOf(1, kItems + 1) + items;
    ClipListModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.setItems(items);
        state.ResumeTiming();
        model.setItems(prepended);
    }
}
BENCHMARK(BM_PrependOneTo5000)->Unit(benchmark::kMillisecond);

void BM_ShowItemsInView5000(benchmark::State &state) {
    const QList<ClipboardItem> items = historyOf(kItems);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<ClipboardListView>();
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        view->showItems(items, true, false);
        view->doItemsLayout();
        benchmark::DoNotOptimize(view->cardRect(kItems - 1));
    }
}
BENCHMARK(BM_ShowItemsInView5000)->Unit(benchmark::kMillisecond);

void BM_PaintOneViewport(benchmark::State &state) {
    ClipboardListView view;
    view.resize(1280, 800);
    view.show();
    view.showItems(historyOf(kItems), true, false);
    view.doItemsLayout();
    QApplication::processEvents();
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Somewhere in the middle of the history.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    const int before = view.cardDelegate()->paintedCardCount();
    for (auto _ : state) {
        target.fill(Qt::white);
        view.viewport()->render(&target);
    }
    state.counters["cards_per_paint"] =
        double(view.cardDelegate()->paintedCardCount() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PaintOneViewport)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryWith5000Cards(benchmark::State &state) {
    const double baseline = residentKilobytes();
    for (auto _ : state) {
        ClipboardListView view;
        view.resize(1280, 800);
        view.show();
        view.showItems(historyOf(kItems), true, false);
        view.doItemsLayout();
        QApplication::processEvents();
        QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&target);
        state.counters["VmRSS_kB"] = residentKilobytes();
        state.counters["VmRSS_growth_kB"] = residentKilobytes() - baseline;
    }
}
BENCHMARK(BM_ResidentMemoryWith5000Cards)->Unit(benchmark::kMillisecond)->Iterations(1);

// A database of 100,000 items, made once for the benchmarks below.
std::shared_ptr<ObjectDatabase> hundredThousandItems() {
    static QTemporaryDir folder;
    static std::shared_ptr<ObjectDatabase> db = [] {
        std::shared_ptr<ObjectDatabase> made(ObjectDatabase::open(allSchemas(), folder.path()));
        qint64 created = 1709287200000000;
        for (int batch = 0; batch < 100; ++batch) {
            QList<ClipboardItem> items = historyOf(1000);
            for (ClipboardItem &item : items) {
                item.id = kAutoIncrementId;
                item.created = DateTime::fromMicrosecondsSinceEpoch(created += 1000000);
                item.modified = item.created;
            }
            made->clipboardItems().putAll(items);
        }
        return made;
    }();
    return db;
}

// The home grid over the database: its list holder feeding the view.
struct HomeGrid {
    explicit HomeGrid(std::shared_ptr<ObjectDatabase> db)
        : holder(std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db))) {
        view.resize(1280, 720);
        view.show();
        holder.listen([this](const ClipboardState &, const ClipboardState &now) { view.showState(now.loaded()); });
    }
    void paint() {
        view.doItemsLayout();
        QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&target);
    }
    ClipboardHolder holder;
    ClipboardListView view;
};

// Opening the home tab with 100,000 items stored: the first page read, shown and painted.
void BM_HomeFirstPageOf100000(benchmark::State &state) {
    auto db = hundredThousandItems();
    for (auto _ : state) {
        HomeGrid grid(db);
        testsupport::awaitTask(grid.holder.load());
        grid.paint();
        if (grid.holder.current().items.size() != 50) {
            const QString why =
                QStringLiteral("the first page did not come: %1 items, stored %2, failure %3")
                    .arg(grid.holder.current().items.size())
                    .arg(db->clipboardItems().count())
                    .arg(grid.holder.current().failure ? grid.holder.current().failure->message() : QString());
            state.SkipWithError(why.toStdString().c_str());
        }
    }
}
BENCHMARK(BM_HomeFirstPageOf100000)->Unit(benchmark::kMillisecond);

// "Load More" ten times after the first page, each page shown and painted.
void BM_HomeTenMorePagesOf100000(benchmark::State &state) {
    auto db = hundredThousandItems();
    for (auto _ : state) {
        state.PauseTiming();
        HomeGrid grid(db);
        testsupport::awaitTask(grid.holder.load());
        grid.paint();
        state.ResumeTiming();
        for (int page = 0; page < 10; ++page) {
            testsupport::awaitTask(grid.holder.load());
            grid.paint();
        }
        if (grid.holder.current().items.size() != 550) state.SkipWithError("the pages did not come");
    }
}
BENCHMARK(BM_HomeTenMorePagesOf100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    testsupport::usePrivateHome(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
