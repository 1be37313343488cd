#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace quillet {

// Ends the event loop in order when the session asks the program to stop (SIGTERM, SIGINT,
// SIGHUP), so pending writes are finished and workers are stopped instead of the process
// dying at once. The signal handler only writes a byte; the quit happens on the main thread.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;

    // What a signal does; without an action it quits the event loop.
    void setQuitAction(std::function<void()> action) { m_quitAction = std::move(action); }

private:
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
    std::function<void()> m_quitAction;
};

} // namespace quillet
