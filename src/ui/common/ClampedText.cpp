/*
 * Measures and paints wrapped text with an optional limit on its lines. Both go through layOut
 * with the same text, font and wrap mode, so the height heightForWidth reports fits the lines
 * paintEvent draws. No layout is cached: the setters store their value and ask for a new geometry
 * or a repaint.
 */
#include "ClampedText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Lays out `text` in lines of at most `width`; answers the line count.
int layOut(QTextLayout &layout, qreal width) {
    // Breaks between words where it can, and inside a word that is wider than the line.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF metrics(layout.font());
    qreal y = 0;
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Keeps the line width positive when the caller passes 0 or less.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        // Lines are stacked by the font's spacing, not by their own heights, so n lines take n
        // spacings, as heightForWidth assumes.
        y += metrics.lineSpacing();
        ++count;
    }
    layout.endLayout();
    return count;
}

// QTextLayout breaks at the Unicode line separator, not at a line feed, so a copy gets separators;
// m_text keeps its line feeds, at which sizeHint splits.
QString displayText(const QString &text) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

} // namespace

ClampedText::ClampedText(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString &text) {
    m_text = text;
    updateGeometry();
    update();
}

void ClampedText::setMaxLines(std::optional<int> lines) {
    // A limit of 0 or less becomes 1, so one line stays visible.
    m_maxLines = lines ? std::optional<int>(std::max(1, *lines)) : std::nullopt;
    updateGeometry();
    update();
}

void ClampedText::setColor(const QColor &color) {
    m_color = color;
    update();
}

QColor ClampedText::color() const { return m_color.isValid() ? m_color : palette().color(foregroundRole()); }

int ClampedText::lineCountForWidth(int width) const {
    // An empty text keeps the height of one line.
    if (m_text.isEmpty()) return 1;
    QTextLayout layout(displayText(m_text), font());
    return layOut(layout, width);
}

int ClampedText::shownLineCountForWidth(int width) const {
    const int lines = lineCountForWidth(width);
    return m_maxLines ? std::min(lines, *m_maxLines) : lines;
}

int ClampedText::heightForWidth(int width) const {
    // Rounded up so the last line is not cut: three lines at a spacing of 16.5 need 49.5 and get
    // 50.
    return int(std::ceil(QFontMetricsF(font()).lineSpacing() * shownLineCountForWidth(width)));
}

QSize ClampedText::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &line : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // One pixel is added so that rounding does not wrap the widest line. With an average character
    // 7 wide the limit is 420, and a line of 900 wraps.
    const int width = std::min(widest + 1, metrics.averageCharWidth() * 60);
    return {width, heightForWidth(width)};
}

QSize ClampedText::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 4, metrics.lineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent *) {
    QTextLayout layout(displayText(m_text), font());
    const int lines = layOut(layout, width());
    const int shown = m_maxLines ? std::min(lines, *m_maxLines) : lines;
    const qreal spacing = QFontMetricsF(font()).lineSpacing();
    const qreal textHeight = spacing * shown;
    // Centred when the widget is taller than the text; cut at the bottom otherwise.
    const qreal top = std::max<qreal>(0, (height() - textHeight) / 2);
    QPainter painter(this);
    painter.setPen(color());
    // Two lines of 16 in a height of 50 start at 9 and are clipped to 32; in a height of 20 they
    // start at 0 and the second is cut.
    painter.setClipRect(QRectF(0, top, width(), std::min<qreal>(textHeight, height())));
    for (int i = 0; i < shown; ++i) layout.lineAt(i).draw(&painter, QPointF(0, top));
}

void ClampedText::changeEvent(QEvent *event) {
    // Another font changes both the line breaks and the line height, so the parent layout has to
    // ask for the sizes again.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace quillet
