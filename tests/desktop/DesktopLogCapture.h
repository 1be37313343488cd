/*
 * Swaps in a process-wide Qt message handler and puts the earlier one back on destruction. The
 * handler is a static function, so it finds the live object through one static pointer, which
 * leaves room for one capture at a time. A mutex guards both lists, since messages can come from
 * any thread.
 */
#pragma once

// Collects what the desktop layer logs (category "quillet.desktop") while it lives.

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace quillet::testsupport {

class DesktopLogCapture {
public:
    DesktopLogCapture() {
        // Set before the handler is installed, so that the first message already finds its object.
        current() = this;
        m_previous = qInstallMessageHandler(&DesktopLogCapture::handle);
    }
    ~DesktopLogCapture() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    DesktopLogCapture(const DesktopLogCapture &) = delete;
    DesktopLogCapture &operator=(const DesktopLogCapture &) = delete;

    QStringList warnings() const {
        QMutexLocker lock(&m_mutex);
        return m_warnings;
    }
    QStringList all() const {
        QMutexLocker lock(&m_mutex);
        return m_all;
    }
    QString joined() const { return all().join(QLatin1Char('\n')); }

private:
    static DesktopLogCapture *&current() {
        static DesktopLogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        DesktopLogCapture *capture = current();
        if (!capture) return;
        if (context.category && QLatin1String(context.category) == QLatin1String("quillet.desktop")) {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_all << message;
            if (type == QtWarningMsg) capture->m_warnings << message;
        }
        // Runs after the locker's scope has ended, so the earlier handler is not called with the
        // mutex held.
        if (capture->m_previous) capture->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
    QStringList m_all;
};

} // namespace quillet::testsupport
