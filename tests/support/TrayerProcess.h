#pragma once

// A notification area (trayer) of the test's own on the test's display.

#include "support/AwaitTask.h"
#include "support/ChildProcess.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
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
    // Starts trayer and waits until it owns the tray selection of the display and `available`
    // agrees; the limit is generous, as trayer can take seconds to come up on a busy machine.
    bool start(std::chrono::milliseconds timeout = std::chrono::milliseconds(60000)) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (program.isEmpty()) return false;
        endWithTest(m_process);
        m_process.start(program, {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                                  "--SetDockType", "false", "--SetPartialStrut", "false"});
        if (!m_process.waitForStarted(5000)) return false;
        return waitUntil([this] { return m_process.state() == QProcess::Running && trayOwned() && m_available(); },
                         timeout);
    }

    // True when a program owns the notification area selection (_NET_SYSTEM_TRAY_S<screen>)
    // of the display in DISPLAY.
    static bool trayOwned() {
        int screen = 0;
        xcb_connection_t *connection = xcb_connect(nullptr, &screen);
        bool owned = false;
        if (xcb_connection_has_error(connection) == 0) {
            const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
            xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()),
                nullptr);
            if (atom && atom->atom != XCB_ATOM_NONE) {
                xcb_get_selection_owner_reply_t *owner =
                    xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
                owned = owner && owner->owner != XCB_WINDOW_NONE;
                std::free(owner);
            }
            std::free(atom);
        }
        xcb_disconnect(connection);
        return owned;
    }

private:
    std::function<bool()> m_available;
    QProcess m_process;
};

} // namespace quillet::testsupport
