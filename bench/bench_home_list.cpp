// The home grid with 5,000 cards loaded: applying the list to the model (all at once, and a
// new item put first), painting one screen of cards, and the resident memory with the cards
// loaded; and over a history of 100,000 items, the first page, ten more, and 200 pages one
// after another (10,000 cards) with the time of the first and of the last page. Runs on the
// offscreen platform.
//
// A page is asked for where the user asks for it: scrolled to the end of the grid, where the
// "Load More" cell is. Its time is the read, the rows applied to the model and one paint of
// the viewport, as the event loop would do it (no layout beyond the one the change needs).
//
// Resident memory and the 200 pages are measured in a fresh run of this program
// (--memory-run), so nothing an earlier benchmark left on the heap counts; its first paint is
// timed apart from the pages.

#include "BenchHistory.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace quillet;
using namespace quillet::benchsupport;

namespace {

constexpr int kItems = 5000;

// The CPU time this thread has used, in ms.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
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

// As the holder does it: the new list shares the pages of the shown one.
void BM_PrependOneTo5000(benchmark::State &state) {
    ClipItemList items;
    for (int page = 0; page < kItems / 50; ++page) items.append(historyOf(50, 1 + page * 50));
    ClipItemList prepended = items;
    prepended.prepend(historyOf(1, kItems + 1).first());
    ClipListModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.setItems(items);
        state.ResumeTiming();
        model.setItems(prepended);
    }
}
BENCHMARK(BM_PrependOneTo5000)->Unit(benchmark::kMicrosecond);

// A list built anew (no shared pages): every row is matched by id.
void BM_PrependOneTo5000Unshared(benchmark::State &state) {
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
BENCHMARK(BM_PrependOneTo5000Unshared)->Unit(benchmark::kMillisecond);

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

// A wide grid showing the whole seeded history, laid out.
void showHistory(ClipboardListView &view) {
    view.resize(1280, 800);
    view.show();
    view.showItems(historyOf(kItems), true, false);
    view.doItemsLayout();
    QApplication::processEvents();
}

void BM_PaintOneViewport(benchmark::State &state) {
    ClipboardListView view;
    showHistory(view);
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

// The counters a fresh run of this program printed for `what`, or an error.
QMap<QString, double> freshRun(benchmark::State &state, const QString &what, const QString &database = {}) {
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-run=") + what, database});
    QMap<QString, double> counters;
    if (!run.waitForFinished(600000) || run.exitCode() != 0) {
        state.SkipWithError("the fresh run failed");
        return counters;
    }
    // "name value" lines.
    for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) counters.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return counters;
}

void report(benchmark::State &state, const QMap<QString, double> &counters) {
    for (auto it = counters.cbegin(); it != counters.cend(); ++it) state.counters[it.key().toStdString()] = it.value();
}

void BM_ResidentMemoryWith5000Cards(benchmark::State &state) {
    for (auto _ : state) report(state, freshRun(state, QStringLiteral("cards5000")));
}
BENCHMARK(BM_ResidentMemoryWith5000Cards)->Unit(benchmark::kMillisecond)->Iterations(1);

// In the fresh run: 5,000 cards shown and painted.
void memoryRunCards5000() {
    const double baseline = residentKilobytes();
    ClipboardListView view;
    showHistory(view);
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&target);
    const double after = residentKilobytes();
    printf("VmRSS_kB %.0f\nVmRSS_growth_kB %.0f\n", after, after - baseline);
}

// A database of 100,000 items, made once for the benchmarks below. main owns it and closes
// it before the database code's per-thread state ends.
struct History {
    QTemporaryDir folder;
    std::shared_ptr<ObjectDatabase> db;
};
History *g_history = nullptr;

std::shared_ptr<ObjectDatabase> hundredThousandItems() {
    if (g_history->db) return g_history->db;
    g_history->db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), g_history->folder.path()));
    storeHistory(*g_history->db, 100);
    return g_history->db;
}

// The home grid over the database: its list holder feeding the view.
struct HomeGrid {
    explicit HomeGrid(std::shared_ptr<ObjectDatabase> db)
        : holder(std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db))) {
        view.resize(1280, 720);
        view.show();
        listening =
            holder.listen([this](const ClipboardState &, const ClipboardState &now) { view.showState(now.loaded()); });
    }
    // Loads and shows one page more.
    void loadPage() {
        testsupport::awaitTask(holder.load());
        paint();
    }
    // Where the user is when they ask for the next page: scrolled to the end of the grid, the
    // cards there painted and the "Load More" cell in view. The page's cards then come into
    // view where the cell was.
    void scrollToLoadMore() {
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(bar->maximum());
        paint();
    }
    // What the event loop does before the next frame: the layout the changes left pending, if
    // any (the model's rows placed the "Load More" cell, which lays the grid out already), and
    // one paint of the viewport.
    void paint() {
        benchmark::DoNotOptimize(view.cardRect(0));
        paintIntoImage(*view.viewport());
    }
    ClipboardHolder holder;
    ClipboardListView view;
    Subscription listening;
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
            state.PauseTiming();
            grid.scrollToLoadMore();
            state.ResumeTiming();
            grid.loadPage();
        }
        if (grid.holder.current().items.size() != 550) state.SkipWithError("the pages did not come");
    }
}
BENCHMARK(BM_HomeTenMorePagesOf100000)->Unit(benchmark::kMillisecond);

