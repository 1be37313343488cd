/*
 * Draws a navigation destination as a tool button whose label is broken or shrunk to fit. The
 * fitting is a pure calculation over text, font and box; sizeHint(), fitLabel() and paintEvent()
 * each run it anew, always from the full label font in m_labelFont, while text() keeps the whole
 * label. Changes of destination, selection or palette rebuild the icon, because its colour is
 * fixed when it is made.
 */
#include "DestinationButton.h"

#include "ui/common/ThemeColors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace quillet {

QFont destinationLabelFont(QFont base) {
    base.setPixelSize(11);
    base.setWeight(QFont::Bold);
    return base;
}

namespace {

// The glyph's box is the icon and 4 pixels below it, as the style draws text under icons.
constexpr int kGlyphBoxExtra = 4;

constexpr QChar kSoftHyphen(0x00AD);

bool fitsOneLine(const QFontMetrics &metrics, const QString &text, QSize box) {
    return metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
}

// The break at `mark` (a space, dropped, or a soft hyphen, shown as "-") that leaves the longer
// of the two lines shortest; empty without one.
QStringList twoLinesAt(const QFontMetrics &metrics, const QString &text, QChar mark) {
    QStringList best;
    int bestWidth = 0;
    // Each mark is tried as the break until indexOf() gives -1. Other soft hyphens are stripped
    // from both halves, so only the one broken at is drawn.
    for (qsizetype at = text.indexOf(mark); at > 0; at = text.indexOf(mark, at + 1)) {
        // A hyphen of the word stays at the end of the first line.
        QString first = withoutSoftHyphens(text.left(mark == QLatin1Char('-') ? at + 1 : at)).trimmed();
        const QString second = withoutSoftHyphens(text.mid(at + 1)).trimmed();
        if (first.isEmpty() || second.isEmpty()) continue;
        if (mark == kSoftHyphen) first += QLatin1Char('-');
        const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // For widths 50 over 20 and 30 over 40 the second break wins, 40 against 50. On equal
        // widths the earlier break stays.
        if (best.isEmpty() || width < bestWidth) {
            best = {first, second};
            bestWidth = width;
        }
    }
    return best;
}

QStringList twoLines(const QFontMetrics &metrics, const QString &text) {
    return twoLinesAt(metrics, text, QLatin1Char(' '));
}

bool fitsTwoLines(const QFontMetrics &metrics, const QStringList &lines, QSize box) {
    // The empty check has to come first: twoLinesAt() gives no lines when it finds no break, and
    // lines[0] would then be out of range.
    return !lines.isEmpty() && 2 * metrics.height() <= box.height() &&
           std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1])) <= box.width();
}

} // namespace

QString withoutSoftHyphens(QString text) { return text.remove(kSoftHyphen); }

QString DestinationLabelFit::shownText() const {
    // Drops the "-" that was only drawn for the break: "Zwischen-" and "ablage" give
    // "Zwischenablage". A hyphen of the word itself stays, as in "Presse-papiers".
    if (lines.size() == 2 && lineBreak == Break::softHyphen) return lines[0].chopped(1) + lines[1];
    if (lines.size() == 2 && lineBreak == Break::hyphen) return lines[0] + lines[1];
    return lines.join(QLatin1Char(' '));
}

// All ways of breaking are tried at one size before the next smaller one, so two lines at 11
// pixels win over one line at 10.
DestinationLabelFit fitDestinationLabel(const QString &label, const QFont &labelFont, QSize box) {
    const QString text = withoutSoftHyphens(label);
    // pixelSize() is -1 for a font set in points; the search then starts at 11.
    const int largest = labelFont.pixelSize() > 0 ? labelFont.pixelSize() : 11;
    for (int pixels = largest; pixels >= kSmallestDestinationLabelPixels; --pixels) {
        QFont font = labelFont;
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (fitsOneLine(metrics, text, box)) return {font, {text}};
        // The breaks are searched in `label`, which still has its soft hyphens; `text` has lost
        // them.
        const QStringList lines = twoLinesAt(metrics, label, QLatin1Char(' '));
        if (fitsTwoLines(metrics, lines, box)) return {font, lines};
        const QStringList hyphenated = twoLinesAt(metrics, label, kSoftHyphen);
        if (fitsTwoLines(metrics, hyphenated, box)) return {font, hyphenated, DestinationLabelFit::Break::softHyphen};
        const QStringList atHyphen = twoLinesAt(metrics, label, QLatin1Char('-'));
        if (fitsTwoLines(metrics, atHyphen, box)) return {font, atHyphen, DestinationLabelFit::Break::hyphen};
    }
    // Reached when no size fits. Two lines need only the height here, since the second is elided
    // to the width. Without a space to break at, or in a box too low for two lines, the label
    // becomes one elided line.
    QFont font = labelFont;
    font.setPixelSize(kSmallestDestinationLabelPixels);
    const QFontMetrics metrics(font);
    const QStringList lines = twoLines(metrics, text);
    if (!lines.isEmpty() && 2 * metrics.height() <= box.height())
        return {font, {lines[0], metrics.elidedText(lines[1], Qt::ElideRight, box.width())}};
    return {font, {metrics.elidedText(text, Qt::ElideRight, box.width())}};
}

