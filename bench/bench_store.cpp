// The local history at scale: paging, deep paging, word search and single puts over a
// database of 10,000 and 100,000 items. The first page and the put must not grow with size.
// Then what a text costs on disk: the file's growth per byte of text for a text of 1 KB,
// 100 KB and 2 MB followed by 20 small copies, and the -wal file left afterwards.

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/QueryParts.h"
#include "store/local/ClipboardItemLocalDataSource.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace quillet;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ObjectDatabase> db;
};

// One database per size, filled once. main owns them and closes them before the database
// code's own thread and static state ends (a database closed after main returns would edit
// a per-thread table that is already gone).
std::map<qint64, std::unique_ptr<Fixture>> *g_fixtures = nullptr;

Fixture &fixture(qint64 size) {
    auto &f = (*g_fixtures)[size];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->db = ObjectDatabase::open(allSchemas(), f->dir.path(), QStringLiteral("Bench%1").arg(size));
        QList<ClipboardItem> batch;
        const qint64 base = DateTime::now().microsecondsSinceEpoch() - size * 1000000;
        for (qint64 i = 0; i < size; ++i) {
            ClipboardItem item = i % 4 == 0
                                     ? ClipboardItem::fromUrl(QStringLiteral("https://example.org/article/%1").arg(i))
                                     : ClipboardItem::fromText(QStringLiteral("Copied note %1: the quick brown fox "
                                                                              "jumps over the lazy dog")
                                                                   .arg(i));
            item.created = DateTime::fromMicrosecondsSinceEpoch(base + i * 1000000);
            item.modified = item.created;
            item.copiedCount = i % 13;
            batch << item;
            if (batch.size() == 5000) {
                f->db->clipboardItems().putAll(batch);
                batch.clear();
            }
        }
        f->db->clipboardItems().putAll(batch);
    }
    return *f;
}

void BM_FirstPageByCreatedDesc(benchmark::State &state) {
    auto &items = fixture(state.range(0)).db->clipboardItems();
    for (auto _ : state) {
        auto page = items.query().where(ItemWhere::deletedAtIsNull()).sortBy("created", false).limit(50).findAll();
        benchmark::DoNotOptimize(page);
    }
}

void BM_DeepPageOffset50000(benchmark::State &state) {
    auto &items = fixture(state.range(0)).db->clipboardItems();
    const qint64 offset = qMin<qint64>(50000, state.range(0) / 2);
    for (auto _ : state) {
        auto page = items.query().sortBy("created", false).offset(offset).limit(50).findAll();
        benchmark::DoNotOptimize(page);
    }
}

// The home list's next page deep in the history: after the last listed row, a range on the
// sort index, and the same page at its offset.
void deepPageAt50000(benchmark::State &state, bool afterListedRow) {
    Fixture &f = fixture(state.range(0));
    std::shared_ptr<ObjectDatabase> shared(f.db.get(), [](ObjectDatabase *) {});
    ClipboardItemLocalDataSource source(shared);
    const qint64 offset = qMin<qint64>(50000, state.range(0) / 2);
    const QList<ClipboardItem> before = f.db->clipboardItems()
                                            .query()
                                            .where(ItemWhere::deletedAtIsNull())
                                            .sortBy("created", false)
                                            .offset(offset - 1)
                                            .limit(1)
                                            .findAll();
    ItemListQuery query;
    query.offset = offset;
    if (afterListedRow) query.after = before.first();
    for (auto _ : state) {
        auto page = QCoro::waitFor(source.getItems(query));
        benchmark::DoNotOptimize(page);
        if (page.items.size() != 50) state.SkipWithError("the page is not full");
    }
}
void BM_HomeDeepPageAfterListedRow(benchmark::State &state) { deepPageAt50000(state, true); }
void BM_HomeDeepPageAtOffset(benchmark::State &state) { deepPageAt50000(state, false); }

void BM_TextContainsSearch(benchmark::State &state) {
    auto &items = fixture(state.range(0)).db->clipboardItems();
    for (auto _ : state) {
        auto page =
            items.query()
                .where(Condition::anyOf({ItemWhere::textContains("LAZY DOG"), ItemWhere::urlContains("lazy dog")}))
                .sortBy("created", false)
                .limit(50)
                .findAll();
        benchmark::DoNotOptimize(page);
    }
}

void BM_TextContainsNoMatch(benchmark::State &state) {
    auto &items = fixture(state.range(0)).db->clipboardItems();
    for (auto _ : state) {
        auto page = items.query().where(ItemWhere::textContains(QString::fromUtf16(u"Zwölf"))).limit(50).findAll();
        benchmark::DoNotOptimize(page);
    }
}

