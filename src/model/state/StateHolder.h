#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "Subscription.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace quillet {

// Holds one current state and passes a new one to its listeners only when it differs from
// the current one; the very first emission always passes. Listeners run on the main
// thread and receive the previous and the new state; an emission from another thread is
// carried over to the main thread first.
template <class S> class StateHolder {
public:
    using Listener = std::function<void(const S &previous, const S &current)>;

    explicit StateHolder(S initial = S()) : m_state(std::move(initial)) {}
    virtual ~StateHolder() = default;
    StateHolder(const StateHolder &) = delete;
    StateHolder &operator=(const StateHolder &) = delete;

    const S &state() const { return m_state; }

    // The listener is called for every passed state until the returned subscription is
    // destroyed or reset; the subscription may outlive the holder.
    [[nodiscard]] Subscription listen(Listener listener) {
        const int handle = ++m_nextHandle;
        m_listeners->emplace(handle, std::move(listener));
        std::weak_ptr<Listeners> listeners = m_listeners;
        return Subscription([listeners, handle] {
            if (const auto alive = listeners.lock()) alive->erase(handle);
        });
    }

protected:
    void emitState(S next) {
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            std::weak_ptr<char> alive = m_alive;
            QMetaObject::invokeMethod(
                app,
                [this, alive, next = std::move(next)]() mutable {
                    if (alive.lock()) emitState(std::move(next));
                },
                Qt::QueuedConnection);
            return;
        }
        if (m_emitted && next == m_state) return;
        m_emitted = true;
        const S previous = std::exchange(m_state, std::move(next));
        const S current = m_state;
        // A copy, so that a listener may add or remove listeners.
        const Listeners listeners = *m_listeners;
        for (const auto &[handle, listener] : listeners) {
            if (m_listeners->count(handle)) listener(previous, current);
        }
    }

private:
    S m_state;
    bool m_emitted = false;
    int m_nextHandle = 0;
    using Listeners = std::map<int, Listener>;
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace quillet
