#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// A process-wide channel for one-off signals between views that do not know each other.
// Main thread only.
namespace quillet {

struct AppEvent {
    QString name;
};

// Asks the search bar to take the keyboard focus.
inline const AppEvent searchFocusEvent{QStringLiteral("SEARCH_FOCUS")};

struct AppEventKey {
    QString name;
};

inline const AppEventKey searchFocusEventKey{QStringLiteral("SEARCH_FOCUS")};

using AppEventListener = std::function<void()>;

// Puts the event on the bus and returns at once. The listeners run later, from the main
// thread's event loop, in the order the events were fired. Nothing is kept for later: an
// event reaches only the subscriptions that exist when it is delivered.
void fireAppEvent(AppEvent event);

namespace detail {
struct AppEventSubscriber;
}

// One subscriber's connection to the bus, from its construction to cancel() or its end.
// Every subscription runs each of its listeners, in list order, for every event on the bus,
// whatever the event's name: the key only names what the subscriber waits for.
class AppEventSubscription {
public:
    AppEventSubscription(AppEventKey key, QList<AppEventListener> listeners);
    ~AppEventSubscription();
    AppEventSubscription(const AppEventSubscription &) = delete;
    AppEventSubscription &operator=(const AppEventSubscription &) = delete;

    const AppEventKey &key() const { return m_key; }
    bool isActive() const;

    // No listener of this subscription runs afterwards, not even for an event fired before.
    void cancel();

private:
    AppEventKey m_key;
    std::shared_ptr<detail::AppEventSubscriber> m_subscriber;
};

} // namespace quillet