// The search page: two words over the five searched texts, and a type filter.
void BM_GetItemsTwoWordsAndType(benchmark::State &state) {
    Fixture &f = fixture(state.range(0));
    std::shared_ptr<ObjectDatabase> shared(f.db.get(), [](ObjectDatabase *) {});
    ClipboardItemLocalDataSource source(shared);
    ItemListQuery query;
    query.searchText = QStringLiteral("brown LAZY");
    query.types = QList<ClipItemType>{ClipItemType::text};
    for (auto _ : state) {
        auto page = QCoro::waitFor(source.getItems(query));
        benchmark::DoNotOptimize(page);
    }
}

// The same search when nothing matches: every item is looked at.
void BM_GetItemsTwoWordsNoMatch(benchmark::State &state) {
    Fixture &f = fixture(state.range(0));
    std::shared_ptr<ObjectDatabase> shared(f.db.get(), [](ObjectDatabase *) {});
    ClipboardItemLocalDataSource source(shared);
    ItemListQuery query;
    query.searchText = QStringLiteral("brown zebra");
    query.types = QList<ClipItemType>{ClipItemType::text, ClipItemType::url};
    for (auto _ : state) {
        auto page = QCoro::waitFor(source.getItems(query));
        benchmark::DoNotOptimize(page);
    }
}

void BM_PutOneItem(benchmark::State &state) {
    auto &items = fixture(state.range(0)).db->clipboardItems();
    for (auto _ : state) {
        ClipboardItem item = ClipboardItem::fromText(QStringLiteral("A freshly copied text"));
        items.put(item);
        state.PauseTiming();
        items.remove(item.id);
        state.ResumeTiming();
    }
}

// A text of `bytes` bytes of made-up words of 2 to 9 letters, the same for every run.
QString textOfWords(qint64 bytes) {
    QRandomGenerator random(7);
    QString text;
    text.reserve(bytes + 16);
    while (text.size() < bytes) {
        const int length = 2 + int(random.bounded(8));
        for (int i = 0; i < length; ++i) text += QChar(u'a' + random.bounded(26));
        text += QLatin1Char(' ');
    }
    text.truncate(bytes);
    return text;
}

qint64 fileSize(const QString &path) { return QFileInfo(path).size(); }

// Small texts are stored a thousand at a time (each its own text), so the file's growth is
// not a matter of which page the one text happened to fit on.
void BM_StoredBytesPerTextByte(benchmark::State &state) {
    const qint64 bytes = state.range(0);
    const int count = int(qMax<qint64>(1, 1024 * 1024 / bytes));
    const QString words = textOfWords(bytes + count * 16);
    double perByte = 0, walMiB = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = ObjectDatabase::open(allSchemas(), dir.path(), QStringLiteral("Cost"));
        const QString path = dir.filePath(QStringLiteral("Cost.sqlite"));
        QList<ClipboardItem> earlier;
        for (int i = 0; i < 100; ++i) earlier << ClipboardItem::fromText(QStringLiteral("Earlier note %1").arg(i));
        db->clipboardItems().putAll(earlier);
        db->sql().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const qint64 before = fileSize(path);

        for (int i = 0; i < count; ++i) {
            ClipboardItem large = ClipboardItem::fromText(words.mid(i * 16, bytes));
            db->clipboardItems().put(large);
        }
        for (int i = 0; i < 20; ++i) {
            ClipboardItem small = ClipboardItem::fromText(QStringLiteral("A small copy %1 after it").arg(i));
            db->clipboardItems().put(small);
        }
        walMiB = fileSize(path + QStringLiteral("-wal")) / 1048576.0;
        db->sql().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        perByte = double(fileSize(path) - before) / double(bytes * count);
    }
    state.counters["file_bytes_per_text_byte"] = perByte;
    state.counters["wal_MiB_after"] = walMiB;
}

} // namespace

BENCHMARK(BM_StoredBytesPerTextByte)
    ->Arg(1024)
    ->Arg(100 * 1024)
    ->Arg(2 * 1024 * 1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageByCreatedDesc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeepPageOffset50000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeDeepPageAfterListedRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeDeepPageAtOffset)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextContainsSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextContainsNoMatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetItemsTwoWordsAndType)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetItemsTwoWordsNoMatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutOneItem)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::map<qint64, std::unique_ptr<Fixture>> fixtures;
    g_fixtures = &fixtures;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtures.clear();
    g_fixtures = nullptr;
    return 0;
}
