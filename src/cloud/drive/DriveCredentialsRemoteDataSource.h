#pragma once

#include "model/DriveAccessToken.h"
#include "model/Result.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>

namespace quillet {

class BackendClient;

// Where the drive's consent page is and what it is asked with: the provider's accounts host
// ("drive_oauth_host"), the app's OAuth client id ("drive_client_id") and the web page that
// turns the provider's answer into a "clipboard://drive-connect" link ("drive_redirect_url").
// None is built in.
struct DriveConsentSettings {
    QUrl authorizationHost;
    QString clientId;
    QUrl redirectPage;

    // From the installation settings.
    static DriveConsentSettings load();
};

// Hands an address to the desktop (the browser for web pages); false when nothing took it.
using UrlOpener = std::function<QCoro::Task<bool>(QUrl address)>;

// The backend side of the drive connection: the stored credentials of the signed-in user (the
// table "drive_credentials", only read here), the server function "get_gaccess_token" that
// refreshes a token (GET) or exchanges a consent code for one (POST), and the consent page.
class DriveCredentialsRemoteDataSource {
public:
    static inline const QString table = QStringLiteral("drive_credentials");
    static inline const QString tokenFunction = QStringLiteral("get_gaccess_token");
    static constexpr std::chrono::milliseconds kAttemptTimeout{30000};

    DriveCredentialsRemoteDataSource(BackendClient &client, DriveConsentSettings consent, UrlOpener opener);

    // The signed-in user's stored token. "Not logged in" without a user, "Google Drive is not
    // available." without a stored row, else the failure of the read.
    QCoro::Task<Result<DriveAccessToken>> getDriveCredentials();
    // Whether a failed call of the token function is tried again: only when the connection
    // failed (a socket error, a time-out, a network client error). An answer of the function,
    // a request refused before it was sent or a missing setting is final.
    static bool driveTokenRetryIf(const std::exception_ptr &error);

    // A fresh token from the stored credentials. Each attempt may take 30 s; a call that
    // driveTokenRetryIf lets pass is tried again (at most 8 attempts, a randomised back-off
    // from 200 ms that doubles and never waits more than 30 s); any other failure is final.
    QCoro::Task<Result<DriveAccessToken>> refreshAccessToken();
    // Exchanges the consent's code (the function stores the credentials). Tried like a refresh;
    // any failure is "Failed to connect, please try again later!".
    QCoro::Task<Result<DriveAccessToken>> exchangeAuthCode(QString code);

    // The consent address: "response_type", "client_id", "redirect_uri", "scope",
    // "access_type", "prompt" in this order, then `state`, which the answer must bring back.
    // Throws when the settings are missing, or the host is neither https nor this machine.
    QUrl consentAddress(const QString &state) const;
    // Opens the consent address in the browser; a failure when it cannot be built or opened.
    QCoro::Task<Result<Unit>> openConsentPage(QString state);

    // Where the consent page goes instead of the opener given at construction.
    void setOpener(UrlOpener opener) { m_opener = std::move(opener); }
    // How many attempts a function call makes (8); tests lower it.
    void setMaxAttempts(int attempts) { m_maxAttempts = attempts; }
    // How long to wait before the next attempt, given the back-off's wait; tests shorten the
    // waits and see which were asked for.
    using RetryWait = std::function<std::chrono::milliseconds(std::chrono::milliseconds backoff)>;
    void setRetryWait(RetryWait wait) { m_retryWait = std::move(wait); }

private:
    QCoro::Task<DriveAccessToken> callTokenFunction(QByteArray method, Opt<QJsonObject> body);

    BackendClient &m_client;
    DriveConsentSettings m_consent;
    UrlOpener m_opener;
    int m_maxAttempts = 8;
    RetryWait m_retryWait;
};

} // namespace quillet
