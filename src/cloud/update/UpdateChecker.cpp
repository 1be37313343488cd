/*
 * Downloads the release feed and reports a newer release when the user is due to hear of it.
 * checkForUpdate runs the whole path: fetch, parse, choose for this platform, compare with the
 * running version, then hold back what comes too soon after the last alert. It does not record the
 * alert itself: the caller must call markAlerted after telling the user, or the next check can
 * report the same release again. Without a cache nothing is held back.
 */
#include "UpdateChecker.h"

#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "store/DeploymentConfig.h"
#include "store/cache/LocalCache.h"

#include <QCoro/QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSysInfo>

namespace quillet {

namespace {
Q_LOGGING_CATEGORY(updateLog, "quillet.update")
}

UpdateChecker::Options UpdateChecker::Options::load(const QString &currentVersion) {
    Options options;
    options.feed = QUrl(deploymentSetting(QStringLiteral("update_feed_url")), QUrl::StrictMode);
    options.currentVersion = currentVersion;
    options.osVersion = QSysInfo::productVersion();
    return options;
}

UpdateChecker::UpdateChecker(Options options, std::shared_ptr<LocalCache> cache, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_cache(std::move(cache)) {
    // A caller may pass an empty clock, and calling that would throw.
    if (!m_options.clock) m_options.clock = [] { return DateTime::now(); };
    const QUrl &feed = m_options.feed;
    if (!feed.isEmpty() && feed.isValid() && !isEnabled())
        qCWarning(updateLog) << "The update feed is not an https address; no update check runs";
}

bool UpdateChecker::isEnabled() const {
    const QUrl &feed = m_options.feed;
    if (feed.isEmpty() || !feed.isValid() || feed.host().isEmpty()) return false;
    // Plain http only to this machine, where the tests' feeds are.
    return BackendClient::mayCarrySecrets(feed);
}

// Without a readable stored time the answer is no, so a missing or damaged entry leads to an alert
// rather than to silence.
bool UpdateChecker::alertedRecently() const {
    if (!m_cache) return false;
    const QJsonValue stored = m_cache->value(lastAlertedKey);
    if (!stored.isString()) return false;
    const std::optional<DateTime> last = DateTime::parseIso8601(stored.toString());
    if (!last) return false;
    const qint64 elapsedUs = m_options.clock().microsecondsSinceEpoch() - last->microsecondsSinceEpoch();
    // A stored time in the future, as after the clock was set back, does not count as recent;
    // otherwise alerts could stay off far longer than 3 days. At exactly 3 days an alert is due
    // again.
    return elapsedUs >= 0 && elapsedUs < kAlertIntervalSeconds * 1000000;
}

void UpdateChecker::markAlerted() {
    if (m_cache) m_cache->setValue(lastAlertedKey, m_options.clock().toUtc().toIso8601());
}

QCoro::Task<QByteArray> UpdateChecker::fetchFeed() {
    QNetworkRequest request(m_options.feed);
    // A redirect may not leave https for plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(kRequestTimeout.count()));
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError)
        throw NetworkClientError(QStringLiteral("The update feed could not be read: ") + reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt already reports 4xx and 5xx as reply errors; this catches other answers outside 2xx, and
    // a missing status, which reads as 0.
    if (status < 200 || status >= 300)
        throw NetworkClientError(QStringLiteral("The update feed answered %1").arg(status));
    co_return reply->readAll();
}

QCoro::Task<Opt<AppcastItem>> UpdateChecker::checkForUpdate() {
    if (!isEnabled()) co_return std::nullopt;
    QPointer<UpdateChecker> self(this);
    QList<AppcastItem> items;
    try {
        items = parseAppcast(co_await fetchFeed());
    } catch (const std::exception &e) {
        qCWarning(updateLog).noquote() << "No update check:" << QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
    // The checker may be destroyed during the wait, and the lines below read its members.
    if (!self) co_return std::nullopt;
    const Opt<AppcastItem> newest = newestItemFor(items, m_options.platform, m_options.osVersion);
    if (!newest || compareVersions(newest->version, m_options.currentVersion) <= 0) co_return std::nullopt;
    if (!newest->criticalUpdate && alertedRecently()) co_return std::nullopt;
    qCInfo(updateLog).noquote() << "A newer release is out:" << newest->version;
    co_return newest;
}

} // namespace quillet
