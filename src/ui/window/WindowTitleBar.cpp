/*
 * Builds the title bar and turns pointer input on it into window actions. A left press stores its
 * position in m_pressedAt, a move that goes far enough hands the drag to DesktopWindow, and a
 * release or a double click clears the position again. Presses on the buttons are handled by the
 * buttons, so dragging works on the bare strip. The close button's colours are computed from the
 * palette and renewed when it changes.
 */
#include "WindowTitleBar.h"

#include "WindowModeButtons.h"
#include "base/icons/AppIcon.h"
#include "desktop/DesktopWindow.h"
#include "ui/common/ThemeColors.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace quillet {

namespace {
constexpr int kCloseButtonWidth = 46;
} // namespace

WindowTitleBar::WindowTitleBar(std::shared_ptr<DesktopWindow> window, std::shared_ptr<WindowActionHolder> actions,
                               QWidget *parent)
    : QWidget(parent), m_window(std::move(window)), m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("WindowTitleBar"));
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch takes all the spare width, which keeps the buttons at the right end.
    layout->addStretch(1);
    // Without a holder the bar has only its close button, and compactButton() and pinButton()
    // return null.
    if (actions) {
        m_compact = new CompactModeButton(actions, this);
        m_pin = new PinToTopButton(actions, this);
        layout->addWidget(m_compact);
        layout->addWidget(m_pin);
    }
    m_close->setObjectName(QStringLiteral("WindowCloseButton"));
    applyTexts();
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setFixedSize(kCloseButtonWidth, kHeight);
    m_close->setIconSize(QSize(16, 16));
    // The icon's active form is the one shown under the pointer.
    m_close->setAutoRaise(true);
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, [this] { m_window->requestClose(); });
    repaintCloseIcon();
}

void WindowTitleBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void WindowTitleBar::mouseMoveEvent(QMouseEvent *event) {
    // The held buttons are checked as well as m_pressedAt, so a position left over from a press
    // whose release never arrived here starts no drag.
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // The distance is the sum of both axes. With a drag distance of 10, a move of 6 across and 3
    // down gives 9 and waits; 7 and 3 gives 10 and starts the drag.
    if ((event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance()) return;
    // From here the window manager moves the window and owns the pointer until the release.
    m_pressedAt.reset();
    // With m_pressedAt already empty, later moves go to the base class, so one press starts at
    // most one drag.
    m_window->startDragging();
    event->accept();
}

void WindowTitleBar::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) m_pressedAt.reset();
    QWidget::mouseReleaseEvent(event);
}

void WindowTitleBar::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // Qt sends the second press of a double click here and not to mousePressEvent(). Clearing the
    // position keeps a small movement before the last release from dragging the window just
    // resized.
    m_pressedAt.reset();
    if (m_window->isMaximized())
        m_window->unmaximize();
    else
        m_window->maximize();
    event->accept();
}

void WindowTitleBar::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) repaintCloseIcon();
    if (event->type() == QEvent::LanguageChange) applyTexts();
}

void WindowTitleBar::applyTexts() { m_close->setToolTip(QCoreApplication::translate("WindowTitleBar", "Close")); }

void WindowTitleBar::repaintCloseIcon() {
    // The caption style of the desktop: flat, in the error colour under the pointer, where the
    // cross takes the colour on it.
    const QPalette p = palette();
    const QColor error = schemeColor(ColorRole::error, p);
    // HexArgb writes the alpha along with the colour, so a translucent theme colour keeps it.
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                          "QToolButton:hover { background: %1; }"
                                          "QToolButton:pressed { background: %2; }")
                               .arg(error.name(QColor::HexArgb), error.darker(115).name(QColor::HexArgb)));
    QIcon icon = appIcon(IconId::close, schemeColor(ColorRole::onSurface, p), 16);
    const QColor onError = schemeColor(ColorRole::onError, p);
    // These pixmaps are added for the Active mode only, at single and double pixel density, so the
    // cross changes colour under the pointer and suits high-density screens too.
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(appIconPixmap(IconId::close, onError, 16, ratio), QIcon::Active);
    m_close->setIcon(icon);
}

} // namespace quillet
