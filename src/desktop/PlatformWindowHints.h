#pragma once

#include <memory>

class QWidget;

namespace quillet {

// What the window options need from the windowing system beyond what Qt offers.
class PlatformWindowHints {
public:
    virtual ~PlatformWindowHints() = default;

    // Keeps a top-level window off the taskbar (and the pager), from now on, also after it is
    // hidden and shown again: the tray icon stands for it.
    virtual void skipTaskbar(QWidget *window) = 0;
    // Gives the window its taskbar button back, from now on: with no tray icon to stand for
    // it, the taskbar is where a minimised window is found again.
    virtual void keepOnTaskbar(QWidget *window) = 0;
};

// The hints of the running platform: X11's on xcb; elsewhere (offscreen, Wayland) hints that
// only say in the log that the window keeps its taskbar button.
std::unique_ptr<PlatformWindowHints> createPlatformWindowHints();

} // namespace quillet
