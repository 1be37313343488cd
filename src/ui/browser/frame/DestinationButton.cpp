#include "DestinationButton.h"

#include "ui/common/ThemeColors.h"

#include <QEvent>
#include <QStyle>

namespace quillet {

QFont destinationLabelFont(QFont base) {
    base.setPixelSize(11);
    base.setWeight(QFont::Bold);
    return base;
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
    setFont(destinationLabelFont(font()));
    setDestination(destination);
}

void DestinationButton::setDestination(const NavigationDestination &destination) {
    m_icon = destination.icon;
    m_selectedIcon = destination.selectedIcon;
    setText(destination.label);
    setToolTip(destination.tooltip);
    setAccessibleName(destination.tooltip);
    updateGlyph();
}

void DestinationButton::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    setProperty("selected", selected);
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
