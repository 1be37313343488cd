#include "ClockWarning.h"

#include <QPointer>

namespace quillet {

ClockWarning::ClockWarning(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {
    // The wait belongs to the warning: a warning that goes away leaves nothing waiting.
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &ClockWarning::showNow);
}

void ClockWarning::showClockWarningOnce() {
    if (m_shown || m_wait.isActive()) return;
    m_wait.start(m_services.delay);
}

void ClockWarning::showNow() {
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
