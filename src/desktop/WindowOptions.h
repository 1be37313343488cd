#pragma once

#include "PlatformWindowHints.h"

#include <QSize>

#include <memory>

class QWidget;

namespace quillet {

class SystemTray;

inline constexpr QSize kWindowStartSize{1280, 720};
inline constexpr QSize kWindowMinimumSize{365, 600};

// Prepares the main window at start-up without showing it: no system title bar (the program
// draws its own buttons), out of full-screen, maximised or minimised state, 1280 x 720 logical
// pixels centred on its screen, at least 365 x 600, a fully transparent background, no taskbar
// button and the title "Quillet Clipboard". A hidden window stays hidden and a shown one stays
// shown. Call it before the window is shown for the first time: X11 picks a window's
// transparency when its native window is made.
void applyWindowOptions(QWidget *window, PlatformWindowHints &hints);
// The same with the hints of the running platform.
void applyWindowOptions(QWidget *window);

// From now on the window has no taskbar button only while the tray's icon is in a notification
// area: without one, the taskbar is the way back to a minimised window. Ends with the window.
void followTrayForTaskbar(QWidget *window, SystemTray &tray, std::shared_ptr<PlatformWindowHints> hints);
// The same with the hints of the running platform.
void followTrayForTaskbar(QWidget *window, SystemTray &tray);

} // namespace quillet
