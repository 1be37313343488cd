// The collections tab and a collection's page over a real database of 100 collections and
// 100,000 items, 10,000 of them in one collection: opening the tab (the page built, the first
// page of collections read and its tiles painted) and opening that collection's page (the
// page built, its first 50 cards read and painted), and for comparison the store's read of
// that first page alone. The pages open in a window shown already, as the router opens them,
// on the offscreen platform; each time ends when the event loop has painted the tiles or the
// cards.

#include "BenchHistory.h"
#include "store/local/ClipCollectionLocalDataSource.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/PrivateHome.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/collections/CollectionClipsHolder.h"
#include "ui/browser/collections/CollectionDetailPage.h"
#include "ui/browser/collections/CollectionTile.h"
#include "ui/browser/collections/CollectionsPage.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace quillet;
using namespace quillet::benchsupport;

namespace {

constexpr int kCollections = 100;
constexpr int kItemBatches = 100;
// Every tenth item belongs to the measured collection.
constexpr int kCollectionEvery = 10;

// The database, made once for the benchmarks, and the window the pages open in. main owns
// them and closes the database before the database code's per-thread state ends.
struct Fixture {
    QTemporaryDir folder;
    std::shared_ptr<ObjectDatabase> db;
    ClipCollection collection;
    QStackedWidget *window = nullptr;
};
Fixture *g_fixture = nullptr;

Fixture &fixture() {
    Fixture &f = *g_fixture;
    if (f.db) return f;
    f.db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), f.folder.path()));
    QList<ClipCollection> collections;
    qint64 created = 1709280000000000;
    for (int i = 0; i < kCollections; ++i) {
        ClipCollection c;
        c.title = QStringLiteral("Collection %1").arg(i + 1);
        c.description =
            i % 3 == 0 ? std::nullopt : Opt<QString>(QStringLiteral("Things kept together, part %1").arg(i));
        c.emoji = QStringLiteral("📁");
        c.created = DateTime::fromMicrosecondsSinceEpoch(created += 60000000);
        c.modified = c.created;
        collections << c;
    }
    f.db->clipCollections().putAll(collections);
    f.collection = collections[kCollections / 2];
    const qint64 id = f.collection.id;
    storeHistory(*f.db, kItemBatches, [id](ClipboardItem &item, int position) {
        if (position % kCollectionEvery == 0) item.collectionId = id;
    });
    return f;
}

// Runs the event loop until `widget` has had a paint event handled; false after the hang
// limit.
bool runUntilPainted(QWidget &widget) {
    struct Watch : QObject {
        QEventLoop loop;
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                // Quits once this paint and the rest of the window's are done.
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            }
            return false;
        }
    } watch;
    widget.installEventFilter(&watch);
    QTimer::singleShot(testsupport::kHangLimit, &watch.loop, &QEventLoop::quit);
    watch.loop.exec();
    widget.removeEventFilter(&watch);
    return watch.painted;
}

