/*
 * Measures how far the device clock is from network time and records the verdict in the settings
 * holder. The check is bracketed by beginClockCheck and endClockCheck, so coroutines waiting in
 * clockChecked resume only after the verdict is set.
 */
#include "DeviceTimeCheck.h"

#include "AppConfigHolder.h"
#include "model/Failure.h"
#include "store/StoreLog.h"

#include <QScopeGuard>

namespace quillet {

DeviceTimeCheck::DeviceTimeCheck(std::shared_ptr<AppConfigHolder> config, NetworkTime networkTime,
                                 std::function<DateTime()> deviceClock)
    : m_config(std::move(config)), m_networkTime(std::move(networkTime)), m_deviceClock(std::move(deviceClock)) {}

QCoro::Task<Opt<bool>> DeviceTimeCheck::checkDeviceTime() {
    if (!m_networkTime) {
        qCWarning(storeLog) << "The device time was not checked: there is no time server to ask";
        co_return std::nullopt;
    }
    // Held for the check, however long the server takes.
    const std::shared_ptr<AppConfigHolder> config = m_config;
    const std::function<DateTime()> deviceClock = m_deviceClock;
    config->beginClockCheck();
    // Ends the bracket on every way out, a throw included; otherwise waiters would hang.
    const auto ended = qScopeGuard([config] { config->endClockCheck(); });
    try {
        auto asking = m_networkTime();
        const DateTime network = co_await std::move(asking);
        // Read after the server has answered, so the time spent waiting does not count as a
        // difference.
        const DateTime device = deviceClock ? deviceClock() : DateTime::now();
        // Whole seconds, truncated toward zero: exactly 5 s apart is still consistent.
        const qint64 apart = (network.microsecondsSinceEpoch() - device.microsecondsSinceEpoch()) / 1000000;
        // A gap of 5.9 s truncates to 5 and passes; 6.0 s gives 6 and flags the clock, in either
        // direction.
        const bool consistent = apart >= -5 && apart <= 5;
        config->setClockUnSynced(!consistent);
        co_return consistent;
    } catch (...) {
        qCCritical(storeLog).noquote() << "Checking the device time failed:"
                                       << Failure::fromCurrentException().message();
        co_return std::nullopt;
    }
}

} // namespace quillet
