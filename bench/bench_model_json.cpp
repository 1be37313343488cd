// JSON encode and decode of clipboard items: the work of every sync page and every upload.

#include "model/ClipboardItem.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace quillet;

namespace {

// The list length is also the factor passed to SetItemsProcessed, so the reported rate counts
// single items: 3 iterations count as 30,000.
constexpr int kItems = 10000;

// The remainder of the index picks the kind: 0 gives a link, 1 a text, 2 a file, so any three
// neighbours cover all three branches.
QList<ClipboardItem> makeItems() {
    QList<ClipboardItem> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        ClipboardItem item =
            i % 3 == 0   ? ClipboardItem::fromUrl(QStringLiteral("https://example.org/page/%1").arg(i))
            : i % 3 == 1 ? ClipboardItem::fromText(QStringLiteral("Copied text number %1 with some words").arg(i))
                         : ClipboardItem::fromFile(QStringLiteral("/data/offline/files/%1_report.pdf").arg(i), ".pdf",
                                                   "application/pdf", QStringLiteral("report.pdf"), 1000 + i);
        item.serverId = i + 1;
        item.copiedCount = i % 17;
        item.lastCopied = DateTime::now();
        items.append(item);
    }
    return items;
}

// The array is joined by hand in one buffer. A comma goes before each item except the first, so an
// empty list gives [] and the text stays parseable for BM_DecodeItems.
QByteArray encodeAll(const QList<ClipboardItem> &items) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        JsonValue(items[i].toJson()).appendTo(out);
    }
    out += ']';
    return out;
}

void BM_EncodeItems(benchmark::State &state) {
    const QList<ClipboardItem> items = makeItems();
    for (auto _ : state) benchmark::DoNotOptimize(encodeAll(items));
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_EncodeItems)->Unit(benchmark::kMillisecond);

void BM_DecodeItems(benchmark::State &state) {
    // Building and encoding the list happen once, before the loop, so they stay out of the
    // measured time.
    const QByteArray json = encodeAll(makeItems());
    for (auto _ : state) {
        // Malformed text would give an empty array here and leave nothing to decode.
        const QJsonArray rows = QJsonDocument::fromJson(json).array();
        QList<ClipboardItem> out;
        out.reserve(rows.size());
        for (const QJsonValue &row : rows) out.append(ClipboardItem::fromJson(row.toObject()));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DecodeItems)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
