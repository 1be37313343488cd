#include "WindowFrameState.h"

#include "desktop/DesktopWindow.h"
#include "desktop/WindowFocusService.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace quillet {

namespace {
Q_LOGGING_CATEGORY(windowFrameLog, "quillet.window")

QCoro::Task<void> settle(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(milliseconds));
    co_await timer;
}
} // namespace

WindowFrameState::WindowFrameState(Services services, QWidget *frame)
    : QObject(frame), m_services(std::move(services)) {
    setObjectName(QStringLiteral("WindowFrameState"));
    DesktopWindow *window = m_services.window.get();
    // Closing hides the window: only the tray's "Quit" ends the program. Hidden without a tray
    // icon, only the hotkey could bring it back: it is minimised then.
    window->setPreventClose(true);
    connect(window, &DesktopWindow::closeRequested, this, [this] {
        if (m_disposed) return;
        if (!m_services.trayIconShown || m_services.trayIconShown()) {
            m_services.window->hide();
            return;
        }
        m_services.window->minimize();
        m_awaySinceClose = false;
        // Told where it can be read: once the window is back from the taskbar.
        if (!m_toldMinimized && !m_tellingMinimized) m_tellMinimized = true;
    });
    if (QWidget *widget = window->widget()) widget->installEventFilter(this);
    connect(window, &DesktopWindow::focused, this, &WindowFrameState::tellMinimizedOnceBack);
    connect(window, &DesktopWindow::exposedChanged, this, [this](bool exposed) {
        if (!exposed) m_awaySinceClose = true;
        tellMinimizedOnceBack();
    });
    connect(window, &DesktopWindow::blurred, this, [this] {
        if (m_disposed) return;
        m_awaySinceClose = true;
        // A focus loss that the toolkit reports while the window is being summoned happened
        // before it (the user's own switch to the window being remembered): it must not
        // forget that window.
        if (!m_summoning) forgetFocusedWindow();
    });
}

WindowFrameState::~WindowFrameState() { dispose(); }

bool WindowFrameState::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::WindowStateChange && watched == m_services.window->widget()) tellMinimizedOnceBack();
    return QObject::eventFilter(watched, event);
}

void WindowFrameState::tellMinimizedOnceBack() {
    // Back means: away since the close (the focus lost, or off the screen), and now neither
    // minimised nor off the screen, and the active window. The state alone does not tell:
    // where the window protocol has no minimised state (Wayland's), the toolkit reports the
    // window as normal right after minimising it, while the user sees nothing of it. A window
    // brought back from the taskbar, by the hotkey or by a second start is active; one brought
    // back at once is active still, as the toolkit takes a lost focus for real only a moment
    // later.
    const DesktopWindow &window = *m_services.window;
    if (m_disposed || !m_tellMinimized || !m_awaySinceClose || window.isMinimized() || !window.isExposed() ||
        !window.isActive())
        return;
    m_tellMinimized = false;
    // A notification area that appeared meanwhile holds the icon now: a close hides the
    // window from here on, and there is nothing to explain.
    if (m_services.trayIconShown && m_services.trayIconShown()) return;
    SnackbarOptions options;
    options.stays = true;
    // Another bar put up meanwhile shows in front of it, and then it comes back.
    options.returnsWhenReplaced = true;
    options.action = SnackbarAction{QCoreApplication::translate("WindowFrameState", "OK"), [] {}};
    m_tellingMinimized = true;
    qCInfo(windowFrameLog) << "Saying why closing minimised the window";
    QPointer<WindowFrameState> self(this);
    showAppSnackbar(minimizedInsteadText(), options).onClosed([self](SnackbarClosedReason reason) {
        if (!self) return;
        self->m_tellingMinimized = false;
        // A bar that never came up (no messenger, or the views went first) is told at the
        // next return; one that was on screen has been told.
        if (reason == SnackbarClosedReason::remove) {
            if (!self->m_toldMinimized) self->m_tellMinimized = true;
        } else {
            self->m_toldMinimized = true;
        }
    });
}

QString WindowFrameState::minimizedInsteadText() {
    return QCoreApplication::translate("WindowFrameState",
                                       "There is no notification area: the window was minimized instead of hidden.");
}

void WindowFrameState::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    disconnect(m_services.window.get(), nullptr, this, nullptr);
    if (QWidget *widget = m_services.window->widget()) widget->removeEventFilter(this);
    if (m_services.focus) m_services.focus->dispose();
}

void WindowFrameState::forgetFocusedWindow() {
    m_lastFocusedWindow.reset();
    if (m_services.config) m_services.config->setLastFocusedWindow(std::nullopt);
}

QCoro::Task<void> WindowFrameState::rememberForegroundWindow() {
    std::weak_ptr<char> alive = m_alive;
    const Opt<WindowHandle> foreground = co_await m_services.focus->getForegroundWindow();
    if (!alive.lock()) co_return;
    m_lastFocusedWindow = foreground;
    if (m_services.config) m_services.config->setLastFocusedWindow(foreground);
    co_await settle(kRememberMilliseconds);
}

QCoro::Task<void> WindowFrameState::refocusPreviousWindow() {
    if (!m_lastFocusedWindow) co_return;
    const WindowHandle window = *m_lastFocusedWindow;
    std::weak_ptr<char> alive = m_alive;
    co_await m_services.focus->setForegroundWindow(window);
    if (!alive.lock()) co_return;
    forgetFocusedWindow();
}

QCoro::Task<bool> WindowFrameState::toggleWindow() {
    std::weak_ptr<char> alive = m_alive;
    // The services outlive this frame while the steps run.
    std::shared_ptr<DesktopWindow> window = m_services.window;
    if (window->isFocused()) {
        qCInfo(windowFrameLog) << "Hiding the window";
        co_await refocusPreviousWindow();
        co_await settle(kSettleMilliseconds);
        window->hide();
        co_return true;
    }
    qCInfo(windowFrameLog) << "Showing the window";
    m_summoning = true;
    co_await rememberForegroundWindow();
    if (!alive.lock()) co_return false;
    window->show();
    co_await settle(kSettleMilliseconds);
    if (!alive.lock()) co_return false;
    m_summoning = false;
    window->focus();
    co_return false;
}

QCoro::Task<void> WindowFrameState::pasteItem(ClipboardItem item) {
    std::weak_ptr<char> alive = m_alive;
    if (m_services.copySilently) {
        // A failed copy does not stop the paste: the keys then paste what the clipboard holds.
        try {
            co_await m_services.copySilently(item);
        } catch (const std::exception &e) {
            qCWarning(windowFrameLog) << "The item could not be copied before pasting:" << e.what();
        }
    }
    if (!alive.lock()) co_return;
    const bool hidden = co_await toggleWindow();
    if (!alive.lock()) co_return;
    co_await settle(kSettleMilliseconds);
    if (!alive.lock()) co_return;
    if (hidden) co_await sendPasteKeys();
}

QCoro::Task<void> WindowFrameState::sendPasteKeys() { co_await m_services.focus->sendPaste(); }

WindowFrameState *findWindowFrameState(const QWidget *context) {
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *state = widget->findChild<WindowFrameState *>(QString(), Qt::FindDirectChildrenOnly)) return state;
    }
    return nullptr;
}

void pasteIntoLastWindow(QWidget *context, ClipboardItem item) {
    WindowFrameState *frame = findWindowFrameState(context);
    if (!frame) return;
    frame->pasteItem(std::move(item));
}

} // namespace quillet
