#pragma once

// Ending the helper programs that tests start.

#include <QProcess>

namespace quillet::testsupport {

// Ends `process` (SIGTERM, then SIGKILL when it does not end within 5 s) and reaps it.
inline void stopChildProcess(QProcess &process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace quillet::testsupport
