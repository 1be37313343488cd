#pragma once

#include "ServiceRegistration.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace quillet {

// The desktop set-up: the URL scheme of "clipboard:" links, the package information, launch at
// startup for this executable, and the window options (started, not waited for).
QCoro::Task<DesktopServices> setUpDesktop(QWidget *window);

// Every start-up step before the root view: the desktop set-up, the service locator, then the
// relative-time texts of French and German.
// A failure ends the start-up with that error.
QCoro::Task<void> startApp(QWidget *window);

} // namespace quillet
