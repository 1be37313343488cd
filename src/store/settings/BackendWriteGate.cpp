/*
 * Holds back account writes while the clock is flagged and releases them when the flag clears. A
 * caller awaits mayWrite and, on false, passes its write to hold. The listener set up in the
 * constructor later runs the whole list in order.
 */
#include "BackendWriteGate.h"

#include "AppConfigHolder.h"
#include "store/StoreLog.h"

#include <algorithm>

namespace quillet {

BackendWriteGate::BackendWriteGate(std::shared_ptr<AppConfigHolder> config) : m_config(std::move(config)) {
    m_clockListener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        // Only the step from flagged to clear releases writes; other settings changes pass through
        // here too.
        if (!previous.config().clockUnSynced || current.config().clockUnSynced || m_held.empty()) return;
        // Not awaited: every write tells its own outcome.
        runInOrder(std::exchange(m_held, {}));
    });
}

BackendWriteGate::~BackendWriteGate() = default;

QCoro::Task<bool> BackendWriteGate::mayWrite() {
    const std::shared_ptr<AppConfigHolder> config = m_config;
    QCoro::Task<void> checking = config->clockChecked();
    co_await std::move(checking);
    // The flag is read after the wait, because the check just awaited may have changed it.
    co_return !config->config().clockUnSynced;
}

void BackendWriteGate::hold(const QString &key, Write write) {
    const auto found = std::find_if(m_held.begin(), m_held.end(), [&key](const Held &h) { return h.key == key; });
    if (found != m_held.end())
        found->write = std::move(write);
    else
        m_held.push_back(Held{key, std::move(write)});
}

void BackendWriteGate::drop(const QString &key) {
    std::erase_if(m_held, [&key](const Held &h) { return h.key == key; });
}

void BackendWriteGate::dropAll() { m_held.clear(); }

bool BackendWriteGate::holds(const QString &key) const {
    return std::any_of(m_held.begin(), m_held.end(), [&key](const Held &h) { return h.key == key; });
}

// Static and owning its list, so it needs nothing of the gate once started.
QCoro::Task<void> BackendWriteGate::runInOrder(std::vector<Held> writes) {
    for (Held &held : writes) {
        // One write that throws does not keep the others back.
        try {
            QCoro::Task<void> writing = held.write();
            co_await std::move(writing);
        } catch (...) {
            qCWarning(storeLog).noquote()
                << "A held write to the account failed:" << Failure::fromCurrentException().message();
        }
    }
}

} // namespace quillet
