/*
 * Paints and drives a button shaped like a card, with an icon and a text centred as one block.
 * Painting goes from the filled card through the hover or press tint and the focus ring to the
 * icon and text, so later layers lie over earlier ones. Colours and font are looked up on each
 * paint, which lets a changed palette take effect without cached state.
 */
#include "LoadMoreButton.h"

#include "ClipCardLayout.h"
#include "base/icons/AppIcon.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillet {

LoadMoreButton::LoadMoreButton(QWidget *parent) : QAbstractButton(parent) {
    setText(tr("Load More"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void LoadMoreButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) setText(tr("Load More"));
    QAbstractButton::changeEvent(event);
}

void LoadMoreButton::keyPressEvent(QKeyEvent *event) {
    // Both Enter keys click at once on the press and are not passed on; other keys keep the base
    // button's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LoadMoreButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr qreal room = ClipCardMetrics::kFocusRingRoom;
    constexpr qreal radius = ClipCardMetrics::kCornerRadius;
    const QRectF card = QRectF(rect()).adjusted(room, room, -room, -room);
    const QColor container = schemeColor(SchemeRole::secondaryContainer, palette());
    const QColor onContainer = schemeColor(SchemeRole::onSecondaryContainer, palette());

    // A factor below 100 makes lighter() darken, so the outline is dimmed on a dark palette and
    // lightened on a light one.
    painter.setPen(QPen(onContainer.lighter(isDarkPalette(palette()) ? 60 : 250), 1));
    painter.setBrush(container);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (isDown() || underMouse()) {
        QColor ink = onContainer;
        ink.setAlpha(isDown() ? 40 : 20);
        QPainterPath shape;
        shape.addRoundedRect(card, radius, radius);
        painter.fillPath(shape, ink);
    }
    if (hasFocus()) {
        // Moving the ring out by half its pen width puts its inner edge on the card's edge.
        constexpr qreal half = ClipCardMetrics::kFocusRingWidth / 2;
        painter.setPen(QPen(palette().color(QPalette::Highlight), ClipCardMetrics::kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(-half, -half, half, half), radius + half, radius + half);
    }

    const QFont font = textstyle::labelLarge(this->font());
    const qreal textHeight = QFontMetricsF(font).height();
    constexpr qreal icon = 24;
    // With a text height of 16 the block is 24 + 8 + 16 = 48 high, so it starts 24 above the
    // centre.
    const qreal top = card.center().y() - (icon + 8 + textHeight) / 2;
    paintAppIcon(painter, IconId::loadMore, QRectF(card.center().x() - icon / 2, top, icon, icon), onContainer);
    painter.setFont(font);
    painter.setPen(onContainer);
    painter.drawText(QRectF(card.left(), top + icon + 8, card.width(), textHeight), Qt::AlignCenter, text());
}

} // namespace quillet
