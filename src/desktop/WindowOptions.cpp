#include "WindowOptions.h"

#include "SystemTray.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quillet {

namespace {

void leaveSpecialStates(QWidget *window) {
    const Qt::WindowStates special = Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized;
    const Qt::WindowStates states = window->windowState();
    if (!(states & special)) return;
    const Qt::WindowStates normal = states & ~special;
    // Qt on X11 maps a native window that leaves the minimised state, even a hidden one. A
    // hidden window gets a new native window instead, made in the normal state.
    if (!window->isVisible() && (states & Qt::WindowMinimized)) {
        if (QWindow *handle = window->windowHandle()) {
            handle->destroy();
            handle->setWindowStates(normal);
        }
    }
    window->setWindowState(normal);
}

// Centres the window on its screen's available area. A window larger than that keeps its
// top-left corner on the screen, so the title bar's buttons stay in reach.
void centreOnScreen(QWidget *window) {
    QScreen *screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    const QPoint centred(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    window->move(qMax(area.left(), centred.x()), qMax(area.top(), centred.y()));
}

} // namespace

void applyWindowOptions(QWidget *window, PlatformWindowHints &hints) {
    if (!window) return;
    window = window->window();
    const bool wasVisible = window->isVisible();

    // Transparency first: a native window made from here on (for the normal state, the taskbar
    // hint or the change of flags) is made with it.
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAutoFillBackground(false);
    leaveSpecialStates(window);
    // The hint before the change of flags: it then keeps its states across the hide and show
    // that the change makes of a shown window.
    hints.skipTaskbar(window);
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        // A change of flags hides a shown window; it is shown again as it was, never shown anew.
        if (wasVisible) window->show();
    }

    window->resize(kWindowStartSize);
    centreOnScreen(window);
    window->setMinimumSize(kWindowMinimumSize);
    window->setWindowTitle(QCoreApplication::translate("WindowOptions", "Quillet Clipboard"));
}

void applyWindowOptions(QWidget *window) {
    const std::unique_ptr<PlatformWindowHints> hints = createPlatformWindowHints();
    applyWindowOptions(window, *hints);
}

void followTrayForTaskbar(QWidget *window, SystemTray &tray, std::shared_ptr<PlatformWindowHints> hints) {
    if (!window || !hints) return;
    window = window->window();
    const auto follow = [window, tray = &tray, hints] {
        if (tray->isShown())
            hints->skipTaskbar(window);
        else
            hints->keepOnTaskbar(window);
    };
    QObject::connect(&tray, &SystemTray::shownChanged, window, follow);
    follow();
}

void followTrayForTaskbar(QWidget *window, SystemTray &tray) {
    followTrayForTaskbar(window, tray, std::shared_ptr<PlatformWindowHints>(createPlatformWindowHints()));
}

} // namespace quillet
