#pragma once

#include "model/ClipboardItem.h"

#include <QColor>
#include <QString>

namespace quillet {

// The colour a colour text names: "#" signs dropped, then 3 digits (each doubled, opaque),
// 6 digits (opaque) or 8 digits (alpha first) of hexadecimal. None for any other text.
Opt<QColor> parseColorText(const QString &text);

// The colour of an item whose text category is colour; none for every other item and for a
// text that names no colour.
Opt<QColor> parseColorClip(const ClipboardItem &item);

// The relative luminance of a colour by the sRGB formula, 0 (black) to 1 (white); alpha is
// not counted.
double relativeLuminance(const QColor &color);

// The WCAG contrast ratio (1 to 21) of two colours; alpha is not counted.
double contrastRatio(const QColor &a, const QColor &b);

// `color` as it shows when painted over the opaque `behind`: one opaque colour.
QColor shownOver(const QColor &color, const QColor &behind);

// Text drawn on the opaque `background`: black at alpha 0x8A on light colours (luminance 0.35
// and more), white at alpha 0x8A on dark ones, as long as that text reads at 4.5:1 or more;
// otherwise opaque black or white, whichever reads better (one of them always reaches 4.5:1).
QColor contrastTextColor(const QColor &background);

} // namespace quillet
