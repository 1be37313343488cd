/*
 * Draws the sync icon at an angle read from a looping animation. Showing the widget creates the
 * animation, each new value asks for a repaint, and paintEvent turns the painter by the current
 * value; hiding or destroying the widget deletes it. A null animation therefore means "not
 * spinning", and the queries answer false and 0 for it.
 */
#include "SpinningSyncIcon.h"

#include "base/icons/AppIcon.h"

#include <QPainter>
#include <QVariantAnimation>

namespace quillet {

SpinningSyncIcon::SpinningSyncIcon(int size, QWidget *parent) : QWidget(parent), m_size(size) {
    setObjectName(QStringLiteral("spinningSyncIcon"));
    setFixedSize(size, size);
}

SpinningSyncIcon::~SpinningSyncIcon() { releaseAnimation(); }

void SpinningSyncIcon::setColor(const QColor &color) {
    m_color = color;
    update();
}

// An invalid colour, the default, stands for the palette's, looked up at each call so that palette
// changes are followed.
QColor SpinningSyncIcon::color() const { return m_color.isValid() ? m_color : palette().color(foregroundRole()); }

bool SpinningSyncIcon::isSpinning() const { return m_animation && m_animation->state() == QAbstractAnimation::Running; }

qreal SpinningSyncIcon::rotationTurns() const { return m_animation ? m_animation->currentValue().toReal() : 0.0; }

void SpinningSyncIcon::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A second show event without a hide between must not start another animation.
    if (m_animation) return;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    // Linear from 0 to -1: after 250 ms the value is -0.25, which paints as -90 degrees. Both ends
    // look alike, so the loop has no visible jump.
    m_animation->setEndValue(-1.0);
    m_animation->setDuration(kTurnMilliseconds);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_animation->start();
}

void SpinningSyncIcon::hideEvent(QHideEvent *event) {
    releaseAnimation();
    QWidget::hideEvent(event);
}

void SpinningSyncIcon::releaseAnimation() {
    if (!m_animation) return;
    m_animation->stop();
    delete m_animation;
    // Cleared so that the next show makes a new animation, starting from 0 again.
    m_animation = nullptr;
}

void SpinningSyncIcon::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    // Rotation works around the origin, so the centre is moved there first and back afterwards;
    // otherwise the icon would swing around its top left corner.
    painter.translate(centre);
    // On screen y grows downwards, so a negative angle turns counter-clockwise.
    painter.rotate(rotationTurns() * 360.0);
    painter.translate(-centre);
    paintAppIcon(painter, IconId::sync, QRectF(rect()), color());
}

} // namespace quillet
