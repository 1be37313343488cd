#include "Reachability.h"

#include "SyncLog.h"

#include <QNetworkInformation>

namespace quillet {

namespace {
bool reachesTheInternet(QNetworkInformation::Reachability reachability) {
    return reachability == QNetworkInformation::Reachability::Online;
}
} // namespace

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
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                emit reachabilityChanged(reachesTheInternet(reachability));
            });
}

std::optional<bool> NetworkReachability::isConnected() const {
    if (!m_available) return true;
    const QNetworkInformation::Reachability now = QNetworkInformation::instance()->reachability();
    if (now == QNetworkInformation::Reachability::Unknown) return std::nullopt;
    return reachesTheInternet(now);
}

} // namespace quillet
