#pragma once

#include "store/cache/CacheFlushScheduler.h"
#include "store/cache/LocalCacheFile.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <memory>

namespace quillet {

// A small persistent key-value store: JSON values under text keys, held in memory and kept
// in one JSON file ("local_cache.json" in the cache folder) that a worker thread of its own
// writes. Reads come from memory; every change is written back, the changes that follow each
// other quickly in one write. Values are never logged.
//
// Made by openLocalCache() or createLocalCache(). Closes when the workers are stopped (at
// application quit, WorkerRegistry::stopping) and when it is destroyed: changes not yet
// written are written, then the worker is stopped and waited for.
// Main thread only.
class LocalCache : public QObject {
    Q_OBJECT

public:
    // The flag of the local, no-sync mode (a bool).
    static inline const QString userLocalSignedInKey = QStringLiteral("auth__user_local_signed_in");

    ~LocalCache() override;

    // The value under `key`; QJsonValue::Undefined when there is none.
    QJsonValue value(const QString &key) const { return m_values.value(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    const QJsonObject &values() const { return m_values; }

    // Stores `value` under `key` and schedules a write, unless it equals the value held
    // (an absent key holds Undefined). Setting Undefined removes the key.
    void setValue(const QString &key, const QJsonValue &value);
    void remove(const QString &key) { setValue(key, QJsonValue::Undefined); }

    // Completes once every change made so far has been written, or its write has failed.
    QCoro::Task<void> whenIdle();

    // Writes what is not written yet, then stops the worker and waits for its thread. Later
    // changes stay in memory only. Safe to call again.
    void close();
    bool isClosed() const { return m_closed; }

    const QString &filePath() const { return m_file.path(); }
    LocalCacheFile &file() { return m_file; }
    // Its signals tell when writes start and end.
    CacheFlushScheduler &flushScheduler() { return m_flushScheduler; }

private:
    friend QCoro::Task<std::shared_ptr<LocalCache>> createLocalCache(QString folder);
    LocalCache();

    LocalCacheFile m_file;
    QJsonObject m_values;
    CacheFlushScheduler m_flushScheduler;
    bool m_closed = false;
};

// The cache of the data folder: createLocalCache with Paths::subFolder("cache").
QCoro::Task<std::shared_ptr<LocalCache>> openLocalCache();

// A cache over "local_cache.json" in `folder`, holding what the file holds (nothing when it is
// missing, which creates it empty with the folder, or unreadable). Throws when the worker
// cannot open the file.
QCoro::Task<std::shared_ptr<LocalCache>> createLocalCache(QString folder);

} // namespace quillet
