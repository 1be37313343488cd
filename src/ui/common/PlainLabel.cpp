/*
 * Makes labels and tool tips that show text literally, and a label that shortens its text in the
 * middle. MiddleElidedLabel keeps the full text apart from the shown one and works out the shown
 * one again in elide() whenever the text, the width or the font changes.
 */
#include "PlainLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>

namespace quillet {

QLabel *plainLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString plainToolTip(const QString &text) {
    // Converted, an empty text would become a pair of paragraph tags, and so a tool tip that is no
    // longer empty.
    if (text.isEmpty()) return text;
    // Markup that says the text as it is; white space and line breaks included.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString middleElided(const QString &text, const QFontMetrics &metrics, int width) {
    return metrics.elidedText(text, Qt::ElideMiddle, std::max(0, width));
}

MiddleElidedLabel::MiddleElidedLabel(const QString &text, QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QSizePolicy policy = sizePolicy();
    // Ignored lets the layout set the width without regard to the size hint; otherwise the
    // shortened text would itself influence the width it is cut to.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    setSizePolicy(policy);
    setFullText(text);
}

void MiddleElidedLabel::setFullText(const QString &text) {
    m_fullText = text;
    elide();
}

QSize MiddleElidedLabel::minimumSizeHint() const { return {1, QLabel::minimumSizeHint().height()}; }

void MiddleElidedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    elide();
}

void MiddleElidedLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void MiddleElidedLabel::elide() {
    const QMargins margins = contentsMargins();
    // The width left for text: a label 200 wide with contents margins of 4 on both sides and a
    // margin() of 2 has 200 - 4 - 4 - 4 = 188.
    const int room = width() - margins.left() - margins.right() - 2 * margin();
    const QString shown = middleElided(m_fullText, fontMetrics(), room);
    // Setting the same text again would cause needless layout work on each resize.
    if (shown != text()) setText(shown);
    setToolTip(shown == m_fullText ? QString() : plainToolTip(m_fullText));
}

} // namespace quillet
