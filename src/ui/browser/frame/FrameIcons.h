#pragma once

#include <QColor>
#include <QIcon>

class QPainter;

namespace quillet {

// The glyphs of the navigation destinations and the main action buttons, drawn as paths on
// a 24 x 24 grid. The destinations have an outlined form and a filled one for the selected
// destination.
enum class FrameIcon {
    clipboard,
    search,
    collections,
    settings,
    paste,
    add,
    syncDisabled, // a sync circle struck through: no sync available
    syncProblem,  // a sync circle round an exclamation mark: the last check failed
    syncDone,     // a cloud with a tick: everything synced
};

void paintFrameIcon(QPainter &painter, FrameIcon icon, bool filled, const QRectF &box, const QColor &color);

// The glyph as an icon of `size` logical pixels, sharp on high-density screens.
QIcon makeFrameIcon(FrameIcon icon, int size, const QColor &color, bool filled = false);

} // namespace quillet
