#pragma once

#include "model/Field.h"

#include <QtGlobal>

#include <memory>

namespace quillet {

// A native window id (an X11 window on xcb).
using WindowHandle = qint64;

// The windowing system's foreground window and keyboard, for handing the focus back to the
// window the user worked in and typing Ctrl+V there.
class WindowFocusPlatform {
public:
    virtual ~WindowFocusPlatform() = default;

    // The window that has the focus now; none when there is none or it cannot be told.
    virtual Opt<WindowHandle> foregroundWindow() = 0;

    // Asks for `window` to become the foreground window. The windowing system may refuse; the
    // refusal is not reported.
    virtual void setForegroundWindow(WindowHandle window) = 0;

    // Types the paste keys the focused window expects (Ctrl+V; in terminals Shift+Insert or
    // Ctrl+Shift+V) into it: each key down, then up in reverse, back to back. Nothing else about
    // the keyboard state is changed.
    virtual void sendPasteKeys() = 0;

    // Whether the keys typed by sendPasteKeys reach other applications' windows.
    virtual bool canPasteIntoOtherWindows() { return true; }

    // Frees what the platform caches (key tables and the like); it stays usable and builds them
    // again when needed.
    virtual void dispose() {}
};

// The functions of the running platform: X11's on Qt's xcb connection; elsewhere (offscreen,
// Wayland) functions that do nothing and say so in the log.
std::unique_ptr<WindowFocusPlatform> createWindowFocusPlatform();

} // namespace quillet
