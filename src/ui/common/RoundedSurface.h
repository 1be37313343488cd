#pragma once

#include "ThemeColors.h"

#include <QWidget>

namespace quillet {

// A widget that fills itself with a scheme colour in a rounded shape, optionally with a
// slight shadow at its bottom edge (an elevated card). It can be switched off, and then
// draws nothing, so its content stands alone.
class RoundedSurface : public QWidget {
public:
    explicit RoundedSurface(SchemeRole fill, QWidget *parent = nullptr);

    struct Radii {
        qreal topLeft = 0;
        qreal topRight = 0;
        qreal bottomRight = 0;
        qreal bottomLeft = 0;
    };
    void setRadii(Radii radii);
    Radii radii() const { return m_radii; }
    void setElevated(bool elevated);
    bool isElevated() const { return m_elevated; }
    void setDrawn(bool drawn);
    bool isDrawn() const { return m_drawn; }

    QColor fillColor() const { return schemeColor(m_fill, palette()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SchemeRole m_fill;
    Radii m_radii;
    bool m_elevated = false;
    bool m_drawn = true;
};

} // namespace quillet
