/*
 * Turns file operations into commands for a worker channel that init() creates. The channel object
 * is kept after close(), so later flushes reach it and fail there, while calls before init() are
 * stopped by requireChannel() or answer false.
 */
#include "store/cache/LocalCacheFile.h"

#include "model/Errors.h"
#include "store/cache/CacheErrors.h"
#include "store/cache/CacheMessage.h"
#include "store/cache/CacheWorkerChannel.h"

#include <QDir>

namespace quillet {

// Defined here, where CacheWorkerChannel is a complete type, as the unique_ptr member needs for
// deleting it.
LocalCacheFile::LocalCacheFile() = default;

LocalCacheFile::~LocalCacheFile() { close(); }

QCoro::Task<QJsonObject> LocalCacheFile::init(QString folder) {
    // The channel is set before the file is opened, so a failed or closed init() also counts as
    // the one allowed call.
    if (m_channel) throw ArgumentError(QStringLiteral("The local cache file has been opened already"));
    m_channel = std::make_unique<CacheWorkerChannel>();
    m_channel->start();
    m_path = QDir(folder).filePath(fileName);
    const QJsonValue stored = co_await m_channel->send(CacheCommands::initRequest(m_path));
    // The worker answers an object; anything else would be a file that cannot be used.
    co_return stored.toObject();
}

QCoro::Task<void> LocalCacheFile::flush(QJsonObject values) {
    co_await requireChannel().send(CacheCommands::flushRequest(m_path, values));
}

QCoro::Task<void> LocalCacheFile::clear() { co_await requireChannel().send(CacheCommands::clearRequest(m_path)); }

bool LocalCacheFile::flushWithoutReply(QJsonObject values) {
    return m_channel && m_channel->post(CacheCommands::flushRequest(m_path, values));
}

void LocalCacheFile::close() {
    if (m_channel) m_channel->stop();
}

bool LocalCacheFile::isOpen() const { return m_channel && m_channel->isRunning(); }

// Checks that init() was called, not that the worker still runs; send() reports a stopped worker
// itself.
CacheWorkerChannel &LocalCacheFile::requireChannel() const {
    if (!m_channel) throw CacheWorkerStoppedError(QStringLiteral("The local cache file has not been opened"));
    return *m_channel;
}

} // namespace quillet
