#pragma once

// Starting and ending the helper programs that tests start.

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace quillet::testsupport {

// Makes the program `process` starts end with the test: the kernel kills it when the test
// process dies, even when the test is killed (a time-out of the test runner) or crashes before
// its destructors run. A helper left behind keeps its connection to the shared display, holds
// a selection or goes on managing windows for every later test.
inline void endWithTest(QProcess &process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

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
