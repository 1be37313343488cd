#include "store/cache/CacheFlushScheduler.h"

#include "model/Errors.h"
#include "store/cache/CacheLogging.h"

#include <QCoroSignal>
#include <QMetaObject>

#include <exception>

namespace quillet {

CacheFlushScheduler::CacheFlushScheduler(const QJsonObject &values, FlushFunction flush, QObject *parent)
    : QObject(parent), m_values(values), m_flush(std::move(flush)) {}

void CacheFlushScheduler::schedule() {
    ++m_changes;
    if (m_stopped) return;
    switch (m_state) {
    case FlushState::busy:
        m_state = FlushState::next;
        break;
    case FlushState::free:
        m_state = FlushState::lock;
        // Queued, so the rest of the current turn's changes join this write.
        QMetaObject::invokeMethod(this, &CacheFlushScheduler::startScheduledRun, Qt::QueuedConnection);
        break;
    case FlushState::lock:
    case FlushState::next:
        break;
    }
}

void CacheFlushScheduler::stop() { m_stopped = true; }

QCoro::Task<void> CacheFlushScheduler::whenIdle() {
    while (m_state != FlushState::free) co_await qCoro(this, &CacheFlushScheduler::idle);
}

void CacheFlushScheduler::startScheduledRun() {
    if (m_state != FlushState::lock) return;
    if (m_stopped) {
        m_state = FlushState::free;
        emit idle();
        return;
    }
    run(this); // runs on by itself; it guards against the scheduler being destroyed meanwhile
}

QCoro::Task<void> CacheFlushScheduler::run(QPointer<CacheFlushScheduler> self) {
    self->m_state = FlushState::busy;
    const QJsonObject snapshot = self->m_values;
    const quint64 changesInSnapshot = self->m_changes;
    emit self->flushStarted();
    if (!self) co_return;

    bool ok = false;
    try {
        co_await self->m_flush(snapshot);
        ok = true;
    } catch (const Error &error) {
        qCWarning(lcLocalCache).noquote() << "Writing the local cache failed:" << error.typeName() << error.message();
    } catch (const std::exception &error) {
        qCWarning(lcLocalCache).noquote() << "Writing the local cache failed:" << error.what();
    } catch (...) {
        qCWarning(lcLocalCache) << "Writing the local cache failed with an unknown error";
    }
    if (!self) co_return;

    if (ok) self->m_writtenChanges = changesInSnapshot;
    const FlushState ended = self->m_state;
    self->m_state = FlushState::free;
    emit self->flushed(ok);
    if (!self) co_return;

    if (ended == FlushState::next) self->schedule();
    // Still free unless a write follows (a listener of flushed() may have scheduled one too).
    if (self->m_state == FlushState::free) emit self->idle();
    // Nothing of the scheduler is touched after idle(): a waiter may destroy it.
}

} // namespace quillet
