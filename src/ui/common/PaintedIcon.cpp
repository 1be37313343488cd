#include "PaintedIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace quillet {

namespace {

constexpr qreal kGrid = 24.0;

// An arc of the circle round (12, 12) with an arrowhead at its end, pointing on
// counter-clockwise: the direction of the spin.
void addArrowArc(QPainterPath &stroke, QPainterPath &fill, qreal startDegrees, qreal spanDegrees) {
    constexpr qreal radius = 7.0;
    const QRectF circle(12 - radius, 12 - radius, 2 * radius, 2 * radius);
    stroke.arcMoveTo(circle, startDegrees);
    stroke.arcTo(circle, startDegrees, spanDegrees);

    const qreal end = (startDegrees + spanDegrees) * std::numbers::pi / 180.0;
    const QPointF tip(12 + radius * std::cos(end), 12 - radius * std::sin(end));
    const QPointF along(-std::sin(end), -std::cos(end)); // the tangent for growing angles
    const QPointF outward(std::cos(end), -std::sin(end));
    QPainterPath head;
    head.moveTo(tip + along * 2.6);
    head.lineTo(tip + outward * 2.8);
    head.lineTo(tip - outward * 2.8);
    head.closeSubpath();
    fill.addPath(head);
}

} // namespace

void paintIcon(QPainter &painter, IconShape shape, const QRectF &box, const QColor &color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (shape) {
    case IconShape::sync: {
        QPainterPath stroke;
        QPainterPath fill;
        addArrowArc(stroke, fill, 25, 140);
        addArrowArc(stroke, fill, 205, 140);
        painter.strokePath(stroke, pen);
        painter.fillPath(fill, color);
        break;
    }
    case IconShape::error: {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addEllipse(QPointF(12, 12), 10, 10);
        path.addRoundedRect(QRectF(10.9, 6.5, 2.2, 7.5), 1.1, 1.1);
        path.addEllipse(QPointF(12, 16.8), 1.3, 1.3);
        painter.fillPath(path, color);
        break;
    }
    case IconShape::close: {
        painter.setPen(pen);
        painter.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        painter.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    }
    case IconShape::lightbulb: {
        QPainterPath bulb;
        bulb.addEllipse(QPointF(12, 9.5), 6.5, 6.5);
        QPainterPath neck;
        neck.addRoundedRect(QRectF(8.8, 12.5, 6.4, 4.5), 1.0, 1.0);
        QPainterPath base;
        base.addRoundedRect(QRectF(9.2, 18.0, 5.6, 1.6), 0.8, 0.8);
        base.addRoundedRect(QRectF(10.2, 20.3, 3.6, 1.5), 0.75, 0.75);
        painter.fillPath(bulb.united(neck), color);
        painter.fillPath(base, color);
        break;
    }
    case IconShape::emptyTray: {
        pen.setWidthF(1.8);
        QPainterPath tray;
        tray.moveTo(3, 13);
        tray.lineTo(6.2, 5);
        tray.lineTo(17.8, 5);
        tray.lineTo(21, 13);
        tray.lineTo(21, 19);
        tray.lineTo(3, 19);
        tray.closeSubpath();
        tray.moveTo(3, 13);
        tray.lineTo(8, 13);
        tray.lineTo(9.5, 15.5);
        tray.lineTo(14.5, 15.5);
        tray.lineTo(16, 13);
        tray.lineTo(21, 13);
        painter.strokePath(tray, pen);
        break;
    }
    }
    painter.restore();
}

QIcon iconFromPainter(int size, const std::function<void(QPainter &painter, const QRectF &box)> &paint) {
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size));
    painter.end();
    return QIcon(pixmap);
}

QIcon makeIcon(IconShape shape, int size, const QColor &color) {
    return iconFromPainter(size, [&](QPainter &painter, const QRectF &box) { paintIcon(painter, shape, box, color); });
}

PaintedIcon::PaintedIcon(IconShape shape, int size, QWidget *parent) : QWidget(parent), m_shape(shape), m_size(size) {
    setFixedSize(size, size);
}

void PaintedIcon::setColor(const QColor &color) {
    m_color = color;
    update();
}

QColor PaintedIcon::color() const { return m_color.isValid() ? m_color : palette().color(foregroundRole()); }

void PaintedIcon::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintIcon(painter, m_shape, QRectF(rect()), color());
}

} // namespace quillet