// Takes the page out of the window and lets it go with everything it left behind.
void closePage(QWidget *page) {
    g_fixture->window->removeWidget(page);
    delete page;
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Times {
    double listMs = 0;
    double paintedMs = 0;
};

// The tab opened once: the page built and shown, the first page of collections read into
// tiles, and the tiles painted.
Times openCollectionsTab(benchmark::State &state) {
    Fixture &f = fixture();
    QElapsedTimer timer;
    timer.start();
    auto repository =
        std::make_shared<ClipCollectionRepository>(nullptr, std::make_shared<ClipCollectionLocalDataSource>(f.db));
    auto holder = std::make_shared<ClipCollectionHolder>(nullptr, repository, QStringLiteral("device-1"));
    CollectionsPage::Services services;
    services.collections = holder;
    services.openCollection = [](qint64) {};
    services.editCollection = [](qint64) {};
    services.createCollection = [] {};
    auto *page = new CollectionsPage(std::move(services));
    f.window->addWidget(page);
    f.window->setCurrentWidget(page);
    QCoro::Task<void> loading = holder->load();
    testsupport::awaitTask(std::move(loading));
    Times times;
    times.listMs = double(timer.nsecsElapsed()) / 1e6;
    if (page->tiles().size() != kCollections || !runUntilPainted(*page->tiles().first())) {
        state.SkipWithError(
            QStringLiteral("the tiles were not painted: %1 tiles").arg(page->tiles().size()).toStdString().c_str());
    }
    times.paintedMs = double(timer.nsecsElapsed()) / 1e6;
    closePage(page);
    return times;
}

// The collection's page opened once: built and shown, its first page of cards read and
// painted.
Times openCollectionPage(benchmark::State &state) {
    Fixture &f = fixture();
    QElapsedTimer timer;
    timer.start();
    CollectionDetailPage::Services services;
    services.clips = std::make_shared<CollectionClipsHolder>(
        std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(f.db)),
        f.collection);
    auto *page = new CollectionDetailPage(std::move(services));
    f.window->addWidget(page);
    f.window->setCurrentWidget(page);
    const bool listed =
        testsupport::waitUntil([&] { return page->clips().state().is<CollectionClipsState::Results>(); });
    Times times;
    times.listMs = double(timer.nsecsElapsed()) / 1e6;
    const qsizetype cards = page->listView()->clipModel()->itemCount();
    if (!listed || cards != kItemPageSize || !runUntilPainted(*page->listView()->viewport()))
        state.SkipWithError(QStringLiteral("the cards were not painted: %1 cards").arg(cards).toStdString().c_str());
    times.paintedMs = double(timer.nsecsElapsed()) / 1e6;
    closePage(page);
    return times;
}

// Times a fixed number of openings, so each benchmark runs and prints once; reports the means
// as counters and prints them as "name value" lines. The first opening of the process also
// pays for the first paint of its kind (fonts, style, the window's buffer): it is left out.
void measure(benchmark::State &state, const char *name, Times (*open)(benchmark::State &)) {
    open(state);
    Times sum;
    for (auto _ : state) {
        const Times times = open(state);
        state.SetIterationTime(times.paintedMs / 1e3);
        sum.listMs += times.listMs;
        sum.paintedMs += times.paintedMs;
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["listed_ms"] = sum.listMs / n;
    state.counters["first_paint_ms"] = sum.paintedMs / n;
    printf("%s_listed_ms %.3f\n%s_first_paint_ms %.3f\n", name, sum.listMs / n, name, sum.paintedMs / n);
    fflush(stdout);
}

// Opening the collections tab with 100 collections stored.
void BM_CollectionsTabWith100(benchmark::State &state) { measure(state, "collections_tab", openCollectionsTab); }
BENCHMARK(BM_CollectionsTabWith100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Opening a collection holding 10,000 of the 100,000 stored items.
void BM_CollectionPage10000Of100000(benchmark::State &state) { measure(state, "collection_page", openCollectionPage); }
BENCHMARK(BM_CollectionPage10000Of100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The first page of that collection as the store reads it, without the page.
void BM_CollectionFirstPageRead(benchmark::State &state) {
    ClipboardItemLocalDataSource source(fixture().db);
    ItemListQuery query;
    query.collectionId = fixture().collection.id;
    for (auto _ : state) {
        QCoro::Task<PagedResult<ClipboardItem>> reading = source.getItems(query);
        const PagedResult<ClipboardItem> page = testsupport::awaitTask(std::move(reading));
        if (page.items.size() != kItemPageSize) state.SkipWithError("the page did not come");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_CollectionFirstPageRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    testsupport::usePrivateHome(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    QStackedWidget window;
    // The window keeps its size whatever the page asks for, as the app's main window does.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(1280, 720);
    window.show();
    QApplication::processEvents();
    fixture.window = &window;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture.db.reset();
    g_fixture = nullptr;
    return 0;
}
