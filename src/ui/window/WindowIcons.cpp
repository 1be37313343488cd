/*
 * Draws the title bar glyphs as vector shapes and turns them into icons. makeWindowIcon() passes
 * iconFromPainter() a callback that maps the glyph grid onto the box it receives, and paintGlyph()
 * then works in grid units alone. The caller's colour goes into the drawing, so a button whose
 * colour changes needs a new icon.
 */
#include "WindowIcons.h"

#include "ui/common/PaintedIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillet {

namespace {

void paintGlyph(QPainter &painter, WindowGlyph glyph, const QColor &color) {
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case WindowGlyph::compact: {
        painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(14, 7, 5, 10), 1, 1);
        break;
    }
    case WindowGlyph::pin: {
        QPainterPath head;
        head.moveTo(8, 3);
        head.lineTo(16, 3);
        head.lineTo(15, 5);
        head.lineTo(15, 10);
        head.lineTo(18, 13);
        head.lineTo(18, 15);
        head.lineTo(6, 15);
        head.lineTo(6, 13);
        head.lineTo(9, 10);
        head.lineTo(9, 5);
        head.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(head);
        // The needle starts on the head's lower edge at y = 15, and its round cap reaches one unit
        // further up, so the two join without a gap.
        painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 15), QPointF(12, 21));
        break;
    }
    }
}

} // namespace

QIcon makeWindowIcon(WindowGlyph glyph, int size, const QColor &color) {
    return iconFromPainter(size, [&](QPainter &painter, const QRectF &box) {
        painter.save();
        painter.translate(box.topLeft());
        // Scaling comes after the move, so the box's offset is not scaled. A 48 x 48 box gives a
        // factor of 2, which also doubles the pen widths.
        painter.scale(box.width() / 24.0, box.height() / 24.0);
        paintGlyph(painter, glyph, color);
        painter.restore();
    });
}

} // namespace quillet
