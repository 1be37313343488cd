/*
 * Paints the logo from an SVG template whose placeholders are filled with the theme's colours. The
 * template is read once per process. follow() writes the current colours into a copy, keeps it in
 * m_svg and asks for a repaint, at construction and on each palette change; paintEvent renders
 * those bytes.
 */
#include "AppLogo.h"

#include "ThemeColors.h"

#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace quillet {

namespace {
QByteArray logoTemplate() {
    // A resource that cannot be opened leaves the template empty for the whole run; the renderer
    // is then invalid and paintEvent draws nothing.
    static const QByteArray text = [] {
        QFile file(QStringLiteral(":/assets/images/app_logo.svg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return text;
}
constexpr qreal kDrawingWidth = 208;
constexpr qreal kDrawingHeight = 344;
} // namespace

QString hexColorText(const QColor &colour) {
    // Each channel is padded to two digits: red 10, green 200, blue 0 gives "#0AC800".
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QByteArray appLogoSvg(const QColor &primary, const QColor &secondary) {
    QByteArray svg = logoTemplate();
    svg.replace("{{primary}}", hexColorText(primary).toLatin1());
    svg.replace("{{secondary}}", hexColorText(secondary).toLatin1());
    return svg;
}

AppLogo::AppLogo(int side, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appLogo"));
    setAccessibleName(QStringLiteral("Quillet Logo"));
    setFixedSize(side, side);
    follow();
}

void AppLogo::follow() {
    m_svg = appLogoSvg(schemeColor(ColorRole::primary, palette()), schemeColor(ColorRole::secondary, palette()));
    update();
}

void AppLogo::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) follow();
    QWidget::changeEvent(event);
}

void AppLogo::paintEvent(QPaintEvent *) {
    QSvgRenderer renderer(m_svg);
    if (!renderer.isValid()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole figure at its own proportions, as large as the box allows, aligned to the top
    // centre: scaled to the width alone it is taller than the box and loses its lower half.
    const qreal scale = std::min(width() / kDrawingWidth, height() / kDrawingHeight);
    // In a box of 172 x 172 the scale is min(172 / 208, 172 / 344) = 0.5, so the drawing is 104 x
    // 172 and starts at x = 34.
    const QSizeF drawn(kDrawingWidth * scale, kDrawingHeight * scale);
    renderer.render(&painter, QRectF(QPointF((width() - drawn.width()) / 2, 0), drawn));
}

} // namespace quillet
