/*
 * Fills a widget's area with a path that can have a different radius at each corner, over a faint
 * shadow when elevated. The setters store their value and request a repaint; they leave size and
 * layout alone. Colours are looked up in the palette at each paint.
 */
#include "RoundedSurface.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

namespace {

// Runs clockwise from the end of the top left corner. Each arc is a quarter of the circle in a
// square of twice the radius, so a radius of 12 uses a 24 by 24 square. Angles start at three
// o'clock, and -90 sweeps clockwise. The two radii on one side must together fit that side.
QPainterPath roundedShape(const QRectF &r, const RoundedSurface::Radii &radii) {
    QPainterPath path;
    const auto arc = [](qreal radius) { return 2 * radius; };
    path.moveTo(r.left() + radii.topLeft, r.top());
    path.lineTo(r.right() - radii.topRight, r.top());
    // With radius 0 the line has already reached the corner, and there is no arc to add.
    if (radii.topRight > 0)
        path.arcTo(QRectF(r.right() - arc(radii.topRight), r.top(), arc(radii.topRight), arc(radii.topRight)), 90, -90);
    path.lineTo(r.right(), r.bottom() - radii.bottomRight);
    if (radii.bottomRight > 0)
        path.arcTo(QRectF(r.right() - arc(radii.bottomRight), r.bottom() - arc(radii.bottomRight),
                          arc(radii.bottomRight), arc(radii.bottomRight)),
                   0, -90);
    path.lineTo(r.left() + radii.bottomLeft, r.bottom());
    if (radii.bottomLeft > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - arc(radii.bottomLeft), arc(radii.bottomLeft), arc(radii.bottomLeft)),
                   270, -90);
    path.lineTo(r.left(), r.top() + radii.topLeft);
    if (radii.topLeft > 0) path.arcTo(QRectF(r.left(), r.top(), arc(radii.topLeft), arc(radii.topLeft)), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

RoundedSurface::RoundedSurface(SchemeRole fill, QWidget *parent) : QWidget(parent), m_fill(fill) {}

void RoundedSurface::setRadii(Radii radii) {
    m_radii = radii;
    update();
}

void RoundedSurface::setElevated(bool elevated) {
    m_elevated = elevated;
    update();
}

void RoundedSurface::setDrawn(bool drawn) {
    m_drawn = drawn;
    update();
}

void RoundedSurface::paintEvent(QPaintEvent *) {
    // Child widgets paint themselves, so the content stays visible.
    if (!m_drawn) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF body = QRectF(rect());
    if (m_elevated) {
        QColor shadow = schemeColor(SchemeRole::shadow, palette());
        shadow.setAlphaF(0.18);
        // The shadow fills the full area first and the body then covers most of it; in the other
        // order it would tint the body.
        painter.fillPath(roundedShape(body, m_radii), shadow);
        // On a surface 100 by 40 the body spans 0.5 to 99.5 across and 0 to 38.5 down, which
        // leaves a 1.5 strip of shadow below.
        body.adjust(0.5, 0, -0.5, -1.5);
    }
    painter.fillPath(roundedShape(body, m_radii), fillColor());
}

} // namespace quillet
