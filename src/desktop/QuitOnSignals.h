#pragma once

#include <QObject>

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

private:
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quillet
