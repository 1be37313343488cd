/*
 * Defines the shell's two log categories and sets one message pattern, which Qt applies to every
 * line of the process, whichever category it comes from.
 */
#include "AppLogger.h"

namespace quillet {

// No level is given, so debug and info lines are on by default; the frame category starts at
// warning instead.
Q_LOGGING_CATEGORY(appLogger, "quillet.app")
Q_LOGGING_CATEGORY(appFrameLog, "quillet.app.frames", QtWarningMsg)

void installAppLogFormat() {
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} "
                                      "%{if-debug}DEBUG%{endif}%{if-info}INFO%{endif}%{if-warning}WARNING%{endif}"
                                      "%{if-critical}ERROR%{endif}%{if-fatal}FATAL%{endif} "
                                      "%{category}: %{message}"));
}

} // namespace quillet
