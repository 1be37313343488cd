#pragma once

#include "model/state/StateHolder.h"
#include "model/state/WindowActionState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSize>

#include <memory>

namespace quillet {

class DesktopWindow;

// The two window modes of the title bar: the compact strip at the right edge of the display
// under the mouse cursor, and staying on top of other windows. Neither is stored: after a
// start both are read back from the window.
class WindowActionHolder : public QObject, public StateHolder<WindowActionState> {
    Q_OBJECT
public:
    static constexpr int kCompactWidth = 368;
    static constexpr int kFallbackCompactHeight = 600;
    static constexpr QSize kNormalSize{1280, 720};

    // `viewHeight` is the logical height of the app's view now; the compact strip is that high
    // (600 when it is not positive).
    WindowActionHolder(std::shared_ptr<DesktopWindow> window, int viewHeight, QObject *parent = nullptr);

    QSize compactSize() const { return m_compactSize; }

    // Reads both modes from the window.
    QCoro::Task<void> loadWindowActions();
    // True when the window's size is exactly the compact size.
    bool isCompactSize() const;
    // Switches between the compact strip and 1280 x 720 centred; `reset` always goes back to
    // the normal size.
    QCoro::Task<void> toggleCompactMode(bool reset = false);
    // Switches staying on top; `reset` always ends it.
    QCoro::Task<void> togglePinToTop(bool reset = false);
    // Both resets started at once; ends when both have ended.
    QCoro::Task<void> resetWindowActions();

private:
    std::shared_ptr<DesktopWindow> m_window;
    QSize m_compactSize;
};

} // namespace quillet
