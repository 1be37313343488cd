/*
 * Paints a square button of fixed size by hand, from container to hover or press overlay, focus
 * ring and glyph. Being busy has no flag of its own: it is the existence of the child m_busyIcon,
 * which isBusy() tests and which decides both the colours and whether the glyph is painted.
 */
#include "FloatingActionButton.h"

#include "ui/common/SpinningSyncIcon.h"
#include "ui/common/ThemeColors.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillet {

namespace {

constexpr int kRegularSide = 56;
constexpr int kSmallSide = 40;
constexpr qreal kRegularRadius = 16;
constexpr qreal kSmallRadius = 12;
constexpr int kGlyphSize = 24;

} // namespace

FloatingActionButton::FloatingActionButton(Size size, IconId icon, QWidget *parent)
    : QAbstractButton(parent), m_size(size), m_icon(icon) {
    // Reads m_size, which the initialiser list has already set. Inside the constructor the call
    // reaches this class's own sizeHint(), not an override.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Hover repaints the button when the pointer enters or leaves, which the overlay in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

QSize FloatingActionButton::sizeHint() const {
    const int side = m_size == Size::regular ? kRegularSide : kSmallSide;
    return {side, side};
}

void FloatingActionButton::setGlyph(IconId icon) {
    if (m_icon == icon) return;
    // While busy the new glyph is only stored; it appears once the spinning icon is gone.
    m_icon = icon;
    update();
}

void FloatingActionButton::setBusy(bool busy) {
    if (busy == isBusy()) return;
    if (busy) {
        m_busyIcon = new SpinningSyncIcon(kGlyphSize, this);
        m_busyIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_busyIcon->setColor(contentColor());
        placeBusyIcon();
        m_busyIcon->show();
    } else {
        delete m_busyIcon;
        m_busyIcon = nullptr;
    }
    // Comes after m_busyIcon has changed, so that the colour methods can tell a busy button from
    // one that is merely disabled.
    setEnabled(!busy);
    update();
}

void FloatingActionButton::placeBusyIcon() {
    if (!m_busyIcon) return;
    const QSize size = m_busyIcon->sizeHint();
    m_busyIcon->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void FloatingActionButton::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    // The busy indicator is drawn in the content colour of the current scheme.
    if (event->type() == QEvent::PaletteChange && m_busyIcon) m_busyIcon->setColor(contentColor());
}

void FloatingActionButton::resizeEvent(QResizeEvent *event) {
    QAbstractButton::resizeEvent(event);
    placeBusyIcon();
}

QColor FloatingActionButton::containerColor() const {
    QColor color = schemeColor(ColorRole::primaryContainer, palette());
    // A busy button is disabled too but keeps its full colours; only a disabled one that is not
    // busy fades.
    if (!isEnabled() && !isBusy()) {
        color = palette().color(QPalette::WindowText);
        color.setAlphaF(0.12);
    }
    return color;
}

QColor FloatingActionButton::contentColor() const {
    QColor color = schemeColor(ColorRole::onPrimaryContainer, palette());
    if (!isEnabled() && !isBusy()) color.setAlphaF(0.38);
    return color;
}

void FloatingActionButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_size == Size::regular ? kRegularRadius : kSmallRadius;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, containerColor());
    if (isDown() || underMouse()) {
        QColor overlay = contentColor();
        // A press wins over hovering: 12% of the content colour instead of 8%.
        overlay.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(shape, overlay);
    }
    if (hasFocus()) {
        painter.setPen(QPen(contentColor(), 2));
        painter.drawPath(shape);
    }
    if (isBusy()) return;
    // Centres the glyph: (56 - 24) / 2 = 16 pixels from each edge, or 8 on the small button.
    const QRectF glyph((width() - kGlyphSize) / 2.0, (height() - kGlyphSize) / 2.0, kGlyphSize, kGlyphSize);
    paintAppIcon(painter, m_icon, glyph, contentColor());
}

} // namespace quillet
