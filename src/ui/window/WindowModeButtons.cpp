/*
 * Keeps the two mode buttons in step with the WindowActionHolder they are given. A click only asks
 * the holder to toggle; m_on and the icon change when the holder's listener calls follow(), which
 * reads the state afresh. Palette and language changes arrive through changeEvent() and renew just
 * the icon or the tooltip.
 */
#include "WindowModeButtons.h"

#include "WindowActionHolder.h"
#include "base/icons/AppIcon.h"
#include "ui/common/ThemeColors.h"

#include <QCoreApplication>
#include <QEvent>

namespace quillet {

WindowModeButton::WindowModeButton(Mode mode, std::shared_ptr<WindowActionHolder> holder, QWidget *parent)
    : QToolButton(parent), m_mode(mode), m_holder(std::move(holder)) {
    setObjectName(mode == Mode::compact ? QStringLiteral("CompactModeButton") : QStringLiteral("PinToTopButton"));
    applyTexts();
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(kIconSize, kIconSize));
    setFixedSize(26, 26);
    setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_mode == Mode::compact)
            m_holder->toggleCompactMode();
        else
            m_holder->togglePinToTop();
    });
    // The callback ignores both states it is handed, because follow() asks the holder itself.
    // m_listener is the last member, so it is destroyed before the m_on and m_holder that the
    // callback uses.
    m_listener = m_holder->listen([this](const WindowActionState &, const WindowActionState &) { follow(); });
    // Called directly so that visibility and icon match the holder's state from the start, before
    // a change is reported.
    follow();
}

WindowModeButton::~WindowModeButton() = default;

void WindowModeButton::follow() {
    const WindowActionState::Loaded &state = m_holder->state().loaded();
    // Without a parent a shown button would become a window of its own.
    if (state.loading)
        hide();
    else if (parentWidget())
        show();
    // This runs while loading too, so m_on and the icon are kept current even on a hidden button.
    m_on = m_mode == Mode::compact ? state.compact : state.pinned;
    repaintIcon();
}

void WindowModeButton::repaintIcon() {
    const QColor color = m_on ? schemeColor(SchemeRole::error, palette()) : palette().color(QPalette::ButtonText);
    setIcon(appIcon(m_mode == Mode::compact ? IconId::compactWindow : IconId::pin, color, kIconSize));
}

void WindowModeButton::applyTexts() {
    setToolTip(m_mode == Mode::compact ? QCoreApplication::translate("WindowTitleBar", "Compact Mode")
                                       : QCoreApplication::translate("WindowTitleBar", "Pin to Top"));
}

void WindowModeButton::changeEvent(QEvent *event) {
    QToolButton::changeEvent(event);
    // The icon's colour was picked from the old palette, so the icon is built again; m_on stays as
    // the last follow() left it.
    if (event->type() == QEvent::PaletteChange) repaintIcon();
    if (event->type() == QEvent::LanguageChange) applyTexts();
}

} // namespace quillet
