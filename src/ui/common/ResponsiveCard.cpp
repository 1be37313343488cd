/*
 * Wraps a child in a surface that is drawn as a card or left undrawn, depending on the window's
 * width class. The child stays in the same layout in both cases; applyCompact() switches the
 * drawing and the outer margins together, once at construction and then whenever the watcher
 * reports a change.
 */
#include "ResponsiveCard.h"

#include "CompactLayoutWatcher.h"
#include "RoundedSurface.h"

#include <QVBoxLayout>

namespace quillet {

ResponsiveCard::ResponsiveCard(QWidget *child, std::optional<QMargins> margin, QWidget *parent)
    : QWidget(parent), m_child(child), m_margin(margin.value_or(defaultMargin())) {
    setObjectName(QStringLiteral("responsiveCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    m_surface = new RoundedSurface(SchemeRole::surfaceContainerLow, this);
    m_surface->setRadii({kCornerRadius, kCornerRadius, 0, 0});
    m_surface->setElevated(true);
    outer->addWidget(m_surface);
    auto *inner = new QVBoxLayout(m_surface);
    inner->setContentsMargins(0, 0, 0, 0);
    // Adding the child to the layout makes it a child widget of the surface. Without one the card
    // stays empty.
    if (child) inner->addWidget(child);

    m_watcher = new CompactLayoutWatcher(this, [this](bool compact) { applyCompact(compact); });
    applyCompact(m_watcher->isCompact());
}

bool ResponsiveCard::showsCard() const { return m_surface->isDrawn(); }

void ResponsiveCard::applyCompact(bool compact) {
    m_surface->setDrawn(!compact);
    // The compact form has zero margins, so a margin given by the caller counts on wide windows
    // alone.
    layout()->setContentsMargins(compact ? QMargins() : m_margin);
}

} // namespace quillet
