#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QToolButton;

namespace quillet {

class DesktopWindow;
class WindowActionHolder;
class WindowModeButton;

// The strip above every page, 26 high across the window. Dragging on it moves the window,
// a double click maximises the window or restores it. The window manager takes over the
// pointer only once a pressed pointer has moved past the drag distance, so a click or a
// double click stays the strip's own. At its right end: the compact mode
// and pin-to-top buttons, then the close button, which closes it as the window manager would
// (the frame hides it, or minimises it where there is no tray icon).
class WindowTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;

    WindowTitleBar(std::shared_ptr<DesktopWindow> window, std::shared_ptr<WindowActionHolder> actions,
                   QWidget *parent = nullptr);

    WindowModeButton *compactButton() const { return m_compact; }
    WindowModeButton *pinButton() const { return m_pin; }
    QToolButton *closeButton() const { return m_close; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void repaintCloseIcon();
    void applyTexts();

    std::shared_ptr<DesktopWindow> m_window;
    WindowModeButton *m_compact = nullptr;
    WindowModeButton *m_pin = nullptr;
    QToolButton *m_close;
    // Where the left button went down on the strip, while it is held and no move started.
    std::optional<QPoint> m_pressedAt;
};

} // namespace quillet
