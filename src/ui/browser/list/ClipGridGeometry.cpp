/*
 * Computes where square cells go from the width of an area. forWidth settles insets, column count
 * and cell side; the other methods only derive positions and heights from those, dividing by a
 * column count that forWidth keeps at 1 or more.
 */
#include "ClipGridGeometry.h"

#include <algorithm>

namespace quillet {

QRect ClipGridGeometry::cellRect(int index) const {
    const int row = index / columns;
    const int column = index % columns;
    return {insets.left() + column * (cellSide + kCellGap), insets.top() + row * (cellSide + kCellGap), cellSide,
            cellSide};
}

int ClipGridGeometry::contentHeight(int cells) const {
    const int rows = cells <= 0 ? 0 : (cells + columns - 1) / columns;
    // With no rows the sum is -8, so it is clamped and only the insets remain.
    return insets.top() + insets.bottom() + std::max(0, rows * cellSide + (rows - 1) * kCellGap);
}

ClipGridGeometry ClipGridGeometry::forWidth(int width, bool compact, int maxCellWidth) {
    ClipGridGeometry grid;
    const int side = compact ? kCompactSideInset : kInset;
    grid.insets = QMargins(side, kInset, side, kInset);
    const int available = std::max(1, width - side * 2);
    // The fewest columns whose cells stay within the maximum width.
    grid.columns = std::max(1, (available + kCellGap + maxCellWidth + kCellGap - 1) / (maxCellWidth + kCellGap));
    // Width 1000, not compact: 976 available, 4 columns, side (976 - 24) / 4 = 238. Rounding down
    // keeps the row within the width.
    grid.cellSide = std::max(1, (available - kCellGap * (grid.columns - 1)) / grid.columns);
    return grid;
}

} // namespace quillet
