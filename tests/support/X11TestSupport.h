#pragma once

// Selection owners for the X11 tests: the clipboard owner test program and xclip, run as
// child processes on the test's display, stopped and reaped when the helper goes.

#include "clipboard/x11/X11SelectionReader.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#ifndef QUILLET_TEST_CLIPBOARD_OWNER
#error "QUILLET_TEST_CLIPBOARD_OWNER must name the clipboard owner test program"
#endif

namespace quillet::testsupport {

// Skips the test when there is no X display to run against.
#define QUILLET_REQUIRE_X11_DISPLAY()                                                                                  \
    do {                                                                                                               \
        if (qEnvironmentVariableIsEmpty("DISPLAY") || !::quillet::X11SelectionReader::available())                     \
            GTEST_SKIP() << "needs an X display (DISPLAY is not set or cannot be opened)";                             \
    } while (false)

// A child process that owns the CLIPBOARD selection while it runs.
class OwnerProcess {
public:
    OwnerProcess() = default;
    OwnerProcess(const OwnerProcess &) = delete;
    OwnerProcess &operator=(const OwnerProcess &) = delete;
    ~OwnerProcess() { stop(); }

    // Starts the clipboard owner test program and waits for its "ready" line: it owns the
    // selection when this answers true.
    bool startOwner(const QStringList &arguments) {
        m_process.setProgram(QStringLiteral(QUILLET_TEST_CLIPBOARD_OWNER));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        endWithTest(m_process);
        m_process.start();
        if (!m_process.waitForStarted(5000)) return false;
        QByteArray output;
        const QDeadlineTimer deadline(10000);
        while (!output.contains("ready\n")) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running) return false;
            m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            output += m_process.readAllStandardOutput();
        }
        return true;
    }

    // Starts `xclip -selection clipboard` serving `text` (as `target` when given). xclip says
    // nothing once it owns the selection: the test waits for its targets to show instead.
    bool startXclip(const QByteArray &text, const QString &target = {}) {
        QStringList arguments = {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet"),
                                 QStringLiteral("-i")};
        if (!target.isEmpty()) arguments << QStringLiteral("-t") << target;
        m_process.setProgram(QStringLiteral("xclip"));
        m_process.setArguments(arguments);
        endWithTest(m_process);
        m_process.start();
        if (!m_process.waitForStarted(5000)) return false;
        m_process.write(text);
        m_process.closeWriteChannel();
        return true;
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    // True once the process has ended by itself (perhaps already, noticed by the event loop).
    bool waitForExit(int milliseconds = 5000) {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(milliseconds);
    }

    // Ends the process (SIGTERM, then SIGKILL) and reaps it. The server gives up the
    // selection once it notices the connection is gone.
    void stop() { stopChildProcess(m_process); }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace quillet::testsupport
