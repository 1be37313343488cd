#pragma once

#include "model/ClipboardItem.h"

#include <QList>
#include <QPalette>
#include <QPixmap>

class QMimeData;

namespace quillet {

// The drag data of cards dragged out of the window. Each item offers one format by its type:
// a text its plain text; a link its URI (text/uri-list, and text/x-moz-url named by the
// item's title) and its plain text; a media or file item its local file as a file URI. The
// ids of the items go under kDragItemIdMimeType, so a drop on this window is recognised.
// Several items are offered together (the URIs in one list, the texts one per line).
QMimeData *createDragItem(const ClipboardItem &item);
QMimeData *createDragItems(const QList<ClipboardItem> &items);

// The local ids a drag of ours carries; empty for other data.
QList<qint64> draggedItemIds(const QMimeData &data);

// The side of the square preview that follows the pointer.
inline constexpr int kDragPreviewSize = 150;

// The preview under the pointer, 150 x 150: an outlined card showing a media item's picture
// (corners of 12), a file item's name, or a text item's text (its link when it has no text)
// centred, inset 12.
QPixmap dragPreviewPixmap(const ClipboardItem &item, const QPalette &palette, const QFont &font,
                          qreal devicePixelRatio = 1.0);

} // namespace quillet
