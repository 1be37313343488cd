/*
 * Turns the system's reachability reports into connected, not connected or unknown. One mapping
 * serves both the query, which reads the present state, and the signal, which passes on later
 * changes. Both depend on whether the constructor found a backend.
 */
#include "Reachability.h"

#include "SyncLog.h"

#include <QNetworkInformation>

namespace quillet {

std::optional<bool> connectionOf(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
    case QNetworkInformation::Reachability::Unknown:
        return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    }
    return std::nullopt;
}

NetworkReachability::NetworkReachability(QObject *parent) : ReachabilitySource(parent) {
    m_available = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation *info = m_available ? QNetworkInformation::instance() : nullptr;
    if (!info) {
        static bool said = false;
        if (!said)
            qCInfo(syncLog) << "No network information backend reports reachability; the network counts as connected";
        said = true;
        m_available = false;
        return;
    }
    // A change to Unknown emits nothing, so listeners keep the last value they heard.
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (const std::optional<bool> connected = connectionOf(reachability))
                    emit reachabilityChanged(*connected);
            });
}

std::optional<bool> NetworkReachability::isConnected() const {
    // This check has to come first: the constructor clears the flag when instance() gives null,
    // and the line below dereferences that pointer.
    if (!m_available) return true;
    return connectionOf(QNetworkInformation::instance()->reachability());
}

} // namespace quillet
