/*
 * Draws the frame's glyphs as vector paths in grid units. paintFrameIcon() maps the grid onto the
 * target box, makes the common pen and hands over to one painting function per glyph;
 * makeFrameIcon() runs the same code to build an icon. The functions rely on that mapping and
 * leave painter state changed, which the save and restore around them undo.
 */
#include "FrameIcons.h"

#include "ui/common/PaintedIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace quillet {

namespace {

constexpr qreal kGrid = 24.0;

QPainterPath clipboardOutline() {
    QPainterPath board;
    board.addRoundedRect(QRectF(5, 4, 14, 17), 2, 2);
    return board;
}

QPainterPath clipboardClip() {
    // Centred on x = 12 like the board, and from y = 2.5 to 6, so it straddles the board's top
    // edge at 4.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(8.5, 2.5, 7, 3.5), 1.2, 1.2);
    return clip;
}

void paintClipboard(QPainter &painter, bool filled, const QPen &pen, const QColor &color) {
    if (filled) {
        QPainterPath board = clipboardOutline();
        painter.fillPath(board, color);
        painter.fillPath(clipboardClip(), color);
        // The text lines are cut out of the filled board.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        // In clear mode the pen's colour has no effect, only the area it covers. Whatever the
        // device already holds under these strokes is erased as well, not just the board.
        painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    } else {
        painter.strokePath(clipboardOutline(), pen);
        painter.strokePath(clipboardClip(), pen);
        painter.setPen(pen);
    }
    painter.drawLine(QPointF(8.5, 10.5), QPointF(15.5, 10.5));
    painter.drawLine(QPointF(8.5, 14), QPointF(15.5, 14));
    painter.drawLine(QPointF(8.5, 17.5), QPointF(12.5, 17.5));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The filled form is a heavier stroke, not a filled lens. The pen is taken by value so that the
// caller's keeps its width.
void paintSearch(QPainter &painter, bool filled, QPen pen) {
    if (filled) pen.setWidthF(2.8);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(10, 10), 6, 6);
    // The handle starts about 6.4 units from the ring's centre, within the ring's stroke, so the
    // two join without a gap.
    painter.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

void paintCollections(QPainter &painter, bool filled, const QPen &pen, const QColor &color) {
    // Three stacked cards.
    QPainterPath front;
    front.addRoundedRect(QRectF(4, 9, 16, 11), 2, 2);
    QPainterPath middle;
    middle.moveTo(6, 7);
    middle.lineTo(18, 7);
    QPainterPath back;
    back.moveTo(8, 4.5);
    back.lineTo(16, 4.5);
    // Only the front card has two forms. The cards behind are single strokes, 12 and then 8 units
    // long against its width of 16, which gives the look of depth.
    if (filled)
        painter.fillPath(front, color);
    else
        painter.strokePath(front, pen);
    painter.strokePath(middle, pen);
    painter.strokePath(back, pen);
}

void paintSettings(QPainter &painter, bool filled, const QPen &pen, const QColor &color) {
    // A cog: a ring with eight teeth.
    QPainterPath cog;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const qreal angle = i * 360.0 / teeth;
        QPainterPath tooth;
        // The tooth is built round the origin, pointing up from 5 to 10 units out.
        tooth.addRoundedRect(QRectF(-1.8, -10, 3.6, 5), 0.8, 0.8);
        QTransform turn;
        // A QTransform applies the later call to the points first: the tooth turns round the
        // origin and then moves to the centre. For i = 2 the angle is 90 degrees and its tip lands
        // at (22, 12).
        turn.translate(12, 12);
        turn.rotate(angle);
        cog.addPath(turn.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 6.5, 6.5);
    // The teeth begin at radius 5, inside the ring's 6.5, so uniting them leaves one outline with
    // no inner edges to stroke.
    cog = cog.united(ring);
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 2.6, 2.6);
    if (filled) {
        // The hole is subtracted rather than painted over, so the background shows through it.
        painter.fillPath(cog.subtracted(hole), color);
    } else {
        QPen thin = pen;
        thin.setWidthF(1.6);
        painter.strokePath(cog, thin);
        painter.strokePath(hole, thin);
    }
}

void paintPaste(QPainter &painter, const QPen &pen) {
    painter.strokePath(clipboardOutline(), pen);
    painter.strokePath(clipboardClip(), pen);
    // An arrow down into the board.
    painter.setPen(pen);
    painter.drawLine(QPointF(12, 9), QPointF(12, 17));
    painter.drawLine(QPointF(9, 14), QPointF(12, 17));
    painter.drawLine(QPointF(15, 14), QPointF(12, 17));
}

void paintAdd(QPainter &painter, const QPen &pen) {
    painter.setPen(pen);
    painter.drawLine(QPointF(12, 5), QPointF(12, 19));
    painter.drawLine(QPointF(5, 12), QPointF(19, 12));
}

// The shared sync circle: two arcs with arrowheads round (12, 12).
void paintSyncCircle(QPainter &painter, const QPen &, const QColor &color) {
    // The painter is already scaled to the grid, so the box is given in grid units.
    paintIcon(painter, IconShape::sync, QRectF(0, 0, 24, 24), color);
}

void paintSyncDone(QPainter &painter, const QPen &pen) {
    QPainterPath cloud;
    cloud.moveTo(7, 18.5);
    // Angles count anticlockwise from three o'clock, and a negative sweep runs clockwise. This arc
    // goes from the bottom over the left side to the top, the next one over the crown, the last
    // down the right side to the bottom.
    cloud.arcTo(QRectF(2.5, 10.5, 8, 8), 270, -180);
    cloud.arcTo(QRectF(6.5, 5, 11, 11), 160, -150);
    cloud.arcTo(QRectF(14, 10, 8.5, 8.5), 90, -180);
    // Closing draws the flat base at y = 18.5, from the end of the right arc back to the start.
    cloud.closeSubpath();
    painter.strokePath(cloud, pen);
    painter.setPen(pen);
    painter.drawLine(QPointF(9.2, 13.6), QPointF(11.2, 15.6));
    painter.drawLine(QPointF(11.2, 15.6), QPointF(15, 11.6));
}

} // namespace

