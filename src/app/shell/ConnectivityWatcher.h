#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <functional>
#include <memory>

namespace quillet {

class AuthHolder;
class DeviceTimeCheck;
class ReachabilitySource;

// Sits around the tab pages and tells a signed-in user when the internet connection is lost
// ("Internet Disconnected", every time it is reported) and when it is back ("Internet
// Connected", only after a drop), and on each return runs the reconnect tasks. When it is
// first built it checks the device clock once. In the local mode it does nothing at all.
class ConnectivityWatcher : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<ReachabilitySource> reachability;
        // Runs at the start and on every return.
        std::shared_ptr<DeviceTimeCheck> timeCheck;
        // What else a return runs for a signed-in user, together with the clock check.
        QList<std::function<QCoro::Task<void>()>> reconnectTasks;
    };

    explicit ConnectivityWatcher(Services services, QWidget *parent = nullptr);
    ~ConnectivityWatcher() override;

    // The widget shown inside; the watcher lays it out to fill itself.
    void setChild(QWidget *child);

    void onConnectivityChanged(bool connected);
    // The clock check and the other tasks, together, when an account is signed in.
    QCoro::Task<void> onReconnectTasks();

    bool isWatching() const { return bool(m_subscription); }
    bool isDisconnected() const { return m_disconnected; }

private:
    bool isLocalMode() const;

    Services m_services;
    QMetaObject::Connection m_subscription;
    bool m_disconnected = false;
};

} // namespace quillet
