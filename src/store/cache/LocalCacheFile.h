#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace quillet {

class CacheWorkerChannel;

// The file behind a LocalCache, "local_cache.json" in the cache folder, owned by a worker
// thread of its own (CacheWorkerChannel). Main thread only.
class LocalCacheFile {
public:
    static inline const QString fileName = QStringLiteral("local_cache.json");

    LocalCacheFile();
    // Stops the worker and waits for its thread.
    ~LocalCacheFile();
    LocalCacheFile(const LocalCacheFile &) = delete;
    LocalCacheFile &operator=(const LocalCacheFile &) = delete;

    // Starts the worker and opens the file in `folder`: answers its object, an empty one when
    // the file was missing (it is then created, with the folder) or could not be read.
    // Once per file; throws ArgumentError the second time.
    QCoro::Task<QJsonObject> init(QString folder);

    // Replaces the file's contents with `values` and completes once they are written.
    QCoro::Task<void> flush(QJsonObject values);

    // Deletes the file.
    QCoro::Task<void> clear();

    // Queues a write of `values` that nobody waits for; it is still done before close()
    // returns. False when the worker is not running.
    bool flushWithoutReply(QJsonObject values);

    // Lets the worker finish what it was sent, then stops it and waits for its thread.
    void close();

    bool isOpen() const;
    // The file's full path, once init has been called.
    const QString &path() const { return m_path; }
    CacheWorkerChannel *channel() const { return m_channel.get(); }

private:
    CacheWorkerChannel &requireChannel() const;

    std::unique_ptr<CacheWorkerChannel> m_channel;
    QString m_path;
};

} // namespace quillet
