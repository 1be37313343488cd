/*
 * Keeps the cache's values in memory and passes changes on to the file. setValue() alters m_values
 * and tells the scheduler, which later calls back into m_file.flush() with the map. Loading fills
 * the map before the cache is handed out, and close() ends the scheduler before the file.
 */
#include "store/cache/LocalCache.h"

#include "store/Paths.h"
#include "store/cache/CacheLogging.h"
#include "store/worker/WorkerRegistry.h"

#include <QCoreApplication>

namespace quillet {

LocalCache::LocalCache()
    : m_flushScheduler(m_values, [this](QJsonObject values) { return m_file.flush(std::move(values)); }) {
    // Before the workers are stopped (at quit), while the cache's own can still write.
    if (QCoreApplication::instance())
        connect(&WorkerRegistry::instance(), &WorkerRegistry::stopping, this, &LocalCache::close);
}

LocalCache::~LocalCache() { close(); }

void LocalCache::setValue(const QString &key, const QJsonValue &value) {
    // An absent key reads as Undefined, so removing a key that is not there ends here and costs no
    // write.
    if (m_values.value(key) == value) return;
    if (value.isUndefined())
        m_values.remove(key);
    else
        m_values.insert(key, value);
    if (m_closed) {
        qCDebug(lcLocalCache) << "The local cache is closed; a change of" << key << "stays in memory";
        return;
    }
    m_flushScheduler.schedule();
}

QCoro::Task<void> LocalCache::whenIdle() { return m_flushScheduler.whenIdle(); }

void LocalCache::close() {
    if (m_closed) return;
    m_closed = true;
    m_flushScheduler.stop();
    // A write that runs is served before the worker stops; this one follows it.
    if (m_flushScheduler.hasUnwrittenChanges() && !m_file.flushWithoutReply(m_values))
        qCWarning(lcLocalCache) << "The local cache closed with changes that could not be written";
    m_file.close();
}

QCoro::Task<std::shared_ptr<LocalCache>> openLocalCache() {
    return createLocalCache(Paths::subFolder(QStringLiteral("cache")));
}

QCoro::Task<std::shared_ptr<LocalCache>> createLocalCache(QString folder) {
    std::shared_ptr<LocalCache> cache(new LocalCache());
    const QJsonObject stored = co_await cache->m_file.init(std::move(folder));
    // Inserted directly and not through setValue(), so loading does not schedule a write of what
    // was just read.
    for (auto member = stored.begin(); member != stored.end(); ++member)
        cache->m_values.insert(member.key(), member.value());
    co_return cache;
}

} // namespace quillet
