#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

namespace quillet {

// What a card grid shows while its first page loads: the grid's cells, 15 of them, as empty
// filled cards, inset 12 on every side and not scrollable.
class ClipGridSkeleton : public QWidget {
public:
    static constexpr int kCellCount = 15;

    explicit ClipGridSkeleton(QWidget *parent = nullptr);

    // The cells as they are painted at the current width.
    QList<QRect> cellRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillet
