/*
 * Runs the one-shot waits on a QTimer, so they expire only while the thread's event loop runs.
 */
#include "OneShotTimer.h"

#include <QTimer>

namespace quillet {

namespace {
class EventLoopTimer : public OneShotTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> expired) override {
        m_timer.setSingleShot(true);
        // Drops an earlier start's callback, which would otherwise run as well.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, [expired = std::move(expired)] { expired(); });
        m_timer.start(interval);
    }

private:
    QTimer m_timer;
};
} // namespace

OneShotTimerFactory eventLoopTimers() {
    return [] { return std::make_unique<EventLoopTimer>(); };
}

} // namespace quillet
