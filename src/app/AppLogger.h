#pragma once

#include <QLoggingCategory>

namespace quillet {

// The logger of the shell: start-up, services, routes and the root listeners. Every line
// goes through Qt's logging with the levels info, warning and error.
Q_DECLARE_LOGGING_CATEGORY(appLogger)
// The first frame painted for each page, for timing the start-up; off unless enabled with
// QT_LOGGING_RULES="quillet.app.frames.info=true".
Q_DECLARE_LOGGING_CATEGORY(appFrameLog)

// One line format for the whole process: time, level, category and message.
void installAppLogFormat();

} // namespace quillet
