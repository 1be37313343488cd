/*
 * Draws a rounded card behind two word-wrapped labels, its fill derived from the given colour and
 * the palette's brightness. The tint is worked out anew at each paint and not stored, so a card
 * repainted after a palette change has the right fill without further bookkeeping.
 */
#include "WarningCard.h"

#include "PlainLabel.h"
#include "TextStyles.h"
#include "ThemeColors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quillet {

QColor tintWarningColor(QColor color, bool dark) {
    const auto tint = [dark](int c) {
        // For c = 100 the light tint is 100 + round(77.5) = 178 and the dark one 50. Both stay
        // within 0 to 255 for any channel value, so no clamping is needed.
        return dark ? int(std::lround(c * 0.5)) : c + int(std::lround((255 - c) * 0.5));
    };
    const QColor rgb = color.toRgb();
    return QColor(tint(rgb.red()), tint(rgb.green()), tint(rgb.blue()), rgb.alpha());
}

QString WarningCard::defaultTitle() { return QCoreApplication::translate("WarningCard", "⚠ Attention Needed!"); }

WarningCard::WarningCard(QColor color, QString text, std::optional<QString> title, QWidget *parent)
    : QWidget(parent), m_color(color) {
    setObjectName(QStringLiteral("warningCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // An absent title gives the default one; an empty string counts as a title and is shown as
    // such.
    m_title = plainLabel(title.value_or(defaultTitle()), this);
    m_title->setObjectName(QStringLiteral("warningCardTitle"));
    m_title->setFont(textstyle::titleMedium(font()));
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    m_text = plainLabel(text, this);
    m_text->setObjectName(QStringLiteral("warningCardText"));
    m_text->setFont(textstyle::bodyMedium(font()));
    m_text->setWordWrap(true);
    column->addWidget(m_text);
}

void WarningCard::setContent(QColor color, const QString &text, std::optional<QString> title) {
    m_color = color;
    m_title->setText(title.value_or(defaultTitle()));
    m_text->setText(text);
    // The labels repaint themselves when their text changes, but the fill is painted by this
    // widget: without the call a new colour alone would not show.
    update();
}

QColor WarningCard::tintedColor() const { return tintWarningColor(m_color, isDarkPalette(palette())); }

void WarningCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Only the rounded shape is filled, so what lies behind the card shows at its corners.
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, tintedColor());
}

} // namespace quillet
