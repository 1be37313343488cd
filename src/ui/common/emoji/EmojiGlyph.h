#pragma once

#include <QFont>
#include <QString>

class QColor;
class QPainter;
class QRect;

namespace quillet {

// The colour emoji font: the font the system draws emoji with in colour.
inline const QString kColourEmojiFamily = QStringLiteral("Noto Color Emoji");

enum class EmojiFirst { no, yes };

// `font` with the colour emoji font among its families: first for a text of emoji only, or
// after the font's own families, where only the characters those lack come from it. Without
// it an emoji may come from the first system font that has it, which can be an outline one.
QFont withColourEmoji(const QFont &font, EmojiFirst first);

// Paints `emoji` in `font`, centred in `box`, with the colour emoji font first. Colour emoji are slow to draw from their font,
// so each one is drawn once per font size, colour and pixel ratio and kept as a picture.
void paintEmoji(QPainter &painter, const QRect &box, const QString &emoji, const QFont &font, const QColor &colour);

} // namespace quillet