// "Load More" until 200 pages (10,000 cards) are shown, in a fresh run: the time of the first
// and of the last page (each read, shown and painted), the slowest one, and the resident
// memory with the 10,000 cards. The process's very first paint (fonts loaded, the style
// polished, the card icons drawn) is timed on its own before the pages, so the first page
// pays for no one-time cost of the process. Times are given on the wall clock and on the
// thread's CPU clock.
void BM_Home200PagesOf100000(benchmark::State &state) {
    auto db = hundredThousandItems();
    for (auto _ : state) report(state, freshRun(state, QStringLiteral("pages200"), g_history->folder.path()));
}
BENCHMARK(BM_Home200PagesOf100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first paint of the process: a grid of its own showing one card of each kind the seeded
// history holds and the "Load More" cell, laid out and painted once. What it loads once (the
// fonts, the style, the icons) is loaded for every later grid.
double coldFirstPaintMs() {
    QElapsedTimer timer;
    timer.start();
    ClipboardListView view;
    view.resize(1280, 720);
    view.show();
    view.showItems(historyOf(4), true, false);
    view.doItemsLayout();
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&target);
    return double(timer.nsecsElapsed()) / 1e6;
}

void memoryRunPages200(const QString &folder) {
    const double baseline = residentKilobytes();
    std::shared_ptr<ObjectDatabase> db(ObjectDatabase::open(allSchemas(), folder));
    const double coldPaintMs = coldFirstPaintMs();
    QList<double> pageMs;
    QList<double> pageCpuMs;
    HomeGrid grid(db);
    grid.paint(); // the empty grid as the home tab shows it before the first page comes
    int cardsPainted = 0;
    for (int page = 0; page < 200; ++page) {
        if (page > 0) grid.scrollToLoadMore();
        const int paintedBefore = grid.view.cardDelegate()->paintedCardCount();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        grid.loadPage();
        pageMs << double(timer.nsecsElapsed()) / 1e6;
        pageCpuMs << threadCpuMs() - cpuBefore;
        cardsPainted += grid.view.cardDelegate()->paintedCardCount() - paintedBefore;
    }
    const double cardsPerPage = double(cardsPainted) / 200;
    const double after = residentKilobytes();
    if (grid.holder.current().items.size() != 10000) {
        fprintf(stderr, "the pages did not come: %lld cards\n", (long long)grid.holder.current().items.size());
        exit(1);
    }
    // Pages 1 and 200, and the means of pages 2 to 11 and 191 to 200, compare the list's cost
    // at 50 and at 10,000 cards.
    auto mean = [](const QList<double> &ms, int from, int to) {
        double sum = 0;
        for (int i = from; i < to; ++i) sum += ms[i];
        return sum / (to - from);
    };
    const double slowest = *std::max_element(pageMs.cbegin(), pageMs.cend());
    printf("cold_first_paint_ms %.3f\n", coldPaintMs);
    printf("first_page_ms %.3f\nsecond_page_ms %.3f\nlast_page_ms %.3f\n", pageMs.first(), pageMs[1], pageMs.last());
    printf("pages_2_11_mean_ms %.3f\npages_191_200_mean_ms %.3f\nslowest_page_ms %.3f\n", mean(pageMs, 1, 11),
           mean(pageMs, 190, 200), slowest);
    printf("last_to_first %.3f\n", pageMs.last() / pageMs.first());
    // The same on the thread's CPU clock: what the pages cost without the time other
    // programs took the core from this one.
    printf("cpu_first_page_ms %.3f\ncpu_last_page_ms %.3f\n", pageCpuMs.first(), pageCpuMs.last());
    printf("cpu_pages_2_11_mean_ms %.3f\ncpu_pages_191_200_mean_ms %.3f\n", mean(pageCpuMs, 1, 11),
           mean(pageCpuMs, 190, 200));
    printf("cards_painted_per_page %.1f\n", cardsPerPage);
    printf("VmRSS_kB %.0f\nVmRSS_growth_kB %.0f\n", after, after - baseline);
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    testsupport::usePrivateHome(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && arguments[1].startsWith(QStringLiteral("--memory-run="))) {
        const QString what = arguments[1].mid(13);
        if (what == QStringLiteral("cards5000"))
            memoryRunCards5000();
        else if (what == QStringLiteral("pages200") && arguments.size() >= 3)
            memoryRunPages200(arguments[2]);
        else
            return 2;
        return 0;
    }
    History history;
    g_history = &history;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    history.db.reset();
    g_history = nullptr;
    return 0;
}
