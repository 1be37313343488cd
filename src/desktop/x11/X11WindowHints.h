#pragma once

#include "desktop/PlatformWindowHints.h"

#include <memory>

struct xcb_connection_t;

namespace quillet {

// The window hints on X11. The taskbar (and the pager) is skipped through the EWMH window
// state: _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER. A window that is not mapped
// gets them in its _NET_WM_STATE property before it is mapped, again before every later map (the
// window manager drops the property when a window is withdrawn); a mapped window asks the window
// manager with a client message to the root window. The window keeps its normal window type: a
// tool window would take the focus differently.
class X11WindowHints : public PlatformWindowHints {
public:
    // Uses Qt's own connection to the X server, so the requests keep their order with Qt's.
    explicit X11WindowHints(xcb_connection_t *connection);

    // The hints on Qt's connection, or null when the application does not run on xcb.
    static std::unique_ptr<X11WindowHints> forRunningApplication();

    void skipTaskbar(QWidget *window) override;
    // Stops putting the skip states back, takes them out of the property of a window that is
    // not mapped and asks the window manager to drop them from a mapped one.
    void keepOnTaskbar(QWidget *window) override;

private:
    xcb_connection_t *m_connection;
};

} // namespace quillet
