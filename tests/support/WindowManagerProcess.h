#pragma once

// An EWMH window manager for the tests that activate windows: when none runs on the test's
// display, openbox is started there for the helper's life and stopped when it goes. It runs
// with a configuration of its own that binds no keys, so the keys the tests press and grab
// (Super+F3, Ctrl+Alt+...) reach the programs under test.

#include "support/ChildProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quillet::testsupport {

class WindowManagerProcess {
public:
    WindowManagerProcess() = default;
    WindowManagerProcess(const WindowManagerProcess &) = delete;
    WindowManagerProcess &operator=(const WindowManagerProcess &) = delete;
    ~WindowManagerProcess() { stop(); }

    // True when an EWMH window manager runs on the display in DISPLAY: the root window's
    // _NET_SUPPORTING_WM_CHECK names a window whose own property names itself (a manager that
    // has gone leaves the root's property behind, but its window is gone with it).
    static bool ewmhWindowManagerRuns() {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        bool runs = false;
        if (xcb_connection_has_error(connection) == 0) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            const char *name = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            if (atom && atom->atom != XCB_ATOM_NONE) {
                const xcb_window_t check = checkWindow(connection, root, atom->atom);
                runs = check != XCB_WINDOW_NONE && checkWindow(connection, check, atom->atom) == check;
            }
            std::free(atom);
        }
        xcb_disconnect(connection);
        return runs;
    }

    // Makes sure a window manager runs: true when one ran already or openbox came up in time
    // (it has claimed the display once _NET_SUPPORTING_WM_CHECK names its window). The limit
    // is generous: on a busy machine openbox can take seconds to come up.
    //
    // The helper keeps a connection to the display open meanwhile: an X server resets when its
    // last client leaves, and refuses connections while it does, so a window manager started
    // just after a probe connection closed would find no display.
    bool ensureRunning(std::chrono::milliseconds timeout = std::chrono::milliseconds(60000)) {
        holdDisplay();
        if (ewmhWindowManagerRuns()) return true;
        if (!writeConfiguration()) return false;
        m_process.setProgram(QStringLiteral("openbox"));
        m_process.setArguments({QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                                m_configFolder.filePath(QStringLiteral("rc.xml"))});
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        endWithTest(m_process);
        m_process.start();
        if (!m_process.waitForStarted(5000)) return false;
        return waitFor(true, timeout);
    }

    // True when this helper started the window manager (and will stop it).
    bool startedOwn() const { return m_process.state() != QProcess::NotRunning; }

    // Stops the window manager this helper started, and waits until it is gone from the display.
    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            stopChildProcess(m_process);
            waitFor(false, std::chrono::milliseconds(5000));
        }
        if (m_hold) xcb_disconnect(std::exchange(m_hold, nullptr));
    }

private:
    void holdDisplay() {
        if (m_hold) return;
        m_hold = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_hold) != 0) xcb_disconnect(std::exchange(m_hold, nullptr));
    }

    // Focus follows activation only; no key or button is bound, no menu, one desktop.
    bool writeConfiguration() {
        if (!m_configFolder.isValid()) return false;
        QFile file(m_configFolder.filePath(QStringLiteral("rc.xml")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const QByteArray configuration = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
  <menu></menu>
</openbox_config>
)";
        return file.write(configuration) == configuration.size();
    }

    static xcb_window_t checkWindow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property) {
        xcb_generic_error_t *error = nullptr;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), &error);
        std::free(error);
        xcb_window_t result = XCB_WINDOW_NONE;
        if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            result = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return result;
    }

    // Polls the display until a window manager runs (or no longer does); no event loop needed.
    bool waitFor(bool running, std::chrono::milliseconds timeout) {
        const QDeadlineTimer deadline(timeout);
        while (ewmhWindowManagerRuns() != running) {
            if (deadline.hasExpired()) return false;
            if (running && m_process.state() == QProcess::NotRunning) return false;
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir m_configFolder;
    QProcess m_process;
    xcb_connection_t *m_hold = nullptr;
};

} // namespace quillet::testsupport
