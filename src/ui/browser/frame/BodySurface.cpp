/*
 * Paints a filled shape with four separate corner radii and fades from one colour to the next.
 * m_target is the colour asked for last, m_shown the one painted now.
 */
#include "BodySurface.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace quillet {

BodySurface::BodySurface(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("bodySurface")); }

void BodySurface::setDrawn(bool drawn) {
    if (drawn == m_drawn) return;
    m_drawn = drawn;
    update();
}

void BodySurface::setColor(const QColor &color) {
    if (color == m_target) return;
    m_target = color;
    // The first colour, or one set while hidden, is taken at once. A running fade stops first, or
    // its next step would overwrite m_shown.
    if (!m_shown.isValid() || !isVisible()) {
        if (m_fade) m_fade->stop();
        m_shown = color;
        update();
        return;
    }
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(kColorFadeMilliseconds);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_shown = value.value<QColor>();
            update();
        });
    }
    m_fade->stop();
    // Starting from the colour on screen lets a change in the middle of a fade go on without a
    // jump.
    m_fade->setStartValue(m_shown);
    m_fade->setEndValue(color);
    m_fade->start();
}

void BodySurface::setRadii(CornerRadii radii) {
    if (radii == m_radii) return;
    m_radii = radii;
    update();
}

void BodySurface::paintEvent(QPaintEvent *) {
    if (!m_drawn || !m_shown.isValid()) return;
    const QRectF box = rect();
    const CornerRadii &r = m_radii;
    QPainterPath path;
    // The outline runs clockwise, and each arc lies in a square of twice its radius. In a box 200
    // wide with a top right radius of 20, the top edge ends at 180 and the arc's square spans 160
    // to 200.
    path.moveTo(box.left() + r.topLeft, box.top());
    path.lineTo(box.right() - r.topRight, box.top());
    // With a radius of 0 the arc is left out and the two edges meet at the corner itself.
    if (r.topRight > 0)
        path.arcTo(QRectF(box.right() - 2 * r.topRight, box.top(), 2 * r.topRight, 2 * r.topRight), 90, -90);
    path.lineTo(box.right(), box.bottom() - r.bottomRight);
    if (r.bottomRight > 0)
        path.arcTo(QRectF(box.right() - 2 * r.bottomRight, box.bottom() - 2 * r.bottomRight, 2 * r.bottomRight,
                          2 * r.bottomRight),
                   0, -90);
    path.lineTo(box.left() + r.bottomLeft, box.bottom());
    if (r.bottomLeft > 0)
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * r.bottomLeft, 2 * r.bottomLeft, 2 * r.bottomLeft), 270, -90);
    path.lineTo(box.left(), box.top() + r.topLeft);
    if (r.topLeft > 0) path.arcTo(QRectF(box.left(), box.top(), 2 * r.topLeft, 2 * r.topLeft), 180, -90);
    path.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_shown);
}

} // namespace quillet
