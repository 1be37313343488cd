/*
 * Picks the columns, margins and corner radius from a width, so 800 gives two columns while the
 * default row height stays.
 */
#include "CollectionGrid.h"

#include "base/layout/CompactLayout.h"

namespace quillet {

CollectionGridLayout collectionGridLayout(int width) {
    CollectionGridLayout layout;
    const bool compact = isCompactWidth(width);
    layout.columns = compact ? 1 : (width <= 992 ? 2 : 3);
    layout.padding = compact ? QMargins(0, 0, 0, 12) : QMargins(12, 12, 12, 12);
    layout.cornerRadius = compact ? 0 : 8;
    return layout;
}

} // namespace quillet
