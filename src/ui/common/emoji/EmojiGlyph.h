#pragma once

#include <QString>

class QColor;
class QFont;
class QPainter;
class QRect;

namespace quillet {

// Paints `emoji` in `font`, centred in `box`. Colour emoji are slow to draw from their font,
// so each one is drawn once per font size, colour and pixel ratio and kept as a picture.
void paintEmoji(QPainter &painter, const QRect &box, const QString &emoji, const QFont &font, const QColor &colour);

} // namespace quillet
