#pragma once

#include <QColor>
#include <QIcon>

namespace quillet {

// The glyphs of the window's own title bar, drawn on a 24 x 24 grid.
enum class WindowGlyph {
    compact, // a window with its narrow right-hand strip filled
    pin,     // a push pin
};

QIcon makeWindowIcon(WindowGlyph glyph, int size, const QColor &color);

} // namespace quillet
