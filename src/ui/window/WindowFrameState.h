#pragma once

#include "desktop/WindowFocusPlatform.h"
#include "model/ClipboardItem.h"
#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace quillet {

class AppConfigHolder;
class DesktopWindow;
class WindowFocusService;

// The frame around the whole view tree of the main window. It listens to the window's events
// (a close request hides the window, or minimises it while there is no tray icon to bring a
// hidden window back, saying why once: when the window is first back from the taskbar and
// focused, in a bar that stays until its "OK"; losing the focus forgets the remembered
// window), keeps the window that had the focus before the app was summoned, and shows or hides
// the app window. The remembered window is mirrored into the settings as the Smart Paste
// target.
//
// It lives as a child of the frame's widget, where views below find it with
// findWindowFrameState.
class WindowFrameState : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMilliseconds = 50;
    static constexpr int kRememberMilliseconds = 100;

    struct Services {
        std::shared_ptr<AppConfigHolder> config;
        std::shared_ptr<WindowFocusService> focus;
        std::shared_ptr<DesktopWindow> window;
        // The silent copy of an item to the system clipboard, used before pasting.
        std::function<QCoro::Task<void>(ClipboardItem)> copySilently;
        // Whether the tray icon is in a notification area now; none: the window is hidden.
        std::function<bool()> trayIconShown;
    };

    // Told once, when the window is back and focused, after a close minimised it for want of a
    // notification area; nothing when one has appeared by then. It counts as told once its bar
    // has been on screen.
    static QString minimizedInsteadText();

    WindowFrameState(Services services, QWidget *frame);
    ~WindowFrameState() override;

    // Hides the app window when it has the focus (handing the focus back first) and answers
    // true; otherwise remembers the foreground window, shows and focuses the app window and
    // answers false.
    QCoro::Task<bool> toggleWindow();
    QCoro::Task<void> rememberForegroundWindow();
    // Gives the focus back to the remembered window and forgets it; nothing without one.
    QCoro::Task<void> refocusPreviousWindow();
    // Copies the item, hides the app and types Ctrl+V into the window that gets the focus.
    QCoro::Task<void> pasteItem(ClipboardItem item);
    QCoro::Task<void> sendPasteKeys();

    Opt<WindowHandle> lastFocusedWindow() const { return m_lastFocusedWindow; }
    DesktopWindow &window() const { return *m_services.window; }

    // Releases the focus service and stops listening to the window; also done on destruction.
    void dispose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forgetFocusedWindow();
    void tellMinimizedOnceBack();

    Services m_services;
    Opt<WindowHandle> m_lastFocusedWindow;
    bool m_disposed = false;
    bool m_toldMinimized = false;
    bool m_tellMinimized = false;
    bool m_tellingMinimized = false;
    bool m_awaySinceClose = false;
    bool m_summoning = false;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

// The window frame above `context` (the context itself included), or null.
WindowFrameState *findWindowFrameState(const QWidget *context);

// Pastes the item into the window that had the focus before the app, through the frame above
// `context`; nothing when there is no frame. Started, not awaited.
void pasteIntoLastWindow(QWidget *context, ClipboardItem item);

} // namespace quillet