void paintFrameIcon(QPainter &painter, FrameIcon icon, bool filled, const QRectF &box, const QColor &color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // For a box 48 pixels wide the factor is 2, so the pen of 2 units below draws 4 pixels wide.
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    const QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (icon) {
    case FrameIcon::clipboard:
        paintClipboard(painter, filled, pen, color);
        break;
    case FrameIcon::search:
        paintSearch(painter, filled, pen);
        break;
    case FrameIcon::collections:
        paintCollections(painter, filled, pen, color);
        break;
    case FrameIcon::settings:
        paintSettings(painter, filled, pen, color);
        break;
    case FrameIcon::paste:
        paintPaste(painter, pen);
        break;
    case FrameIcon::add:
        paintAdd(painter, pen);
        break;
    case FrameIcon::syncDisabled:
        paintSyncCircle(painter, pen, color);
        painter.setPen(pen);
        painter.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case FrameIcon::syncProblem: {
        paintSyncCircle(painter, pen, color);
        QPainterPath mark;
        // The bar ends at y = 12.8 and the dot begins at 13.9, which leaves a gap of 1.1 units
        // between them.
        mark.addRoundedRect(QRectF(11.1, 8, 1.8, 4.8), 0.9, 0.9);
        mark.addEllipse(QPointF(12, 15), 1.1, 1.1);
        painter.fillPath(mark, color);
        break;
    }
    case FrameIcon::syncDone:
        paintSyncDone(painter, pen);
        break;
    }
    painter.restore();
}

QIcon makeFrameIcon(FrameIcon icon, int size, const QColor &color, bool filled) {
    // The callback captures the arguments by reference, so it must run before this function
    // returns.
    return iconFromPainter(
        size, [&](QPainter &painter, const QRectF &box) { paintFrameIcon(painter, icon, filled, box, color); });
}

} // namespace quillet
