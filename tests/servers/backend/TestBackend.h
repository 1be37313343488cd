#pragma once

// A stand-in for the hosted backend that the cloud client's tests run against: the auth
// endpoints under /auth/v1/ and the REST tables under /rest/v1/ ("clipboard_items",
// "clip_collections", "drive_credentials"). It listens on 127.0.0.1 on a free port and
// serves from a thread of its own, so a client that blocks the test's event loop still
// gets its answers. Every public member may be called from any thread.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

namespace quillet::testbackend {

// One request as it arrived, for tests that check what the client sent.
struct LoggedRequest {
    QByteArray method;                            // "GET", "POST", ...
    QString path;                                 // "/rest/v1/clipboard_items"
    QString query;                                // the query string as sent, without '?'
    QList<QPair<QByteArray, QByteArray>> headers; // as sent
    QByteArray body;

    // The value of the first header named `name` (letter case ignored); empty when absent.
    QByteArray header(const QByteArray &name) const;
};

// A fault the server answers on a route instead of (or before) its normal answer.
struct BackendFault {
    enum class Kind {
        Respond,         // answer `status` with `body`
        Delay,           // answer normally after `delay`
        Drop,            // close the connection without an answer
        MalformedJson,   // answer 200 with a body that is not JSON
        Hold,            // work out the answer at once, send it only at releaseHeld()
        ChangeRows,      // apply `patch` to the rows `rowIds` of `table`, then answer normally
        StoreThenDrop,   // do what the request asks (store a row...), then close amid the answer
        StoreThenHangUp, // do what the request asks, then close before any byte of the answer
    };
    Kind kind = Kind::Respond;
    // For a redirect (Respond with a 3xx status): where the "Location" header sends the
    // request. Without a path of its own it keeps the request's path; without a query, the
    // request's query.
    QUrl location;
    QByteArray method;  // empty: any method
    QString pathPrefix; // matched against the path, e.g. "/rest/v1/clipboard_items"
    // When set, the fault hits only requests whose query string, as sent, has every one of
    // these parameters ("offset=1000"), in any order.
    QStringList queryParts;
    int status = 500;
    QByteArray body;
    std::chrono::milliseconds delay{0};
    int times = -1; // how many matching requests it hits; -1: all of them
    int skip = 0;   // how many matching requests pass untouched before it hits
    // ChangeRows: which rows change, and how.
    QString table;
    QList<qint64> rowIds;
    QJsonObject patch;

    static BackendFault respond(QByteArray method, QString pathPrefix, int status, QByteArray body = {});
    static BackendFault delayed(QByteArray method, QString pathPrefix, std::chrono::milliseconds delay);
    static BackendFault drop(QByteArray method, QString pathPrefix);
    static BackendFault malformedJson(QByteArray method, QString pathPrefix);
    // Answers `status` (a redirect) with a "Location" of `target`, e.g. another server's url()
    // to send the request to another host with its path and query.
    static BackendFault redirect(QByteArray method, QString pathPrefix, QUrl target, int status = 307);
    // Holds the answers to matching requests until releaseHeld(): the answer is what the
    // server would have sent when the request came, so a later sign-out does not change it.
    static BackendFault hold(QByteArray method, QString pathPrefix);
    // Carries out matching requests (a create stores its row) but closes the connection after
    // the first bytes of the answer, as when the network breaks or the client dies in between.
    static BackendFault storeThenDrop(QByteArray method, QString pathPrefix);
    // Carries out matching requests and closes the connection without sending a byte back: the
    // client cannot tell a request that was stored from one that never arrived.
    static BackendFault storeThenHangUp(QByteArray method, QString pathPrefix);
    // Drops the connection of the first `n` matching requests, then the route answers normally.
    static BackendFault dropTimes(QByteArray method, QString pathPrefix, int n);
    // Fails the first `n` matching requests with `status`, then the route answers normally.
    static BackendFault failTimes(QByteArray method, QString pathPrefix, int n, int status, QByteArray body = {});
    // Before answering, sets the keys of `patch` in the rows `rowIds` of `table`, as another
    // device's write between two reads does (a soft delete moves a row out of a changed-rows
    // read); then answers as if nothing had happened.
    static BackendFault changeRows(QByteArray method, QString pathPrefix, QString table, QList<qint64> rowIds,
                                   QJsonObject patch);
    // The same fault, limited to requests whose query has every one of `parts`.
    BackendFault withQuery(QStringList parts) const;
    // The same fault, hitting only from the (n+1)-th matching request on.
    BackendFault afterRequests(int n) const;
    // The same fault, hitting `n` matching requests and then leaving the route alone.
    BackendFault forTimes(int n) const;
};

class TestBackend {
public:
    TestBackend();
    ~TestBackend();
    TestBackend(const TestBackend &) = delete;
    TestBackend &operator=(const TestBackend &) = delete;

    // Starts listening on 127.0.0.1 (a free port) in the server's own thread; false when it
    // cannot listen.
    bool start();
    // "http://127.0.0.1:<port>" once started.
    QUrl url() const;
    // The key every request must carry in its "apikey" header.
    QString apiKey() const;

    // Adds a confirmed user; answers its id.
    QString addUser(const QString &email, const QString &password, const QJsonObject &metadata = {});
    // The user's metadata as the server holds it (empty when there is no such user).
    QJsonObject userMetadata(const QString &userId) const;
    // The auth code and redirect of the last password-recovery request, as its e-mail link
    // would carry them.
    QPair<QString, QString> lastRecovery() const;
    // Lifetime of access tokens issued from now on (default 3600 s).
    void setTokenLifetime(std::chrono::milliseconds lifetime);
    void setTokenLifetime(int seconds) { setTokenLifetime(std::chrono::seconds(seconds)); }
    // Makes every access token issued so far expired.
    void expireAccessTokens();
    // When false, sign-up answers the new user without a session (as for an unconfirmed
    // e-mail). Default true.
    void setSignupReturnsSession(bool returnsSession);

    // Seeds a row without any owner check; answers its id. Throws std::invalid_argument for
    // an unknown table, a bad key or an id already taken.
    qint64 insertRow(const QString &table, const QJsonObject &row);
    // Every row of the table, of all users, by id. Throws std::invalid_argument for an
    // unknown table.
    QJsonArray rows(const QString &table) const;
    // Sets the keys of `patch` in the rows `ids` of `table`, without any owner check, as
    // another device's write does. Throws std::invalid_argument for an unknown table.
    void changeRows(const QString &table, const QList<qint64> &ids, const QJsonObject &patch);

    // The drive-token function "get_gaccess_token": a POST {"code"} stores the caller's drive
    // credentials with a new token in "drive_credentials" and answers it; a GET answers a new
    // token from the stored ones (404 without). Tokens it issues live `seconds` (default 3599).
    void setDriveTokenLifetime(qint64 seconds);
    // Stores `userId`'s drive credentials as if a consent had been given, with a token issued
    // at `issuedAt` (ISO-8601) that lives `expiresIn` seconds; answers the token's JSON form.
    QJsonObject seedDriveToken(const QString &userId, const QString &issuedAt, qint64 expiresIn);

    void injectFault(const BackendFault &fault);
    void clearFaults();
    // How many answers a Hold fault keeps back now.
    int heldCount() const;
    // Sends every answer held so far, to the clients still waiting for them.
    void releaseHeld();

    QList<LoggedRequest> requests() const;
    void clearRequests();

private:
    struct State;
    class Server;
    std::unique_ptr<State> m_state;
};

} // namespace quillet::testbackend
