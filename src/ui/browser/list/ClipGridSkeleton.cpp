/*
 * Paints placeholder cards using the same geometry as the grid. Cells and colour are worked out
 * anew on each paint from the current width and palette, so nothing has to be kept in step after a
 * resize.
 */
#include "ClipGridSkeleton.h"

#include "ClipCardLayout.h"
#include "ClipGridGeometry.h"
#include "ui/common/ThemeColors.h"

#include <QPainter>

namespace quillet {

ClipGridSkeleton::ClipGridSkeleton(QWidget *parent) : QWidget(parent) {
    // Mouse events pass to whatever lies beneath, as if this widget were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<QRect> ClipGridSkeleton::cellRects() const {
    // The regular side inset is used even when the window is compact.
    const ClipGridGeometry grid = ClipGridGeometry::forWidth(width(), false);
    QList<QRect> cells;
    for (int i = 0; i < kCellCount; ++i) cells.append(grid.cellRect(i));
    return cells;
}

void ClipGridSkeleton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(schemeColor(SchemeRole::surfaceContainerHigh, palette()));
    constexpr qreal radius = ClipCardMetrics::kCornerRadius;
    for (const QRect &cell : cellRects()) painter.drawRoundedRect(QRectF(cell), radius, radius);
}

} // namespace quillet
