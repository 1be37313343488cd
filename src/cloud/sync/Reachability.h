#pragma once

#include <QNetworkInformation>
#include <QObject>

#include <optional>

namespace quillet {

// What a reachability the system reports says of the connection: only a reported loss of the
// network is a lost connection; a network that reaches only the local site or a few hosts is
// still a connection; an unknown reachability says nothing (none).
std::optional<bool> connectionOf(QNetworkInformation::Reachability reachability);

// Whether the device can reach the internet, as the system reports it.
class ReachabilitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // None until the system has said anything.
    virtual std::optional<bool> isConnected() const = 0;

signals:
    // Every report of the system, repeated reports included.
    void reachabilityChanged(bool connected);
};

// The system's network information (QNetworkInformation, reachability). Where no backend
// reports reachability it counts as connected, and says so once in the log.
class NetworkReachability : public ReachabilitySource {
    Q_OBJECT
public:
    explicit NetworkReachability(QObject *parent = nullptr);
    std::optional<bool> isConnected() const override;

private:
    bool m_available = false;
};

} // namespace quillet
