/*
 * Drives one top-level widget through Qt and, where Qt cannot tell or do enough, through the X
 * server and a platform helper. Calls go out to the widget or to the native window behind it.
 * Events come back through one filter installed on both: the widget's become focused, blurred and
 * closeRequested, the native window's expose events become exposedChanged. Both are held by
 * guarded pointers, so one destroyed before this object reads as null, which is checked before
 * use.
 */
#include "DesktopWindow.h"

#include "DesktopLog.h"
#include "WindowFocusPlatform.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>

namespace quillet {

DesktopWindow::DesktopWindow(QWidget *window, QObject *parent)
    : QObject(parent), m_window(window), m_activation(createWindowFocusPlatform()) {
    window->installEventFilter(this);
    // A widget that has not been shown usually has no native window yet; the Show event then makes
    // eventFilter call this again.
    watchNativeWindow();
}

DesktopWindow::~DesktopWindow() {
    if (m_window) m_window->removeEventFilter(this);
    if (m_nativeWindow) m_nativeWindow->removeEventFilter(this);
}

void DesktopWindow::watchNativeWindow() {
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    // Repeated Show events with the same native window end here, so m_exposed is not reset behind
    // the back of exposedChanged.
    if (handle == m_nativeWindow) return;
    if (m_nativeWindow) m_nativeWindow->removeEventFilter(this);
    m_nativeWindow = handle;
    // Takes the present state as the starting point without a signal; exposedChanged tells only of
    // later changes.
    m_exposed = handle && handle->isExposed();
    if (handle) handle->installEventFilter(this);
}

bool DesktopWindow::isFocused() const {
    if (!m_window || !m_window->isVisible()) return false;
    // On X11 the server knows best: Qt learns of a focus change only when its events arrive,
    // and not at all while another program holds a keyboard grab.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *connection = x11->connection();
        // This waits for the server's answer, a full round trip. The reply is allocated by xcb and
        // must be freed here; without a connection or a reply, Qt's own view below decides.
        xcb_get_input_focus_reply_t *reply =
            connection ? xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr) : nullptr;
        if (reply) {
            const bool ours = reply->focus == static_cast<xcb_window_t>(m_window->winId());
            free(reply);
            return ours;
        }
    }
    return m_window->isActiveWindow();
}
bool DesktopWindow::isActive() const { return m_window && m_window->isActiveWindow(); }
bool DesktopWindow::isVisible() const { return m_window && m_window->isVisible(); }
bool DesktopWindow::isExposed() const {
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    return handle && handle->isExposed();
}
bool DesktopWindow::isMinimized() const { return m_window && m_window->isMinimized(); }
bool DesktopWindow::isMaximized() const { return m_window && m_window->isMaximized(); }

void DesktopWindow::show() {
    if (!m_window) return;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void DesktopWindow::hide() {
    if (m_window) m_window->hide();
}

void DesktopWindow::requestClose() {
    if (m_preventClose)
        Q_EMIT closeRequested();
    else
        hide();
}

void DesktopWindow::minimize() {
    if (m_window) m_window->showMinimized();
}

// Goes from the mild request to the strong one: raise and activate first, then the platform helper
// if the server still reports the focus elsewhere. The window manager acts on its own time, so
// isFocused may still be false right after the first requests and the helper is then asked as
// well.
void DesktopWindow::focus() {
    if (!m_window) return;
    m_window->raise();
    m_window->activateWindow();
    if (QWindow *handle = m_window->windowHandle()) handle->requestActivate();
    if (m_window->isVisible() && !isFocused())
        m_activation->setForegroundWindow(static_cast<WindowHandle>(m_window->winId()));
}

void DesktopWindow::maximize() {
    if (m_window) m_window->showMaximized();
}

void DesktopWindow::unmaximize() {
    if (m_window) m_window->showNormal();
}

bool DesktopWindow::isAlwaysOnTop() const {
    if (!m_window) return false;
    // The native window is asked first because setAlwaysOnTop changes only its flag when it
    // exists; the widget's own flags may then be out of date.
    if (QWindow *handle = m_window->windowHandle()) return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void DesktopWindow::setAlwaysOnTop(bool onTop) {
    if (!m_window) return;
    // The native window takes the flag while mapped (on X11 as _NET_WM_STATE_ABOVE), so the
    // window is not hidden and shown again as QWidget::setWindowFlag would.
    if (QWindow *handle = m_window->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
        return;
    }
    // With no native window there is nothing on the screen to hide, so the widget's flag can be
    // changed directly.
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

QSize DesktopWindow::size() const { return m_window ? m_window->size() : QSize(); }

void DesktopWindow::setSize(QSize size) {
    if (m_window) m_window->resize(size);
}

QPoint DesktopWindow::position() const { return m_window ? m_window->pos() : QPoint(); }

void DesktopWindow::setPosition(QPoint position, bool animate) {
    if (!m_window) return;
    // A move still running would go on setting "pos" and pull the window away from the new target.
    if (m_moveAnimation) m_moveAnimation->stop();
    if (!animate || !m_window->isVisible()) {
        m_window->move(position);
        return;
    }
    auto *animation = new QPropertyAnimation(m_window, "pos", this);
    animation->setDuration(kMoveAnimationMilliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(m_window->pos());
    animation->setEndValue(position);
    m_moveAnimation = animation;
    // The animation deletes itself when it ends or is stopped, and the guarded m_moveAnimation
    // then becomes null by itself.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRect DesktopWindow::availableArea() const {
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Maps -1..1 on each axis to 0..1 of the space left over. In an area of 1920x1040 at (0, 0), a
// 400x300 window leaves 1520x740: alignment (0, 0) gives (760, 370) and (1, -1) gives (1520, 0). A
// window larger than the area leaves negative space, so a centred one 2000 wide starts at x = -40.
QPoint DesktopWindow::alignedPosition(QSize size, QPointF alignment) const {
    const QRect area = availableArea();
    const double freeWidth = area.width() - size.width();
    const double freeHeight = area.height() - size.height();
    const int x = area.x() + static_cast<int>(std::lround(freeWidth * (alignment.x() + 1.0) / 2.0));
    const int y = area.y() + static_cast<int>(std::lround(freeHeight * (alignment.y() + 1.0) / 2.0));
    return {x, y};
}

void DesktopWindow::startDragging() {
    if (!m_window) return;
    QWindow *handle = m_window->windowHandle();
    if (!handle || !handle->startSystemMove())
        qCInfo(desktopLog) << "The window manager cannot move the window with the pointer here";
}

bool DesktopWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_nativeWindow && m_nativeWindow) {
        // Expose events also arrive when only a region needs painting, so the signal is sent just
        // when the state differs from the remembered one.
        if (event->type() == QEvent::Expose && m_nativeWindow->isExposed() != m_exposed) {
            m_exposed = !m_exposed;
            Q_EMIT exposedChanged(m_exposed);
        }
        return false;
    }
    if (watched != m_window) return false;
    switch (event->type()) {
    case QEvent::Show:
    // A new window id can mean a new native window, which does not carry the filter yet.
    case QEvent::WinIdChange:
        watchNativeWindow();
        break;
    case QEvent::Close:
        if (m_preventClose) {
            // Ignoring the event keeps the window open, and returning true keeps it from the
            // widget's own close handling. This is the one event the filter holds back.
            event->ignore();
            Q_EMIT closeRequested();
            return true;
        }
        break;
    case QEvent::WindowActivate:
        Q_EMIT focused();
        break;
    case QEvent::WindowDeactivate:
        Q_EMIT blurred();
        break;
    default:
        break;
    }
    return false;
}

} // namespace quillet
