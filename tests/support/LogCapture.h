/*
 * Swaps in a process-wide Qt message handler for the object's life and files matching messages
 * into lists under a mutex. Qt takes a plain function pointer, so the handler finds the object
 * through a static pointer; keep one capture alive at a time, as destroying a second clears the
 * pointer for the first.
 */
#pragma once

// Collects what one logging category logs, from any thread, while it lives. The lines still
// reach the previous handler.

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quillet::testsupport {

class LogCapture {
public:
    explicit LogCapture(QString category) : m_category(std::move(category)) {
        // Set before the handler goes in, so the first message already finds its capture.
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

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
    static LogCapture *&current() {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        LogCapture *capture = current();
        if (!capture) return;
        if (context.category && QLatin1String(context.category) == capture->m_category) {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_all << message;
            // A critical message is not a QtWarningMsg and ends up in m_all alone.
            if (type == QtWarningMsg) capture->m_warnings << message;
        }
        // Runs after the lock is released, and for messages of other categories too.
        if (capture->m_previous) capture->m_previous(type, context, message);
    }

    const QString m_category;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
    QStringList m_all;
};

} // namespace quillet::testsupport
