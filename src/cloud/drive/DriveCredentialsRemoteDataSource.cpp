/*
 * Supplies access tokens for the signed-in user's drive and opens the page where the user grants
 * access. A stored token is read from a table row, while a refresh and a code exchange both go
 * through callTokenFunction, which repeats calls that failed on the connection. Token answers from
 * either source pass checkedDriveToken before a caller gets them. The inner functions throw, and
 * the public coroutines turn those exceptions into Failure values.
 */
#include "DriveCredentialsRemoteDataSource.h"

#include "DriveLog.h"
#include "DriveToken.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "store/DeploymentConfig.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>

namespace quillet {

namespace {

// Runs inside callTokenFunction's try block, so an unreadable answer is judged by
// driveTokenRetryIf just like a failed call. Valid JSON with an array at the top is refused too.
DriveAccessToken tokenFromText(const QByteArray &text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw FormatError(QStringLiteral("The drive token answer is not a JSON object"));
    return checkedDriveToken(DriveAccessToken::fromJson(doc.object()));
}

} // namespace

// Strict parsing leaves a malformed address as an invalid QUrl instead of repairing it. Nothing is
// checked here; consentAddress refuses such settings when the page is needed.
DriveConsentSettings DriveConsentSettings::load() {
    DriveConsentSettings s;
    s.authorizationHost = QUrl(deploymentSetting(QStringLiteral("drive_oauth_host")), QUrl::StrictMode);
    s.clientId = deploymentSetting(QStringLiteral("drive_client_id"));
    s.redirectPage = QUrl(deploymentSetting(QStringLiteral("drive_redirect_url")), QUrl::StrictMode);
    return s;
}

DriveCredentialsRemoteDataSource::DriveCredentialsRemoteDataSource(BackendClient &client, DriveConsentSettings consent,
                                                                   UrlOpener opener)
    : m_client(client), m_consent(std::move(consent)), m_opener(std::move(opener)) {}

QCoro::Task<Result<DriveAccessToken>> DriveCredentialsRemoteDataSource::getDriveCredentials() {
    const Opt<QString> userId = m_client.currentUserId();
    if (!userId) co_return Failure::notLoggedIn();
    try {
        TableQuery query(table);
        query.columns({QStringLiteral("access_token"), QStringLiteral("issued_at"), QStringLiteral("expires_in"),
                       QStringLiteral("scopes")});
        query.eq(QStringLiteral("userId"), *userId).limit(1);
        const QJsonArray rows = co_await m_client.select(std::move(query));
        // An empty result means the user has no stored credentials, which callers can tell apart
        // from a read that failed.
        if (rows.isEmpty()) co_return Failure::driveNotAvailable();
        co_return checkedDriveToken(DriveAccessToken::fromJson(rows.first().toObject()));
    } catch (...) {
        co_return Failure::fromCurrentException();
    }
}

// Rethrows the stored exception to sort it by type. The pointer must not be null, because
// std::rethrow_exception requires an exception to throw.
bool DriveCredentialsRemoteDataSource::driveTokenRetryIf(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const SocketError &) {
        return true;
    } catch (const TimeoutError &) {
        return true;
    } catch (const NetworkClientError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Leaves the loop with a token or by rethrowing the last failure. It reads members again after
// each wait, so the data source must outlive the call.
QCoro::Task<DriveAccessToken> DriveCredentialsRemoteDataSource::callTokenFunction(QByteArray method,
                                                                                  Opt<QJsonObject> body) {
    constexpr double kMaxBackoffMs = 30000;
    double backoffMs = 200;
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failed;
        try {
            const QByteArray answer = co_await m_client.invokeFunction(tokenFunction, method, body, kAttemptTimeout);
            co_return tokenFromText(answer);
        } catch (...) {
            // Kept for later because C++ does not allow co_await inside a catch handler, and the
            // back-off below has to wait.
            failed = std::current_exception();
        }
        // Attempts count from 1, so a limit of 8 gives at most 7 waits, and a limit of 1 or less
        // still makes one call.
        if (attempt >= m_maxAttempts || !driveTokenRetryIf(failed)) std::rethrow_exception(failed);
        // generateDouble lies in [0, 1), so the factor runs from 0.75 up to 1.25: the first
        // back-off of 200 ms becomes 150 to 250 ms.
        const double jitter = 1.0 + 0.25 * (2.0 * QRandomGenerator::global()->generateDouble() - 1.0);
        // The cap comes after the jitter, so a nominal 25600 ms stretched to 32000 ms is still cut
        // to 30000 ms.
        const std::chrono::milliseconds backoff(qint64(qMin(backoffMs * jitter, kMaxBackoffMs)));
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(m_retryWait ? m_retryWait(backoff) : backoff);
        co_await wait;
        // Doubles the nominal wait, not the jittered one, so the random part does not add up.
        // Seven waits run 200, 400, 800, 1600, 3200, 6400 and 12800 ms.
        backoffMs = qMin(backoffMs * 2, kMaxBackoffMs);
    }
}

QCoro::Task<Result<DriveAccessToken>> DriveCredentialsRemoteDataSource::refreshAccessToken() {
    try {
        const QByteArray method = QByteArrayLiteral("GET");
        co_return co_await callTokenFunction(method, std::nullopt);
    } catch (...) {
        co_return Failure::fromCurrentException();
    }
}

QCoro::Task<Result<DriveAccessToken>> DriveCredentialsRemoteDataSource::exchangeAuthCode(QString code) {
    try {
        const QByteArray method = QByteArrayLiteral("POST");
        const QJsonObject body{{QStringLiteral("code"), code}};
        co_return co_await callTokenFunction(method, body);
    } catch (...) {
        const Failure cause = Failure::fromCurrentException();
        // The cause goes to the log only, since the caller gets the same fixed failure for
        // whatever went wrong.
        qCWarning(driveLog).noquote() << "The consent code was not exchanged:" << cause.message();
        co_return Failure::driveCodeIssue();
    }
}

QUrl DriveCredentialsRemoteDataSource::consentAddress(const QString &state) const {
    const QUrl &host = m_consent.authorizationHost;
    if (!host.isValid() || host.host().isEmpty() || m_consent.clientId.isEmpty() || !m_consent.redirectPage.isValid() ||
        m_consent.redirectPage.isEmpty())
        throw ArgumentError(QStringLiteral("The drive's consent page is not set up for this installation"));
    // The answer carries the code, so the page is only trusted over https (or on this machine).
    if (!BackendClient::mayCarrySecrets(host))
        throw ArgumentError(QStringLiteral("The drive's consent page must be an https address"));
    // Scheme, host and port come from the setting; a path or query in it is replaced below.
    QUrl address = host;
    address.setPath(QStringLiteral("/o/oauth2/v2/auth"));
    // Every value percent-encoded by us: a redirect page with its own query stays one value.
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("client_id"), m_consent.clientId},
        {QStringLiteral("redirect_uri"), m_consent.redirectPage.toString(QUrl::FullyEncoded)},
        {QStringLiteral("scope"), QStringList{kDriveAppDataScope}.join(QLatin1Char(' '))},
        {QStringLiteral("access_type"), QStringLiteral("offline")},
        {QStringLiteral("prompt"), QStringLiteral("consent")},
        {QStringLiteral("state"), state},
    };
    QStringList parts;
    for (const auto &[key, value] : items) parts << encodeQueryPart(key) + QLatin1Char('=') + encodeQueryPart(value);
    address.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return address;
}

// Success means that the opener took the address, not that the user agreed. The code arrives
// separately and goes to exchangeAuthCode.
QCoro::Task<Result<Unit>> DriveCredentialsRemoteDataSource::openConsentPage(QString state) {
    QUrl address;
    try {
        address = consentAddress(state);
    } catch (...) {
        co_return Failure::fromCurrentException();
    }
    // A copy: the data source may be gone by the time the desktop answers.
    const UrlOpener opener = m_opener;
    // Stays false when no opener is set, so that case ends in the same failure as a browser that
    // refuses.
    bool opened = false;
    if (opener) opened = co_await opener(address);
    if (!opened)
        co_return Failure::fromError(
            std::make_exception_ptr(Error(QStringLiteral("No browser took the drive's consent page"))));
    co_return Unit{};
}

} // namespace quillet
