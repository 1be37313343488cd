#pragma once

#include "ServiceRegistration.h"
#include "desktop/MessageBox.h"
#include "store/db/DatabaseFile.h"

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

namespace quillet {

// The desktop set-up: the URL scheme of "clipboard:" links, the package information, launch at
// startup for this executable, and the window options (started, not waited for).
QCoro::Task<DesktopServices> setUpDesktop(QWidget *window);

// What the user chose for a damaged history file.
enum class DamagedHistoryChoice { keepAsideAndStartNew, quit };
using DamagedHistoryQuestion = std::function<QCoro::Task<DamagedHistoryChoice>(QString path)>;

// The question shown when the history file at `path` is damaged.
MessageBoxRequest damagedHistoryQuestion(const QString &path);
// Asks it with the native message box; a box closed without a button means quit.
QCoro::Task<DamagedHistoryChoice> askAboutDamagedHistory(QString path);

// Shows a notice with the native message box and waits until it is closed.
QCoro::Task<void> showNotice(MessageBoxRequest request);

// Looks at the history file in `folder`, as closely as `check` says, before any service opens
// it. A damaged one is, as `ask` answers, renamed aside with the date (a new history starts in
// its place) or left as it is; answers false when the user chose to quit. When the files cannot
// be moved (they stay together where they were), `tell` shows why and the answer is false.
// Other errors are passed on.
QCoro::Task<bool> checkHistoryFile(QString folder, DamagedHistoryQuestion ask,
                                   DamageCheck check = DamageCheck::thorough,
                                   std::function<QCoro::Task<void>(MessageBoxRequest)> tell = showNotice);

// Once `window` has painted its first frame, reads the whole history in `folder` on a thread
// of its own; damage found there is logged and marked, so the next start asks what to do.
void checkHistoryAfterFirstPaint(QWidget *window, QString folder);

// Every start-up step before the root view: the desktop set-up, the history file's check
// (thorough only after a program left the history open), the service locator, then the relative-time texts of French and German. Answers false when the
// user chose to quit instead; a failure ends the start-up with that error.
QCoro::Task<bool> startApp(QWidget *window);

} // namespace quillet
