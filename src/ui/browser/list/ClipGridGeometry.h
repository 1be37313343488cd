#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quillet {

// The geometry of the card grids: square cells at most 240 wide (or another maximum), as many
// columns as fit, 8 between cells both ways, inset 12 from every edge (8 left and right in the
// compact layout).
struct ClipGridGeometry {
    static constexpr int kMaxCellWidth = 240;
    static constexpr int kCellGap = 8;
    static constexpr int kInset = 12;
    static constexpr int kCompactSideInset = 8;

    QMargins insets;
    int columns = 1;
    int cellSide = 0;

    // The rectangle of cell `index` counted row by row, relative to the top-left of the area.
    QRect cellRect(int index) const;
    // The height of `cells` cells with the insets.
    int contentHeight(int cells) const;

    // The grid for an area `width` wide; `compact` is the window's compact layout.
    static ClipGridGeometry forWidth(int width, bool compact, int maxCellWidth = kMaxCellWidth);
};

} // namespace quillet