DestinationButton::DestinationButton(int index, const NavigationDestination &destination, QWidget *parent)
    : QToolButton(parent), m_index(index), m_icon(destination.icon), m_selectedIcon(destination.selectedIcon) {
    setObjectName(QStringLiteral("navDestination%1").arg(index));
    setProperty("navDestination", index);
    setProperty("selected", false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kIconSize, kIconSize));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    // Has to be set before setDestination() below, which fits the label starting from this font.
    m_labelFont = destinationLabelFont(font());
    setFont(m_labelFont);
    // The labels need the width of the button: little side padding, in the rail and the bar.
    setStyleSheet(QStringLiteral("QAbstractButton[navDestination] { padding: %1px %2px; }")
                      .arg(kVerticalPadding)
                      .arg(kSidePadding));
    setDestination(destination);
}

QRect DestinationButton::labelRect() const {
    // The label starts at 4 + 24 + 4 - 1 = 31. A button of 80 x 64 gives a label box 76 wide and
    // 64 - 31 - 4 - 1 = 28 high.
    const int top = kVerticalPadding + kIconSize + kGlyphBoxExtra - 1;
    return QRect(kSidePadding, top, width() - 2 * kSidePadding, height() - top - kVerticalPadding - 1);
}

QSize DestinationButton::sizeHint() const {
    // Room for the label as it fits the current width: two lines take one more line.
    QSize size = QToolButton::sizeHint();
    // Only the width limits this fit, as the height is what is being asked for. The hint therefore
    // depends on the button's current width.
    const QRect label = labelRect();
    const DestinationLabelFit fit = fitDestinationLabel(text(), m_labelFont, QSize(label.width(), QWIDGETSIZE_MAX));
    const int extra = QFontMetrics(fit.font).height() * int(fit.lines.size()) - QFontMetrics(m_labelFont).height();
    if (extra > 0) size.rheight() += extra;
    return size;
}

void DestinationButton::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The fitted lines go into the style option only, so text() is never changed by painting.
    const DestinationLabelFit fit = fitDestinationLabel(text(), m_labelFont, labelRect().size());
    option.text = fit.lines.join(QLatin1Char('\n'));
    option.font = fit.font;
    option.fontMetrics = QFontMetrics(fit.font);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void DestinationButton::resizeEvent(QResizeEvent *event) {
    QToolButton::resizeEvent(event);
    fitLabel();
}

void DestinationButton::fitLabel() {
    const QFont fitted = fitDestinationLabel(text(), m_labelFont, labelRect().size()).font;
    // Setting a font sends a change event and can start a new layout, so an equal font is left
    // alone.
    if (font() != fitted) setFont(fitted);
}

void DestinationButton::setDestination(const NavigationDestination &destination) {
    m_icon = destination.icon;
    m_selectedIcon = destination.selectedIcon;
    setText(destination.label);
    // Must follow setText(), because the fit reads text().
    fitLabel();
    setToolTip(destination.tooltip);
    setAccessibleName(destination.tooltip);
    updateGlyph();
}

void DestinationButton::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    setProperty("selected", selected);
    // Style sheet rules that select on a property are not matched again when it changes; polishing
    // anew makes the "selected" rule take effect.
    style()->unpolish(this);
    style()->polish(this);
    updateGlyph();
}

void DestinationButton::updateGlyph() {
    const QColor color = m_selected ? schemeColor(SchemeRole::onSecondaryContainer, palette())
                                    : palette().color(QPalette::PlaceholderText);
    setIcon(appIcon(m_selected ? m_selectedIcon : m_icon, color, kIconSize));
}

void DestinationButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) updateGlyph();
    QToolButton::changeEvent(event);
}

} // namespace quillet
