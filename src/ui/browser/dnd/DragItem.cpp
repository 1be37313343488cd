/*
 * Turns clipboard items into drag data and draws the picture that follows the pointer. One pass
 * over the items fills shared lists by type, and a list that stayed empty adds no format, so
 * several cards travel as one drag. The ids go along in a format of the app's own, which can be
 * read back from a drop. The picture is drawn from a single item and does not depend on the data.
 */
#include "DragItem.h"

#include "clipboard/DropItems.h"
#include "ui/common/TextStyles.h"

#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace quillet {

QMimeData *createDragItem(const ClipboardItem &item) { return createDragItems({item}); }

QMimeData *createDragItems(const QList<ClipboardItem> &items) {
    auto *data = new QMimeData;
    QStringList texts;
    QList<QUrl> urls;
    QStringList mozLines;
    QStringList ids;
    for (const ClipboardItem &item : items) {
        // Noted before the type is looked at, so an item that has nothing to offer still marks the
        // drag as ours.
        ids << QString::number(item.id);
        switch (item.type) {
        case ClipItemType::text:
            if (item.text) texts << *item.text;
            break;
        case ClipItemType::url: {
            if (!item.url) break;
            const QUrl url(*item.url);
            urls << url;
            texts << *item.url;
            // Two entries per link, so two links give four lines. A link without a title is named
            // by its own URL, which keeps the pairs aligned.
            mozLines << url.toString(QUrl::FullyEncoded) << item.title.value_or(*item.url);
            break;
        }
        case ClipItemType::media:
        case ClipItemType::file:
            if (item.localPath) urls << QUrl::fromLocalFile(*item.localPath);
            break;
        }
    }
    if (!urls.isEmpty()) data->setUrls(urls);
    // Only texts and links are offered as plain text; files only as their URI.
    if (!texts.isEmpty())
        data->setText(texts.join(QLatin1Char('\n')));
    else
        data->removeFormat(QStringLiteral("text/plain"));
    if (!mozLines.isEmpty()) {
        // Two bytes per UTF-16 unit and no terminator: "ab" becomes 4 bytes. The byte array copies
        // them, so this string may go afterwards.
        const QString text = mozLines.join(QLatin1Char('\n'));
        // text/x-moz-url: each URL and its name on two lines, in UTF-16.
        data->setData(QStringLiteral("text/x-moz-url"),
                      QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    }
    data->setData(kDragItemIdMimeType, ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QList<qint64> draggedItemIds(const QMimeData &data) {
    QList<qint64> out;
    if (!data.hasFormat(kDragItemIdMimeType)) return out;
    for (const QByteArray &line : data.data(kDragItemIdMimeType).split('\n')) {
        bool ok = false;
        const qint64 id = line.toLongLong(&ok);
        // Lines that are no number are skipped: "12", "x", "30" gives 12 and 30, and empty data
        // gives an empty list.
        if (ok) out << id;
    }
    return out;
}

QPixmap dragPreviewPixmap(const ClipboardItem &item, const QPalette &palette, const QFont &font,
                          qreal devicePixelRatio) {
    const int side = kDragPreviewSize;
    // At a ratio of 2 this is 300 x 300 real pixels, while the drawing below still counts in 150 x
    // 150.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Inset by half a pixel, so the outline, 1 wide and centred on this edge, falls on whole
    // pixels and is not cut off.
    const QRectF card = QRectF(0.5, 0.5, side - 1, side - 1);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.fillPath(shape, palette.color(QPalette::Window));

    const QColor ink = palette.color(QPalette::WindowText);
    if (item.type == ClipItemType::media && item.localPath) {
        QImageReader reader(*item.localPath);
        reader.setAutoTransform(true);
        const QSize natural = reader.size();
        // Lets the reader decode at the needed size: at a ratio of 1, a 4000 x 2000 picture comes
        // out as 300 x 150, the shorter side just filling the square. If the size cannot be told
        // beforehand, the picture is read in full.
        if (natural.isValid())
            reader.setScaledSize(natural.scaled(QSize(side, side) * devicePixelRatio, Qt::KeepAspectRatioByExpanding));
        const QImage image = reader.read();
        // A picture that cannot be read leaves the card blank; the file name is shown just for a
        // media item without a local path.
        if (!image.isNull()) {
            painter.save();
            painter.setClipPath(shape);
            // Covers the card and centres the rest: 300 x 150 becomes 298 x 149, and the clip cuts
            // the overhang at both sides.
            const QSizeF shown = QSizeF(image.size()).scaled(card.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(card.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), image);
            painter.restore();
        }
    } else {
        QString text;
        if (item.type == ClipItemType::file || item.type == ClipItemType::media)
            text = item.fileName.value_or(QString());
        else
            text = item.text ? *item.text : item.url.value_or(QString());
        painter.setFont(textstyle::bodyMedium(font));
        painter.setPen(ink);
        // Cut to 400 characters, so a very long text is not laid out in full for a small card.
        painter.drawText(card.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, text.left(400));
    }
    // Drawn last, as a picture would otherwise cover the inner half of the outline.
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    return pixmap;
}

} // namespace quillet
