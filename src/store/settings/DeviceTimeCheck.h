#pragma once

#include "model/DateTime.h"
#include "model/Field.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace quillet {

class AppConfigHolder;

// The settings' device-time check: compares the device clock with a network time server and
// sets or clears the settings' clock flag (emitted, never saved).
class DeviceTimeCheck {
public:
    // The time of the network time server.
    using NetworkTime = std::function<QCoro::Task<DateTime>()>;

    // `deviceClock` is the clock compared (the system clock when empty). Without a network
    // time the device time is never checked.
    DeviceTimeCheck(std::shared_ptr<AppConfigHolder> config, NetworkTime networkTime,
                    std::function<DateTime()> deviceClock = {});

    // More than 5 whole seconds apart flags the clock and answers false; otherwise clears the
    // flag and answers true. A check that cannot be made is logged and answers none; the flag
    // stays as it was. While it runs, the settings' clockChecked waits for it.
    QCoro::Task<Opt<bool>> checkDeviceTime();

private:
    std::shared_ptr<AppConfigHolder> m_config;
    NetworkTime m_networkTime;
    std::function<DateTime()> m_deviceClock;
};

} // namespace quillet
