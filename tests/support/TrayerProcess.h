#pragma once

// A notification area (trayer) of the test's own on the test's display.

#include "support/AwaitTask.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <chrono>
#include <functional>

namespace quillet::testsupport {

// A notification area of its own on the test's display, stopped at the end.
class TrayerProcess {
public:
    // `available` tells when a tray icon can be shown (the selection of the tray is owned).
    explicit TrayerProcess(std::function<bool()> available) : m_available(std::move(available)) {}
    ~TrayerProcess() {
        if (m_process.state() == QProcess::NotRunning) return;
        // trayer does not end on SIGTERM.
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (program.isEmpty()) return false;
        m_process.start(program, {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                                  "--SetDockType", "false", "--SetPartialStrut", "false"});
        if (!m_process.waitForStarted(5000)) return false;
        return waitUntil(m_available, std::chrono::milliseconds(10000));
    }

private:
    std::function<bool()> m_available;
    QProcess m_process;
};

} // namespace quillet::testsupport
