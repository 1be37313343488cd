#pragma once

#include "Appcast.h"
#include "model/DateTime.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace quillet {

class LocalCache;

// Tells whether a newer release than this one is out, from the release feed of this
// platform (an appcast; the installation setting "update_feed_url"). Without a feed no check
// runs. The user is told at most once every 3 days, critical updates excepted; the time of
// the last alert is kept in the local cache.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static inline const QString lastAlertedKey = QStringLiteral("updater__last_alerted");
    static constexpr qint64 kAlertIntervalSeconds = 3 * 24 * 3600;
    static constexpr std::chrono::milliseconds kRequestTimeout{30000};

    struct Options {
        QUrl feed;
        QString currentVersion;
        QString platform = QStringLiteral("linux");
        // The system's version, held to an item's minimum system version.
        QString osVersion;
        std::function<DateTime()> clock = [] { return DateTime::now(); };
        // The installation's feed address, the program's version and this system's.
        static Options load(const QString &currentVersion);
    };

    UpdateChecker(Options options, std::shared_ptr<LocalCache> cache, QObject *parent = nullptr);

    // Whether there is a feed to check: an https address, or http to this machine. A feed
    // over plain http elsewhere is refused (logged once).
    bool isEnabled() const;

    // The release to tell the user of now: the newest item for this platform when it is newer
    // than this version and the last alert is 3 days old (or the release is critical). None
    // otherwise, also when the feed cannot be read or is damaged (that is logged).
    QCoro::Task<Opt<AppcastItem>> checkForUpdate();
    // Remembers that the user was told now.
    void markAlerted();

private:
    QCoro::Task<QByteArray> fetchFeed();
    bool alertedRecently() const;

    Options m_options;
    std::shared_ptr<LocalCache> m_cache;
    QNetworkAccessManager m_network;
};

} // namespace quillet
