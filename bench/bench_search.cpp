// The search tab over 100,000 items of mixed types: the time to the first page of results for
// one common word, one rare word, two words without a match, one letter with and without
// matches and the filter-only listing, each through the search index and, for comparison, by
// reading every object.

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/QueryParts.h"
#include "store/local/ClipboardItemLocalDataSource.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillet;

namespace {

constexpr qint64 kItems = 100000;

// Members are destroyed in reverse order, so the folder outlives this struct's hold on the
// database. An empty db means the fixture is not filled yet; base is the creation time of item 0
// in microseconds.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<ObjectDatabase> db;
    qint64 base = 0;
};

Fixture *g_fixture = nullptr;

// The remainder by 4 picks the kind, 25,000 items each. Only the default branch holds "brown" in
// its text, while the number i goes into every kind, so a search for digits can hit all four.
ClipboardItem mixedItem(qint64 i) {
    switch (i % 4) {
    case 0:
        return ClipboardItem::fromUrl(QStringLiteral("https://example.org/article/%1").arg(i));
    case 1: {
        ClipboardItem item = ClipboardItem::fromText(QStringLiteral("note%1@example.org").arg(i));
        item.textCategory = TextCategory::email;
        return item;
    }
    case 2: {
        ClipboardItem item = ClipboardItem::fromText(QStringLiteral("Picture %1").arg(i));
        item.type = ClipItemType::media;
        item.fileMimeType = QStringLiteral("image/png");
        item.title = QStringLiteral("Screenshot %1").arg(i);
        return item;
    }
    default:
        return ClipboardItem::fromText(QStringLiteral("Copied note %1: the quick brown fox jumps over the lazy dog, "
                                                      "Grüße aus Köln")
                                           .arg(i));
    }
}

// The first caller pays for opening and filling the database; later calls return the same one.
// Callers fetch it before their timing loop, so the fill is not measured.
Fixture &fixture() {
    if (!g_fixture->db) {
        g_fixture->db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), g_fixture->dir.path()));
        // Item i is created i seconds after base, which lies 100,000 seconds back, so creation
        // times are distinct and rise with the index up to about now.
        g_fixture->base = DateTime::now().microsecondsSinceEpoch() - kItems * 1000000;
        QList<ClipboardItem> batch;
        for (qint64 i = 0; i < kItems; ++i) {
            ClipboardItem item = mixedItem(i);
            item.created = DateTime::fromMicrosecondsSinceEpoch(g_fixture->base + i * 1000000);
            item.modified = item.created;
            batch << item;
            if (batch.size() == 5000) {
                g_fixture->db->clipboardItems().putAll(batch);
                batch.clear();
            }
        }
        // Stores what is left of an incomplete batch. With 100,000 items the loop has already
        // stored 20 full batches, and this list is empty.
        g_fixture->db->clipboardItems().putAll(batch);
    }
    return *g_fixture;
}

// The search page's first query, as the store answers it.
void firstPage(benchmark::State &state, ItemListQuery query) {
    ClipboardItemLocalDataSource source(fixture().db);
    for (auto _ : state) {
        auto page = QCoro::waitFor(source.getItems(query));
        benchmark::DoNotOptimize(page);
    }
}

// The same words read from every object, as the store answered them before the index.
void firstPageByScan(benchmark::State &state, const QString &words) {
    auto &items = fixture().db->clipboardItems();
    for (auto _ : state) {
        auto q = items.query().where(ItemWhere::encryptedEqualTo(false)).where(ItemWhere::deletedAtIsNull());
        // Each word becomes a condition of its own. The split keeps empty parts, so words must be
        // separated by exactly one space.
        for (const QString &word : words.split(QLatin1Char(' ')))
            q.where(Condition::containsAny(ClipboardItemSchema().searchTexts, word));
        auto page = q.sortBy(QStringLiteral("created"), false).limit(50).findAll();
        benchmark::DoNotOptimize(page);
    }
}

void BM_OneWordWithMatches(benchmark::State &s) { firstPage(s, {.searchText = QStringLiteral("brown")}); }
// Twenty of the numbers below 100,000 contain 4242: 4242 itself, 14242 to 94242, and 42420 to
// 42429.
void BM_OneRareWord(benchmark::State &s) { firstPage(s, {.searchText = QStringLiteral("4242")}); }
void BM_TwoWordsNoMatch(benchmark::State &s) { firstPage(s, {.searchText = QStringLiteral("brown zebra")}); }
void BM_OneLetter(benchmark::State &s) { firstPage(s, {.searchText = QStringLiteral("q")}); }
void BM_OneLetterNoMatch(benchmark::State &s) { firstPage(s, {.searchText = QStringLiteral("ж")}); }
void BM_FilterOnlyTypeAndDates(benchmark::State &s) {
    const qint64 base = fixture().base;
    // The window spans items 20,000 to 60,000, and the media among them are 20,002, 20,006 and so
    // on to 59,998, which makes 10,000 matches. The LL suffix is needed because 20000 * 1000000
    // does not fit a 32-bit int.
    firstPage(s, {.from = DateTime::fromMicrosecondsSinceEpoch(base + 20000 * 1000000LL),
                  .to = DateTime::fromMicrosecondsSinceEpoch(base + 60000 * 1000000LL),
                  .searchText = QString(),
                  .types = QList<ClipItemType>{ClipItemType::media}});
}
void BM_ScanOneWordWithMatches(benchmark::State &s) { firstPageByScan(s, QStringLiteral("brown")); }
void BM_ScanOneRareWord(benchmark::State &s) { firstPageByScan(s, QStringLiteral("4242")); }
void BM_ScanTwoWordsNoMatch(benchmark::State &s) { firstPageByScan(s, QStringLiteral("brown zebra")); }
void BM_ScanOneLetter(benchmark::State &s) { firstPageByScan(s, QStringLiteral("q")); }
void BM_ScanOneLetterNoMatch(benchmark::State &s) { firstPageByScan(s, QStringLiteral("ж")); }

} // namespace

BENCHMARK(BM_OneWordWithMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneRareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWordsNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLetterNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnlyTypeAndDates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOneWordWithMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOneRareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanTwoWordsNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOneLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOneLetterNoMatch)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Fixture fixture;
    // Must be set before the benchmarks run, because fixture() dereferences the pointer without a
    // check.
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the fixture's reference while the application object and the folder still exist. The
    // data sources that shared it were local to their benchmarks and are gone by now.
    fixture.db.reset();
    g_fixture = nullptr;
    return 0;
}
