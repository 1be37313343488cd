#pragma once

#include "store/cache/CacheFlushScheduler.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace quillet::testsupport {

// Records each write of a scheduler: whether it succeeded, and the file's bytes right after.
class WriteRecorder {
public:
    WriteRecorder(CacheFlushScheduler &scheduler, QString filePath) {
        QObject::connect(&scheduler, &CacheFlushScheduler::flushed, &m_context, [this, filePath](bool ok) {
            results.push_back(ok);
            QFile file(filePath);
            fileAfter.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        });
    }
    int count() const { return static_cast<int>(results.size()); }

    std::vector<bool> results;
    std::vector<QByteArray> fileAfter;

private:
    QObject m_context;
};

// Collects what is logged in the category "quillet.cache", from any thread, while it lives.
class CacheLogCapture {
public:
    CacheLogCapture() {
        current() = this;
        m_previous = qInstallMessageHandler(&CacheLogCapture::handle);
    }
    ~CacheLogCapture() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    CacheLogCapture(const CacheLogCapture &) = delete;
    CacheLogCapture &operator=(const CacheLogCapture &) = delete;

    QStringList warnings() const {
        QMutexLocker lock(&m_mutex);
        return m_warnings;
    }
    QStringList all() const {
        QMutexLocker lock(&m_mutex);
        return m_all;
    }

private:
    static CacheLogCapture *&current() {
        static CacheLogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        CacheLogCapture *capture = current();
        if (!capture) return;
        if (QLatin1String(context.category) == QLatin1String("quillet.cache")) {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_all << message;
            if (type == QtWarningMsg) capture->m_warnings << message;
        }
        if (capture->m_previous) capture->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
    QStringList m_all;
};

} // namespace quillet::testsupport
