#pragma once

#include <QMargins>

namespace quillet {

// Where the collections tab puts its tiles for a body `width` wide: 1 column up to 576, 2 up
// to 992, 3 beyond; rows about 68 high with no spacing; 12 from the edges, only at the bottom
// on a compact window, where the tiles also lose their rounded shape.
struct CollectionGridLayout {
    int columns = 1;
    int rowHeight = 68;
    QMargins padding;
    int cornerRadius = 0;
};

CollectionGridLayout collectionGridLayout(int width);

} // namespace quillet
