#pragma once

#include "desktop/PasteKeys.h"
#include "desktop/WindowFocusPlatform.h"

#include <cstdint>
#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace quillet {

// The window focus functions on X11.
//
// The foreground window is the root window's EWMH _NET_ACTIVE_WINDOW. Activation asks the
// window manager with a _NET_ACTIVE_WINDOW client message that says it comes from a pager (window
// managers honour those, as the user asked for them); where no running window manager supports
// the message, the window gets the input focus directly and is raised. The paste keys are fake
// key events of the XTEST extension, chosen by the class hint of the focused window: Ctrl+V,
// Shift+Insert for the xterm family (with the clipboard's text copied to the primary selection,
// which they paste) or Ctrl+Shift+V for other terminals.
class X11WindowFocus : public WindowFocusPlatform {
public:
    // Uses Qt's own connection to the X server, so the requests keep their order with Qt's.
    explicit X11WindowFocus(xcb_connection_t *connection);
    ~X11WindowFocus() override;
    X11WindowFocus(const X11WindowFocus &) = delete;
    X11WindowFocus &operator=(const X11WindowFocus &) = delete;

    // The functions on Qt's connection, or null when the application does not run on xcb.
    static std::unique_ptr<X11WindowFocus> forRunningApplication();

    Opt<WindowHandle> foregroundWindow() override;
    void setForegroundWindow(WindowHandle window) override;
    void sendPasteKeys() override;
    // Frees the key symbol table; the next paste reads the keyboard mapping again.
    void dispose() override;

private:
    std::uint32_t atom(const char *name);
    bool windowManagerActivates();
    void focusDirectly(std::uint32_t window);
    PasteKeys pasteKeysOfFocusedWindow();
    void copyClipboardToPrimary();

    xcb_connection_t *m_connection;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeWindowAtom = 0;
    std::uint32_t m_supportedAtom = 0;
    std::uint32_t m_supportingWmCheckAtom = 0;
    _XCBKeySymbols *m_keySymbols = nullptr;
    bool m_noXTestLogged = false;
};

} // namespace quillet
