#pragma once

#include <QByteArray>
#include <QColor>
#include <QWidget>

namespace quillet {

// "#RRGGBB" in upper-case hexadecimal digits; the alpha is dropped.
QString hexColorText(const QColor &colour);

// The logo's drawing (208 x 344) with its two coloured parts in `primary` and `secondary`.
QByteArray appLogoSvg(const QColor &primary, const QColor &secondary);

// The application's logo in a square of `side`: the whole figure at its proportions, as high
// as the square, aligned to the top centre, in the theme's primary and secondary colours; it follows every change of theme.
class AppLogo : public QWidget {
public:
    explicit AppLogo(int side, QWidget *parent = nullptr);

    // The drawing as painted now.
    QByteArray svg() const { return m_svg; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void follow();

    QByteArray m_svg;
};

} // namespace quillet
