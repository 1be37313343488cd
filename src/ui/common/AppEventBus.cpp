/*
 * Delivers fired events to their subscribers through Qt's event loop. fireAppEvent queues a call
 * on one process-wide object, whose deliver later runs the listeners of those then subscribed. A
 * subscription and the bus share one AppEventSubscriber, and its active flag lets cancel() take
 * effect in the middle of a delivery. The subscriber list has no lock.
 */
#include "AppEventBus.h"

#include "UiCommonLog.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <exception>
#include <vector>

namespace quillet {

namespace detail {
// Shared by the subscription, the bus's list and the copy a running delivery works on, so it
// outlives a cancel() made by one of its own listeners.
struct AppEventSubscriber {
    QList<AppEventListener> listeners;
    bool active = true;
};
} // namespace detail

namespace {

using detail::AppEventSubscriber;

// The bus: the live subscribers and the delivery of queued events. One for the process,
// made at first use, a child of the application object.
class AppEventBus : public QObject {
public:
    static AppEventBus *instance() {
        // Becomes null when the application deletes the bus as its child, so no dangling pointer
        // is handed out afterwards.
        static QPointer<AppEventBus> bus;
        QCoreApplication *app = QCoreApplication::instance();
        if (!bus && app) {
            bus = new AppEventBus;
            // The move comes before setParent: Qt does not move an object that has a parent, and
            // both must live in the same thread.
            bus->moveToThread(app->thread());
            bus->setParent(app);
        }
        return bus;
    }

    void subscribe(const std::shared_ptr<AppEventSubscriber> &subscriber) { m_subscribers.push_back(subscriber); }

    void unsubscribe(const AppEventSubscriber *subscriber) {
        std::erase_if(m_subscribers, [subscriber](const auto &s) { return s.get() == subscriber; });
    }

    void post(AppEvent event) {
        // Queued even on the bus's own thread, so a listener that fires an event does not run
        // other listeners inside itself.
        QMetaObject::invokeMethod(
            this, [this, event = std::move(event)] { deliver(event); }, Qt::QueuedConnection);
    }

private:
    void deliver(const AppEvent &event) {
        // Those subscribed now; one that cancels on the way is skipped from then on.
        const auto subscribers = m_subscribers;
        for (const auto &subscriber : subscribers) {
            for (const AppEventListener &listener : subscriber->listeners) {
                // Checked before each listener: when the first of three cancels its subscription,
                // the other two do not run.
                if (!subscriber->active) break;
                if (!listener) continue;
                // A listener that throws is logged and the next one still runs; the exception does
                // not reach Qt's event loop.
                try {
                    listener();
                } catch (const std::exception &error) {
                    qCWarning(uiCommonLog) << "A listener of the app event" << event.name << "failed:" << error.what();
                } catch (...) {
                    qCWarning(uiCommonLog) << "A listener of the app event" << event.name << "failed";
                }
            }
        }
    }

    std::vector<std::shared_ptr<AppEventSubscriber>> m_subscribers;
};

} // namespace

void fireAppEvent(AppEvent event) {
    AppEventBus *bus = AppEventBus::instance();
    if (!bus) {
        qCWarning(uiCommonLog) << "The app event" << event.name << "was fired without an application; it is dropped";
        return;
    }
    bus->post(std::move(event));
}

AppEventSubscription::AppEventSubscription(AppEventKey key, QList<AppEventListener> listeners)
    : m_key(std::move(key)), m_subscriber(std::make_shared<AppEventSubscriber>()) {
    m_subscriber->listeners = std::move(listeners);
    if (AppEventBus *bus = AppEventBus::instance())
        bus->subscribe(m_subscriber);
    else
        m_subscriber->active = false;
}

AppEventSubscription::~AppEventSubscription() { cancel(); }

bool AppEventSubscription::isActive() const { return m_subscriber->active; }

void AppEventSubscription::cancel() {
    if (!m_subscriber->active) return;
    // The flag stops a delivery already working on its copy of the list; the removal below only
    // affects later ones.
    m_subscriber->active = false;
    if (AppEventBus *bus = AppEventBus::instance()) bus->unsubscribe(m_subscriber.get());
}

} // namespace quillet
