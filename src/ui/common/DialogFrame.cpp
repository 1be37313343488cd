/*
 * Paints the rounded background of a dialog panel and sets its least width.
 */
#include "DialogFrame.h"

#include "ThemeColors.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

DialogFrame::DialogFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dialogFrame"));
    setMinimumWidth(kMinimumWidth);
}

// Looked up on each call, so a changed palette shows at the next paint.
QColor DialogFrame::surfaceColor() const { return schemeColor(SchemeRole::surfaceContainerHigh, palette()); }

void DialogFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, surfaceColor());
}

} // namespace quillet
