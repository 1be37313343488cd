#pragma once

#include "model/state/Subscription.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quillet {

class AppConfigHolder;

// Writes to the account (rows of items and collections, drive files) go out only on a clock
// found right, so that their time stamps can be trusted by the other devices: each waits for a
// device-time check under way, and while the clock is flagged it is held here and run once a
// check finds the clock right again. The local change a held write carries is already stored;
// held writes live while the program runs, until a logout drops them. Main thread only.
class BackendWriteGate {
public:
    using Write = std::function<QCoro::Task<void>()>;

    explicit BackendWriteGate(std::shared_ptr<AppConfigHolder> config);
    ~BackendWriteGate();
    BackendWriteGate(const BackendWriteGate &) = delete;
    BackendWriteGate &operator=(const BackendWriteGate &) = delete;

    // Completes once no device-time check runs: true when a write may go out now, false while
    // the clock is flagged (the write is to be held).
    QCoro::Task<bool> mayWrite();
    // Keeps `write` until a check finds the clock right, then runs it; held writes run one
    // after another in the order they were first held, and each goes through the gate anew.
    // A later write under the same key takes the earlier one's place: it stands for both.
    void hold(const QString &key, Write write);
    // Forgets the write held under `key`, if any.
    void drop(const QString &key);
    // Forgets every held write (a logout: none of them belongs to the next account).
    void dropAll();
    bool holds(const QString &key) const;
    int heldCount() const { return int(m_held.size()); }

private:
    struct Held {
        QString key;
        Write write;
    };
    static QCoro::Task<void> runInOrder(std::vector<Held> writes);

    std::shared_ptr<AppConfigHolder> m_config;
    std::vector<Held> m_held;
    Subscription m_clockListener;
};

} // namespace quillet
