#pragma once

#include <QCoro/QCoroTask>

namespace quillet {

// Starting the program with the user's log-on. The desktop layer provides it; both
// operations throw when the desktop refuses.
class LaunchAtStartup {
public:
    virtual ~LaunchAtStartup() = default;
    virtual QCoro::Task<void> enable() = 0;
    virtual QCoro::Task<void> disable() = 0;
};

} // namespace quillet
