#pragma once

#include "base/icons/AppIcon.h"

#include <QColor>
#include <QWidget>

namespace quillet {

// A fixed-size widget that shows one icon. Without an own colour it takes the palette's
// colour of its foreground role.
class PaintedIcon : public QWidget {
public:
    PaintedIcon(IconId id, int size, QWidget *parent = nullptr);

    IconId iconId() const { return m_id; }
    int iconSize() const { return m_size; }
    void setColor(const QColor &color);
    QColor color() const;

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconId m_id;
    int m_size;
    QColor m_color;
};

} // namespace quillet
