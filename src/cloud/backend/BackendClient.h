#pragma once

#include "TableQuery.h"
#include "model/DateTime.h"
#include "model/Field.h"
#include "model/json/JsonValue.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <exception>
#include <memory>

namespace quillet {

// Where the hosted backend is: its URL and public key, the settings "supabase_url" and
// "supabase_key". Nothing is built in: they come from the environment or the config file.
struct BackendSettings {
    QUrl url;
    QString key;
    bool isConfigured() const { return url.isValid() && !url.isEmpty() && !key.isEmpty(); }
    // SUPABASE_URL / SUPABASE_KEY, else {"supabase_url", "supabase_key"} of `configFile`.
    static BackendSettings load(const QString &configFile);
};

// "Quillet/<version>+<build> (<platform>; <os version>; <locale>; Installer: <store>)", the
// user-agent of every backend request.
QString backendUserAgent(const QString &version, const QString &buildNumber, const QString &platform,
                         const QString &osVersion, const QString &locale, const Opt<QString> &installer);

// A signed-in session. Holds secrets: never log it.
struct BackendSession {
    QString accessToken;
    QString tokenType;
    qint64 expiresIn = 0;
    DateTime expiresAt;
    QString refreshToken;
    QJsonObject user;

    static BackendSession fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
};

// An answer's bytes in the pieces they arrived in.
using AnswerPieces = QList<QByteArray>;
// The answer in one buffer; each piece is given back once it is copied.
QByteArray joinAnswer(AnswerPieces pieces);

// The client of the hosted backend: e-mail sign-in with sessions that are refreshed and kept
// across restarts, table reads, inserts and updates, and server functions. Every request, with
// or without a session, goes over https or stays on this machine (else it throws before it
// leaves), and a redirect is followed only within the backend's own address: one to another
// host throws, and the key and the token never reach it.
class BackendClient : public QObject {
    Q_OBJECT
public:
    // `sessionFile` keeps the session across restarts (written readable by the user only);
    // the verifier of a password-reset request is kept beside it in the same way.
    BackendClient(BackendSettings settings, QString userAgent, QString sessionFile, QObject *parent = nullptr);
    // Ends the requests still on their way: their callers resume with an error instead of
    // waiting for an answer that can no longer come.
    ~BackendClient() override;

    const Opt<BackendSession> &session() const { return m_session; }
    Opt<QString> currentUserId() const;

    QCoro::Task<BackendSession> signInWithPassword(QString email, QString password);
    // None while the e-mail is not confirmed (the answer carries no session).
    QCoro::Task<Opt<BackendSession>> signUp(QString email, QString password, QString displayName);
    // One refresh at a time: a call while a refresh is under way waits for it and shares its
    // session or its error, since the backend takes each refresh token once.
    QCoro::Task<BackendSession> refreshSession();
    // The signed-in user's record as the backend has it now; the session keeps it.
    QCoro::Task<QJsonObject> getUser();
    // {"data": {...}} merges metadata; {"password": ...} changes the password.
    QCoro::Task<QJsonObject> updateUser(JsonObject attributes);
    // Clears the stored session even when the server cannot be reached.
    QCoro::Task<void> signOut();
    // Asks for a password-reset e-mail whose link leads back to "clipboard://auth"; the link's
    // code is exchanged with the verifier kept from this request (PKCE, S256), also after a
    // restart. A new request replaces the verifier of the one before.
    QCoro::Task<void> resetPasswordForEmail(QString email);
    // Exchanges the code of a deep link for a session, and says what the link was for
    // ("passwordRecovery" for the link of a password reset). The verifier is used once: a
    // successful exchange removes it. Throws when no reset was asked for here.
    struct Exchange {
        QString event;
        BackendSession session;
    };
    QCoro::Task<Exchange> exchangeCodeForSession(QString authCode);

    QCoro::Task<QJsonArray> select(TableQuery query);
    // The same rows as the unread answer in the pieces it arrived in, for callers that join
    // (joinAnswer) and read large pages off the main thread.
    QCoro::Task<AnswerPieces> selectBody(TableQuery query);
    // The rows of a select's answer; throws FormatError when it is not a list of rows.
    static QJsonArray parseRows(const QByteArray &body);
    // Inserts and answers the inserted rows. Rows are sent with their members in the order given.
    // An insert is sent once only, never again by the network layer on its own: when the
    // connection ends before its whole answer came, it throws AnswerLostError, and the row may
    // or may not be stored.
    QCoro::Task<QJsonArray> insert(QString table, JsonObject row);
    QCoro::Task<void> updateById(QString table, qint64 id, JsonObject values);
    // Calls a server function; answers its body.
    QCoro::Task<QByteArray> invokeFunction(QString name, QByteArray method, Opt<QJsonObject> body,
                                           std::chrono::milliseconds timeout);

    // The same call, each attempt with its own time-out, tried again after a socket error, a
    // time-out or a failed connection (at most 8 attempts, a randomised back-off from 200 ms
    // that doubles and never waits more than 30 s). An answer of the server is not retried.
    QCoro::Task<QByteArray> invokeFunctionWithRetry(QString name, QByteArray method, Opt<QJsonObject> body,
                                                    std::chrono::milliseconds attemptTimeout = kRequestTimeout,
                                                    int maxAttempts = 8);

    static constexpr std::chrono::milliseconds kRequestTimeout{30000};

    // Whether a request to `url` may carry a password, a token or a session: over https, or
    // over plain http to this machine only (127.0.0.0/8, ::1, "localhost").
    static bool mayCarrySecrets(const QUrl &url);

Q_SIGNALS:
    // A refresh ended, with a new session or with an error; the waiting refreshes go on.
    void refreshFinished();

private:
    struct Request {
        QByteArray method;
        QString path;
        QString query;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool authenticated = true;
        std::chrono::milliseconds timeout = kRequestTimeout;
        // Sent once only: a lost answer is the caller's to clear up, never a second copy.
        bool onceOnly = false;
    };
    QCoro::Task<QByteArray> send(Request request);
    QCoro::Task<AnswerPieces> sendInPieces(Request request);
    QCoro::Task<QByteArray> sendOnce(Request request);
    QCoro::Task<AnswerPieces> sendOnceInPieces(Request request);
    QCoro::Task<void> refreshIfExpiring();
    void setSession(Opt<BackendSession> session);
    void loadSession();
    // Stores the verifier beside the session; the empty text removes it.
    void setVerifier(QString verifier);
    void loadVerifier();

    BackendSettings m_settings;
    QString m_userAgent;
    QString m_sessionFile;
    QString m_verifierFile;
    Opt<BackendSession> m_session;
    QString m_codeVerifier; // a secret: never logged
    struct RefreshOutcome {
        BackendSession session;
        std::exception_ptr error;
    };
    std::shared_ptr<RefreshOutcome> m_refresh; // while a refresh is under way
    // The refreshes that have ended, and how the last one ended.
    quint64 m_refreshesEnded = 0;
    std::shared_ptr<RefreshOutcome> m_lastRefresh;
    QNetworkAccessManager m_network;
    bool m_closing = false; // set while the destructor ends the requests on their way
};

} // namespace quillet
