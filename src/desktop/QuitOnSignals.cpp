/*
 * Carries stop signals from the signal handler to the event loop through a socket pair. The
 * handler writes the signal's number as one byte, the notifier wakes on the other end, and
 * onSignal runs the quit action there.
 */
#include "QuitOnSignals.h"

#include "DesktopLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet {

namespace {
// Global because a signal handler receives no object; only one QuitOnSignals may therefore live at
// a time.
int g_signalPipe[2] = {-1, -1};

void writeSignal(int signal) {
    const char byte = static_cast<char>(signal);
    // Only async-signal-safe calls here.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

QuitOnSignals::QuitOnSignals(QObject *parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qCWarning(desktopLog) << "Stop requests of the session cannot be handled; they end the program at once";
        return;
    }
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::onSignal);
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the sockets and the notifier are ready to take a byte.
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
    if (!m_notifier) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    // The default actions return before the sockets close, so the handler cannot write to a closed
    // descriptor.
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void QuitOnSignals::onSignal() {
    char byte = 0;
    // Takes one byte per wake-up; further signals waiting in the socket wake the notifier again.
    if (::read(g_signalPipe[1], &byte, 1) != 1) return;
    qCInfo(desktopLog) << "Stopping on signal" << int(byte);
    if (m_quitAction)
        m_quitAction();
    else
        QCoreApplication::quit();
}

} // namespace quillet
