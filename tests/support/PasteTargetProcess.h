#pragma once

// The paste target test program as a child process on the test's display: a window with one
// focused line edit that reports its window id and every change of its text. Stopped and
// reaped when the helper goes.

#include "support/ChildProcess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

#ifndef QUILLET_TEST_PASTE_TARGET
#error "QUILLET_TEST_PASTE_TARGET must name the paste target test program"
#endif

namespace quillet::testsupport {

class PasteTargetProcess {
public:
    PasteTargetProcess() = default;
    PasteTargetProcess(const PasteTargetProcess &) = delete;
    PasteTargetProcess &operator=(const PasteTargetProcess &) = delete;
    ~PasteTargetProcess() { stop(); }

    // Starts the program with a window titled `title` and waits until its window is shown:
    // true once it said "ready" with its window id. It runs on xcb whatever platform the test
    // itself uses.
    bool start(const QString &title = QStringLiteral("Paste Target"),
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QUILLET_TEST_PASTE_TARGET));
        m_process.setArguments({title});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithTest(m_process);
        m_process.start();
        if (!m_process.waitForStarted(5000)) return false;
        return waitFor([this] { return m_windowId != 0; }, timeout);
    }

    // The native id of the program's window; 0 before it is ready.
    qint64 windowId() const { return m_windowId; }

    // The field's text as last reported (read the output first with waitForText or poll).
    QString text() const { return m_text; }

    // Reads what the program has reported so far, without waiting.
    void poll() { readLines(); }

    // Waits until the field's last reported text is `expected`; false when it did not come
    // in time or the program ended.
    bool waitForText(const QString &expected, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
        return waitFor([&] { return m_text == expected; }, timeout);
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    // Ends the program (SIGTERM, then SIGKILL) and reaps it; its window goes with it.
    void stop() { stopChildProcess(m_process); }

    QProcess &process() { return m_process; }

private:
    void readLines() {
        while (m_process.canReadLine()) {
            QByteArray line = m_process.readLine();
            if (line.endsWith('\n')) line.chop(1);
            if (line.startsWith("ready "))
                m_windowId = line.mid(6).toLongLong();
            else if (line.startsWith("text "))
                m_text = QString::fromUtf8(line.mid(5));
        }
    }

    // Runs the event loop (the process's output arrives through it) until `condition` holds.
    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
        const QDeadlineTimer deadline(timeout);
        for (;;) {
            readLines();
            if (condition()) return true;
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }

    QProcess m_process;
    qint64 m_windowId = 0;
    QString m_text;
};

} // namespace quillet::testsupport
