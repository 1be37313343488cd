#pragma once

#include "store/worker/Completion.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <map>
#include <memory>

namespace quillet {

// Owns the QThread of every worker of the application. A thread that finishes is waited for
// and deleted; at QCoreApplication::aboutToQuit, and when the application object is
// destroyed, every live thread is stopped and waited for. No worker thread is ever deleted
// while it runs, and none outlives the application. Main thread only.
class WorkerRegistry : public QObject {
    Q_OBJECT

public:
    // The registry of the current QCoreApplication, made on first use. Throws WorkerError
    // when there is no application object.
    static WorkerRegistry &instance();

    ~WorkerRegistry() override;

    // Takes the thread, starts it, and answers a completion that is settled once the thread
    // has finished, been waited for and deleted.
    Completion<> launch(std::unique_ptr<QThread> thread);

    // Emits stopping() (while there is an application object), then asks every live thread to stop (interruption requested, event
    // loop quit), waits for each and deletes it.
    void stopAll();

    int liveCount() const { return static_cast<int>(m_threads.size()); }
    // The object names ("Worker: " + name) of the live threads, in start order.
    QStringList liveNames() const;

signals:
    // The workers are about to be stopped. An owner whose worker has work that must not be
    // lost (values not yet written) hands it over and ends its worker here, for instance
    // with WorkerThread::finish(); whatever runs after is stopped where it stands. Not emitted
    // when the application object is already gone (the registry is destroyed with it).
    void stopping();

private:
    explicit WorkerRegistry(QCoreApplication *application);
    void reap(quint64 serial);

    struct LiveThread {
        std::unique_ptr<QThread> thread;
        Completion<> joined;
    };
    std::map<quint64, LiveThread> m_threads;
    quint64 m_nextSerial = 1;
};

} // namespace quillet
