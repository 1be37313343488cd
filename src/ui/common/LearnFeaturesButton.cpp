/*
 * Puts a round-cornered tool button and a small text chip into a fixed area by hand, without a
 * layout, and opens the what's-new dialog on a click. Everything that depends on the language, the
 * chip's geometry included, is set in retranslate(), and everything that depends on the palette in
 * restyle(). The constructor runs both once, and changeEvent() runs the one that fits the change.
 */
#include "LearnFeaturesButton.h"

#include "PlainLabel.h"
#include "ThemeColors.h"
#include "WhatsNewDialog.h"
#include "base/icons/AppIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace quillet {

namespace {
constexpr int kButtonSize = 48;
} // namespace

LearnFeaturesButton::LearnFeaturesButton(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LearnFeaturesButton"));
    // 64 by 58: 8 free on either side of the button and 10 below it for the lower half of the
    // chip. It must come before the setGeometry() calls, which centre by width().
    setFixedSize(kButtonSize + 16, kButtonSize + 10);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("learnFeatures"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setIconSize(QSize(24, 24));
    m_button->setGeometry((width() - kButtonSize) / 2, 0, kButtonSize, kButtonSize);
    connect(m_button, &QToolButton::clicked, this, [this] { showWhatsNewDialog(this); });
    // Created after the button, so it is stacked above it where the two overlap.
    m_chip = plainLabel({}, this);
    m_chip->setAlignment(Qt::AlignCenter);
    // Clicks on the part of the chip that covers the button go through to the button.
    m_chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = font();
    small.setPixelSize(10);
    m_chip->setFont(small);
    retranslate();
    restyle();
}

void LearnFeaturesButton::retranslate() {
    m_button->setToolTip(QCoreApplication::translate("WhatsNew", "Learn about all the features Quillet has to offer."));
    m_chip->setText(QCoreApplication::translate("WhatsNew", "Learn"));
    m_chip->adjustSize();
    const QSize chip = m_chip->sizeHint() + QSize(10, 2);
    // The chip is centred on the button's lower edge at y = 48. One 16 high runs from 40 to 56; up
    // to a height of 20 it stays within the widget's 58.
    m_chip->setGeometry((width() - chip.width()) / 2, kButtonSize - chip.height() / 2, chip.width(), chip.height());
}

// The icon and the style sheets hold fixed colour values, so they have to be built again whenever
// the palette changes.
void LearnFeaturesButton::restyle() {
    const QPalette p = palette();
    const QColor container = schemeColor(ColorRole::primaryContainer, p);
    const QColor onContainer = schemeColor(ColorRole::onPrimaryContainer, p);
    m_button->setIcon(appIcon(IconId::lightbulb, onContainer, 24));
    m_button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }").arg(container.name()));
    m_chip->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 7px; }")
            .arg(schemeColor(ColorRole::tertiary, p).name(), schemeColor(ColorRole::onTertiary, p).name()));
}

void LearnFeaturesButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    if (event->type() == QEvent::PaletteChange) restyle();
    QWidget::changeEvent(event);
}

} // namespace quillet
