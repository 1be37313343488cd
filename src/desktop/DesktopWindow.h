#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>

class QPropertyAnimation;
class QWindow;

namespace quillet {

class WindowFocusPlatform;

// What the program asks of the desktop's window manager for its one main window: showing,
// hiding and focusing it, its size and place, staying on top of other windows, and the window
// events the frame listens to (a close request, gaining and losing the focus, coming onto the
// screen and leaving it). A close request can be intercepted: the window then stays open and
// `closeRequested` is emitted instead.
class DesktopWindow : public QObject {
    Q_OBJECT
public:
    static constexpr int kMoveAnimationMilliseconds = 200;

    explicit DesktopWindow(QWidget *window, QObject *parent = nullptr);
    ~DesktopWindow() override;

    QWidget *widget() const { return m_window; }

    bool isFocused() const;
    // Whether the toolkit counts the window as the active one (it may still do so a moment
    // after the window manager took the focus away).
    bool isActive() const;
    bool isVisible() const;
    // Whether the platform shows the window on the screen. On X11 a minimised window is not
    // exposed; a platform that cannot tell (Wayland's) keeps a shown window exposed.
    bool isExposed() const;
    bool isMinimized() const;
    bool isMaximized() const;

    // Shows the window active, restoring it first when it is minimised.
    void show();
    void hide();
    // The close of the window's own caption button: asks as the window manager's close does
    // (closeRequested while interception is on), and hides the window otherwise.
    void requestClose();
    // Puts the window away into the task bar, where a click brings it back.
    void minimize();
    // Raises the window and asks for the keyboard focus. Window managers that keep an
    // application from taking the focus by itself are asked the way a task switcher asks.
    void focus();
    void maximize();
    void unmaximize();

    bool isAlwaysOnTop() const;
    // Keeps the window above others, or not; a shown window stays shown.
    void setAlwaysOnTop(bool onTop);

    QSize size() const;
    void setSize(QSize size);
    QPoint position() const;
    // Moves the window's frame to `position`, with an animation when asked.
    void setPosition(QPoint position, bool animate = false);
    // The position of a window of `size` aligned in the visible area of the display under the
    // mouse cursor (the primary display when there is none). The alignment runs from -1 (left,
    // top) through 0 (centre) to 1 (right, bottom) on each axis.
    QPoint alignedPosition(QSize size, QPointF alignment) const;
    // The visible area used by alignedPosition.
    QRect availableArea() const;

    // With interception on, a close request keeps the window and emits closeRequested.
    void setPreventClose(bool prevent) { m_preventClose = prevent; }
    bool isPreventClose() const { return m_preventClose; }

    // Lets the window manager move the window with the pointer from now on (a pressed button
    // on a drag area).
    void startDragging();

Q_SIGNALS:
    void closeRequested();
    void focused();
    void blurred();
    // The platform put the window on the screen or took it off (see isExposed).
    void exposedChanged(bool exposed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Follows the window's native window, which the toolkit may make anew.
    void watchNativeWindow();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_nativeWindow;
    bool m_exposed = false;
    QPointer<QPropertyAnimation> m_moveAnimation;
    std::unique_ptr<WindowFocusPlatform> m_activation;
    bool m_preventClose = false;
};

} // namespace quillet
