#include "EmojiGlyph.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QStringList>

namespace quillet {

namespace {
// Enough for every emoji a page shows at once, a few sizes each.
constexpr int kKeptGlyphs = 512;

QCache<QString, QPixmap> &glyphs() {
    static QCache<QString, QPixmap> cache(kKeptGlyphs);
    return cache;
}
} // namespace

QFont withColourEmoji(const QFont &font, EmojiFirst first) {
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    families.removeAll(kColourEmojiFamily);
    // An alias such as "Sans Serif" is no family of its own: before the emoji font it would let
    // that font draw every character it has, spaces and digits too. The family it stands for
    // takes its place.
    if (!families.isEmpty() && !QFontDatabase::hasFamily(families.first())) families.first() = QFontInfo(font).family();
    if (first == EmojiFirst::yes)
        families.prepend(kColourEmojiFamily);
    else
        families.append(kColourEmojiFamily);
    QFont out = font;
    out.setFamilies(families);
    return out;
}

void paintEmoji(QPainter &painter, const QRect &box, const QString &emoji, const QFont &font, const QColor &colour) {
    if (emoji.isEmpty()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The font's key holds its family, size and style.
    const QString key =
        QStringLiteral("%1\n%2\n%3\n%4").arg(emoji, font.key(), colour.name(QColor::HexArgb)).arg(ratio);
    QPixmap *glyph = glyphs().object(key);
    if (!glyph) {
        const QFont emojiFont = withColourEmoji(font, EmojiFirst::yes);
        const QFontMetrics metrics(emojiFont);
        const QSize size(qMax(1, metrics.horizontalAdvance(emoji)), qMax(1, metrics.height()));
        auto *drawn = new QPixmap(size * ratio);
        drawn->setDevicePixelRatio(ratio);
        drawn->fill(Qt::transparent);
        QPainter p(drawn);
        p.setFont(emojiFont);
        p.setPen(colour);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextSingleLine, emoji);
        p.end();
        glyphs().insert(key, drawn);
        glyph = drawn;
    }
    QRect target(QPoint(0, 0), glyph->deviceIndependentSize().toSize());
    target.moveCenter(box.center());
    painter.drawPixmap(target, *glyph);
}

} // namespace quillet
