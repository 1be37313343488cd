/*
 * Draws the line icons of the cards with plain painter calls. The painter is first moved and
 * scaled so that a 24 x 24 grid fills the target box; each case then draws in grid units with one
 * round-ended pen, and the saved painter state is restored at the end.
 */
#include "CardIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

void paintCardIcon(QPainter &painter, CardIcon icon, const QRectF &box, const QColor &color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Grid points are scaled first and then moved: in a 48 x 48 box at (10, 20) the point (12, 4)
    // lands on (34, 28). The pen scales as well, so its width of 2 becomes 4 there and 1.5 in an
    // 18-pixel box. A box that is not square stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    const QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case CardIcon::copy:
        painter.drawRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
        painter.drawPolyline(
            QPolygonF({QPointF(5, 16), QPointF(4, 16), QPointF(4, 4), QPointF(15, 4), QPointF(15, 5)}));
        break;
    case CardIcon::paste:
        painter.drawRoundedRect(QRectF(5, 5, 14, 16), 2, 2);
        // The brush stays filled from here on; restore() at the end resets it for the caller.
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(9, 3, 6, 4), 1, 1);
        break;
    case CardIcon::download:
        painter.drawLine(QPointF(12, 4), QPointF(12, 15));
        painter.drawPolyline(QPolygonF({QPointF(7, 10.5), QPointF(12, 15.5), QPointF(17, 10.5)}));
        painter.drawLine(QPointF(5, 20), QPointF(19, 20));
        break;
    case CardIcon::openInBrowser:
        painter.drawPolyline(
            QPolygonF({QPointF(11, 5), QPointF(5, 5), QPointF(5, 19), QPointF(19, 19), QPointF(19, 13)}));
        painter.drawLine(QPointF(11, 13), QPointF(19, 5));
        painter.drawPolyline(QPolygonF({QPointF(14, 5), QPointF(19, 5), QPointF(19, 10)}));
        break;
    case CardIcon::phone: {
        QPainterPath handset;
        handset.moveTo(6, 4);
        handset.lineTo(9.5, 4);
        handset.lineTo(11, 8.5);
        handset.lineTo(8.8, 10);
        handset.cubicTo(10, 12.5, 11.5, 14, 14, 15.2);
        handset.lineTo(15.5, 13);
        handset.lineTo(20, 14.5);
        handset.lineTo(20, 18);
        handset.cubicTo(20, 19.5, 19, 20.5, 17.5, 20);
        handset.cubicTo(10, 18.5, 5.5, 14, 4, 6.5);
        // Ends on the starting point (6, 4), so the outline is closed without closeSubpath().
        handset.cubicTo(3.6, 5, 4.5, 4, 6, 4);
        painter.drawPath(handset);
        break;
    }
    case CardIcon::locked:
        painter.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        // Angles count in sixteenths of a degree. The upper half of this ellipse ends at its
        // middle, y = 10, and the two short lines carry the shackle down to the body at y = 11.
        painter.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        painter.drawLine(QPointF(8, 10), QPointF(8, 11));
        painter.drawLine(QPointF(16, 10), QPointF(16, 11));
        break;
    case CardIcon::localOnly: {
        // A cloud crossed out: the item is on this device only.
        QPainterPath cloud;
        cloud.moveTo(7, 18);
        cloud.cubicTo(3.5, 18, 3, 12.5, 6.8, 12);
        cloud.cubicTo(7.5, 7, 15, 6, 16.8, 10.5);
        cloud.cubicTo(21, 10.5, 21.5, 18, 17, 18);
        cloud.closeSubpath();
        painter.drawPath(cloud);
        painter.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    }
    case CardIcon::media:
        painter.drawRoundedRect(QRectF(4, 5, 16, 14), 2, 2);
        painter.drawPolyline(
            QPolygonF({QPointF(4.5, 17), QPointF(9.5, 12), QPointF(13, 15.5), QPointF(15.5, 13), QPointF(19.5, 17)}));
        painter.setBrush(color);
        painter.drawEllipse(QPointF(15, 9.5), 1.3, 1.3);
        break;
    case CardIcon::loadMore:
        // The arc starts at 60 degrees and runs 300 degrees counterclockwise to three o'clock. The
        // gap is at the upper right, and the arrowhead sits by the arc's start, near (15.5, 5.9).
        painter.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 300 * 16);
        painter.drawPolyline(QPolygonF({QPointF(15.5, 3.5), QPointF(16, 7.5), QPointF(12, 8)}));
        break;
    }
    painter.restore();
}

} // namespace quillet
