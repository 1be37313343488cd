#pragma once

#include "store/cache/FlushState.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace quillet {

// Writes the cache's values to its file, at most one write at a time. Every change calls
// schedule(): the changes made during one turn of the event loop cost one write, started once
// that turn is over, and the changes made while a write runs cost exactly one more write after
// it. A write always takes the whole map as it is when the write starts.
//
// A failed write is logged; the scheduler goes back to `free` and writes again when a change
// came in meanwhile, or with the next change. Main thread only.
class CacheFlushScheduler : public QObject {
    Q_OBJECT

public:
    // Writes one map; throws when that fails.
    using FlushFunction = std::function<QCoro::Task<void>(QJsonObject values)>;

    // `values` is the cache's map: it must outlive the scheduler.
    CacheFlushScheduler(const QJsonObject &values, FlushFunction flush, QObject *parent = nullptr);

    FlushState state() const { return m_state; }

    // True while a change has not been confirmed written: it waits for its write, its write
    // runs, or its write failed.
    bool hasUnwrittenChanges() const { return m_writtenChanges != m_changes; }

    // Called after each change of the values.
    void schedule();

    // Starts no more writes (the cache is closing); a write that runs goes on to its end.
    void stop();

    // Completes once the scheduler is `free`: at once when it already is.
    QCoro::Task<void> whenIdle();

signals:
    // A write has taken its snapshot of the values and is about to be sent to the file.
    void flushStarted();
    // A write has ended; `ok` is false when it failed.
    void flushed(bool ok);
    // The scheduler has become `free`, with nothing more to write.
    void idle();

private:
    void startScheduledRun();
    static QCoro::Task<void> run(QPointer<CacheFlushScheduler> self);

    const QJsonObject &m_values;
    FlushFunction m_flush;
    FlushState m_state = FlushState::free;
    quint64 m_changes = 0;        // schedule() calls so far
    quint64 m_writtenChanges = 0; // how many of them the last successful write held
    bool m_stopped = false;
};

} // namespace quillet
