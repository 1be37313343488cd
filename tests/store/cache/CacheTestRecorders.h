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

} // namespace quillet::testsupport
