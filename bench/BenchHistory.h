#pragma once

// What the benchmarks over a stored history share: a history of varied items, storing many of
// them in a real database, and painting a widget into an image as the screen would.

#include "model/ClipboardItem.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

namespace quillet::benchsupport {

// `count` items in turn a long text, a link, a file and a colour, with ids from `firstId`;
// each one's texts hold its number (its id less one), so no two items of a history show the
// same texts.
inline QList<ClipboardItem> historyOf(int count, qint64 firstId = 1) {
    QList<ClipboardItem> items;
    items.reserve(count);
    for (qint64 i = firstId - 1; i < firstId - 1 + count; ++i) {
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
        item.id = i + 1;
        items.append(item);
    }
    return items;
}

// Stores `batches` times 1,000 items of the history as new items, created one second apart
// from 1 March 2024 on. `change`, when given, is called with each item and its position in
// the whole history before it is stored.
inline void storeHistory(ObjectDatabase &db, int batches,
                         const std::function<void(ClipboardItem &, int)> &change = nullptr) {
    qint64 created = 1709287200000000;
    for (int batch = 0; batch < batches; ++batch) {
        QList<ClipboardItem> items = historyOf(1000, batch * 1000 + 1);
        for (int i = 0; i < items.size(); ++i) {
            ClipboardItem &item = items[i];
            item.id = kAutoIncrementId;
            item.created = DateTime::fromMicrosecondsSinceEpoch(created += 1000000);
            item.modified = item.created;
            if (change) change(item, batch * 1000 + i);
        }
        db.clipboardItems().putAll(items);
    }
}

// Paints `widget` and its children into an image of its size.
inline void paintIntoImage(QWidget &widget) {
    QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&target);
}

} // namespace quillet::benchsupport
