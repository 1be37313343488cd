#include "store/worker/WorkerRegistry.h"

#include "store/worker/WorkerErrors.h"

#include <QCoreApplication>
#include <QPointer>

namespace quillet {

WorkerRegistry &WorkerRegistry::instance() {
    static QPointer<WorkerRegistry> current;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) throw WorkerError(QStringLiteral("Worker threads need a QCoreApplication"));
    Q_ASSERT(QThread::currentThread() == application->thread());
    // The registry is a child of the application, so a new application gets a new one.
    if (!current || current->parent() != application) current = new WorkerRegistry(application);
    return *current;
}

WorkerRegistry::WorkerRegistry(QCoreApplication *application) : QObject(application) {
    connect(application, &QCoreApplication::aboutToQuit, this, &WorkerRegistry::stopAll);
}

WorkerRegistry::~WorkerRegistry() { stopAll(); }

Completion<> WorkerRegistry::launch(std::unique_ptr<QThread> thread) {
    const quint64 serial = m_nextSerial++;
    QThread *started = thread.get();
    LiveThread &live = m_threads[serial];
    live.thread = std::move(thread);
    // Queued: `finished` is emitted by the thread itself; the serial, not the pointer, names
    // it, so a notice for a thread that stopAll() has already deleted finds nothing.
    connect(
        started, &QThread::finished, this, [this, serial] { reap(serial); }, Qt::QueuedConnection);
    started->start();
    return live.joined;
}

void WorkerRegistry::reap(quint64 serial) {
    auto found = m_threads.find(serial);
    if (found == m_threads.end()) return;
    LiveThread live = std::move(found->second);
    m_threads.erase(found);
    live.thread->wait(); // `finished` comes just before the thread really ends
    live.thread.reset();
    live.joined.complete();
}

void WorkerRegistry::stopAll() {
    // Once the application object is gone no message reaches a worker, so there is nothing
    // left to hand over.
    if (QCoreApplication::instance()) emit stopping();
    std::map<quint64, LiveThread> threads = std::exchange(m_threads, {});
    for (auto &[serial, live] : threads) {
        live.thread->requestInterruption();
        live.thread->quit();
    }
    for (auto &[serial, live] : threads) {
        live.thread->wait();
        live.thread.reset();
        live.joined.complete();
    }
}

QStringList WorkerRegistry::liveNames() const {
    QStringList names;
    for (const auto &[serial, live] : m_threads) names << live.thread->objectName();
    return names;
}

} // namespace quillet
