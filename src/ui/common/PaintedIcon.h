#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

class QPainter;

namespace quillet {

// The few icons of the shared views, drawn as paths on a 24 x 24 grid.
enum class IconShape {
    sync,      // two arrows turning round a circle
    error,     // a filled disc with an exclamation mark cut out
    close,     // a cross
    lightbulb, // a filled bulb on its base
    emptyTray, // an empty tray
};

// Draws the shape scaled into `box` in the given colour.
void paintIcon(QPainter &painter, IconShape shape, const QRectF &box, const QColor &color);

// An icon of `size` logical pixels drawn by `paint` into the box (0, 0, size, size), sharp on
// high-density screens. Every painted glyph of the views becomes an icon through this.
QIcon iconFromPainter(int size, const std::function<void(QPainter &painter, const QRectF &box)> &paint);

// The shape as an icon of `size` logical pixels, sharp on high-density screens.
QIcon makeIcon(IconShape shape, int size, const QColor &color);

// A fixed-size widget that shows one shape. Without an own colour it takes the palette's
// colour of its foreground role.
class PaintedIcon : public QWidget {
public:
    PaintedIcon(IconShape shape, int size, QWidget *parent = nullptr);

    IconShape shape() const { return m_shape; }
    int iconSize() const { return m_size; }
    void setColor(const QColor &color);
    QColor color() const;

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconShape m_shape;
    int m_size;
    QColor m_color;
};

} // namespace quillet
