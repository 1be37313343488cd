#pragma once

#include "desktop/WindowFocusPlatform.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

// The window focus functions for the window frame and the settings: a stateless front over the
// platform's, registered once in the service locator.
class WindowFocusService {
public:
    explicit WindowFocusService(std::unique_ptr<WindowFocusPlatform> platform = createWindowFocusPlatform());

    // Types the paste keys of the focused window (Ctrl+V; Shift+Insert or Ctrl+Shift+V in
    // terminals); done once the keys are sent (they reach the window later).
    QCoro::Task<void> sendPaste();
    // The window that has the focus now, or none.
    QCoro::Task<Opt<WindowHandle>> getForegroundWindow();
    // Asks for `window` to get the focus; a refusal is ignored.
    QCoro::Task<void> setForegroundWindow(WindowHandle window);
    // Whether typed keys reach other applications' windows (always on X11).
    QCoro::Task<bool> checkPastePermission();

    // Releases what the platform holds when the window frame goes away; the service stays
    // usable. Safe to call more than once.
    void dispose();

private:
    std::unique_ptr<WindowFocusPlatform> m_platform;
};

} // namespace quillet
