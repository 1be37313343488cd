/*
 * Builds a hint card from an outer layout, a rounded surface and, on it, a row with the icon
 * beside the title and hint. The window's width class and the palette act on it separately: the
 * watcher calls applyCompact(), which changes the margins around the surface, and a palette change
 * calls applyColors(), which recolours the two labels. The surface reads the palette itself when
 * it paints, and the icon keeps its fixed colour.
 */
#include "ProTipCard.h"

#include "CompactLayoutWatcher.h"
#include "PaintedIcon.h"
#include "PlainLabel.h"
#include "RoundedSurface.h"
#include "TextStyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillet {

QString ProTipCard::title() { return QCoreApplication::translate("ProTipCard", "Pro Tip"); }

QMargins ProTipCard::outsideSpacing(bool compact) { return compact ? QMargins(8, 0, 8, 8) : QMargins(0, 12, 12, 0); }

ProTipCard::ProTipCard(QString hint, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("proTipCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);

    m_surface = new RoundedSurface(SchemeRole::secondaryContainer, this);
    m_surface->setRadii({kCornerRadius, kCornerRadius, kCornerRadius, kCornerRadius});
    outer->addWidget(m_surface);

    auto *row = new QHBoxLayout(m_surface);
    row->setContentsMargins(16, 12, 24, 12);
    row->setSpacing(16);
    m_icon = new PaintedIcon(IconId::lightbulb, 24, m_surface);
    m_icon->setColor(QColor::fromRgba(kIconColor));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(title(), m_surface);
    m_title->setObjectName(QStringLiteral("proTipTitle"));
    m_title->setFont(textstyle::bodyLarge(font()));
    texts->addWidget(m_title);
    m_hint = plainLabel(hint, m_surface);
    m_hint->setObjectName(QStringLiteral("proTipHint"));
    m_hint->setFont(textstyle::bodyMedium(font()));
    m_hint->setWordWrap(true);
    texts->addWidget(m_hint);
    // The stretch gives the texts the width left beside the icon, within which the hint wraps.
    row->addLayout(texts, 1);

    m_watcher = new CompactLayoutWatcher(this, [this](bool compact) { applyCompact(compact); });
    // Applies the present state directly, so the first margins do not depend on a change being
    // reported.
    applyCompact(m_watcher->isCompact());
    applyColors();
}

QMargins ProTipCard::currentOutsideSpacing() const { return layout()->contentsMargins(); }

// layout() is the outer layout, so these margins lie outside the coloured surface; the padding
// inside belongs to the row.
void ProTipCard::applyCompact(bool compact) { layout()->setContentsMargins(outsideSpacing(compact)); }

void ProTipCard::applyColors() {
    const QColor text = schemeColor(SchemeRole::onSecondaryContainer, palette());
    for (QLabel *label : {m_title, m_hint}) {
        // Each label's own palette is copied and one role replaced, which keeps its other colours.
        // The new palette goes to the label, not to the card, so this does not lead back into the
        // card's changeEvent().
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, text);
        label->setPalette(colors);
    }
}

void ProTipCard::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

} // namespace quillet
