/*
 * Paints one icon over its whole fixed area, asking color() at each paint, so without an own
 * colour it follows the palette.
 */
#include "PaintedIcon.h"

#include <QPainter>

namespace quillet {

PaintedIcon::PaintedIcon(IconId id, int size, QWidget *parent) : QWidget(parent), m_id(id), m_size(size) {
    setFixedSize(size, size);
}

void PaintedIcon::setColor(const QColor &color) {
    m_color = color;
    update();
}

// A default QColor is invalid, so passing one to setColor() brings the palette's colour back.
QColor PaintedIcon::color() const { return m_color.isValid() ? m_color : palette().color(foregroundRole()); }

void PaintedIcon::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintAppIcon(painter, m_id, QRectF(rect()), color());
}

} // namespace quillet
