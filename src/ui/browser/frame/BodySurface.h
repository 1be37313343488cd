#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quillet {

// The radii of a rounded body, clockwise from the top left.
struct CornerRadii {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;
    friend bool operator==(const CornerRadii &, const CornerRadii &) = default;
};

// A flat surface in one colour with rounded corners that holds the body of a page. A change
// of colour fades over 200 ms. Switched off it draws nothing.
class BodySurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColorFadeMilliseconds = 200;

    explicit BodySurface(QWidget *parent = nullptr);

    void setDrawn(bool drawn);
    bool isDrawn() const { return m_drawn; }
    // The target colour; the shown one reaches it within the fade.
    void setColor(const QColor &color);
    QColor color() const { return m_target; }
    QColor shownColor() const { return m_shown; }
    void setRadii(CornerRadii radii);
    CornerRadii radii() const { return m_radii; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawn = false;
    QColor m_target;
    QColor m_shown;
    CornerRadii m_radii;
    QVariantAnimation *m_fade = nullptr;
};

} // namespace quillet
