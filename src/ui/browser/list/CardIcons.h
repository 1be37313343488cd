#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillet {

// The small glyphs of the cards, drawn as paths on a 24 x 24 grid scaled into `box`.
enum class CardIcon { copy, paste, download, openInBrowser, phone, locked, localOnly, media, loadMore };

void paintCardIcon(QPainter &painter, CardIcon icon, const QRectF &box, const QColor &color);

} // namespace quillet
