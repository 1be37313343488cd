/*
 * Draws a turning arc whose position and length both follow from one animated phase from 0 to 1.
 * Each new phase requests a repaint, and paintEvent() computes the arc from the phase alone.
 * Showing the widget starts the animation and hiding it stops it, so a hidden spinner causes no
 * timer work.
 */
#include "ProgressSpinner.h"

#include <QPainter>
#include <QVariantAnimation>

namespace quillet {

ProgressSpinner::ProgressSpinner(int size, qreal strokeWidth, QWidget *parent)
    : QWidget(parent), m_size(size), m_strokeWidth(strokeWidth), m_animation(new QVariantAnimation(this)) {
    setFixedSize(size, size);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1400);
    // -1 repeats without end; hideEvent() is what stops it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressSpinner::setColor(const QColor &color) {
    m_color = color;
    update();
}

QColor ProgressSpinner::color() const { return m_color.isValid() ? m_color : palette().color(QPalette::Highlight); }

bool ProgressSpinner::isSpinning() const { return m_animation->state() == QAbstractAnimation::Running; }

void ProgressSpinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_animation->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event) {
    m_animation->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent *) {
    const qreal phase = m_animation->currentValue().toReal();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color(), m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // Half the pen's width keeps the stroke within the widget, and 0.5 leaves room for the
    // smoothed edge.
    const qreal inset = m_strokeWidth / 2 + 0.5;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The arc turns clockwise and breathes between a short and a long span.
    const qreal breath = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
    // From 40 degrees at phase 0 up to 270 at phase 0.5 and back to 40 at phase 1.
    const qreal span = 40 + 230 * breath;
    // Two whole turns per cycle, so phase 1 looks like phase 0 and the loop has no jump. At phase
    // 0.25 the start is -180 and the span 155.
    const qreal start = -phase * 720;
    // drawArc() counts in sixteenths of a degree, and negative values run clockwise.
    painter.drawArc(circle, int(start * 16), int(-span * 16));
}

} // namespace quillet
