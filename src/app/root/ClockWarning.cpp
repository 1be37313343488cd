#include "ClockWarning.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace quillet {

ClockWarning::ClockWarning(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {}

QCoro::Task<void> ClockWarning::showClockWarningOnce() {
    if (m_shown || m_waiting) co_return;
    const QPointer<ClockWarning> self(this);
    m_waiting = true;
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(m_services.delay);
    co_await wait;
    if (!self) co_return;
    m_waiting = false;
    if (m_services.showWindow) m_services.showWindow();
    m_shown = true;
    // After the next frame: the shown window has its size before the dialog is laid over it.
    QTimer::singleShot(0, this, [this] {
        if (m_services.showDialog)
            m_services.showDialog([self = QPointer<ClockWarning>(this)] {
                if (self) self->clear();
            });
    });
}

} // namespace quillet
