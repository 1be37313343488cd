#pragma once

#include "ClipboardPort.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QMimeData;

namespace quillet {

// The private type under which a drag of this program's cards carries their local ids (one
// decimal id per line). Only this program reads it.
inline const QString kDragItemIdMimeType = QStringLiteral("application/x-quillet-item-id");

// The most items taken from one drop.
inline constexpr int kMaxDropItems = 5;

// True for drag data that started on this program's own cards.
bool isOwnDrag(const QMimeData &data);

// The dropped data as the engine reads it: one reader per dropped item, each with one item.
// A URI list gives one item per entry (a local file offers its file, any URI the URI); the
// first entry also offers the text, HTML and images the drop holds; without a URI list the
// text and images are one item. An entry that is no absolute URI has no reader (null). The
// values are copied now: the drop's data is gone once its event ends.
QList<std::shared_ptr<ClipboardReader>> dropItemReaders(const QMimeData &data);

using DropPairs = QList<std::pair<std::shared_ptr<ClipboardReader>, ClipboardFormat>>;

// The (reader, chosen format) pairs of a drop, in order, until `limit` pairs are collected:
// items without a reader are skipped, and each format is chosen by the clipboard's priority
// with a running index, as a clipboard read does.
DropPairs chooseDropFormats(const QList<std::shared_ptr<ClipboardReader>> &items, int limit = kMaxDropItems);

} // namespace quillet
