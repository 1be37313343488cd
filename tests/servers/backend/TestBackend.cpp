/*
 * Runs a small HTTP backend for tests, with accounts, table rows and Drive tokens kept in memory.
 * A request enters at Server::handleRequest, which logs it and looks for an injected fault;
 * without one, State::process checks the API key and routes by path to the auth, REST or
 * Drive-token code. The TestBackend methods work on the same State from the test's side, so one
 * mutex guards it. That mutex is not recursive: process and the State helpers expect it held and
 * must not take it themselves. Answers are written to sockets after it is released.
 */
#include "TestBackend.h"

#include <QCryptographicHash>

#include "BackendTables.h"
#include "servers/http/HttpServing.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <array>
#include <map>
#include <optional>
#include <stdexcept>

namespace quillet::testbackend {

using testsupport::methodName;
using testsupport::Response;
using testsupport::writeResponse;

namespace {

// The tables that exist from construction on. A REST path naming another one gets 404 from
// processRest, so a new table has to be added here first.
const QStringList kTables = {QStringLiteral("clipboard_items"), QStringLiteral("clip_collections"),
                             QStringLiteral("drive_credentials")};

// Returns two hex digits per byte, so randomHex(24) gives 48 characters. Each 32-bit word fills
// four bytes, lowest first; the inner bound stops a count that is not a multiple of four from
// writing past the end. For 6 bytes the second word supplies only two.
QString randomHex(int bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; i += 4) {
        const quint32 word = QRandomGenerator::system()->generate();
        for (int j = 0; j < 4 && i + j < bytes; ++j) data[i + j] = char((word >> (8 * j)) & 0xff);
    }
    return QString::fromLatin1(data.toHex());
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

Response json(int status, const QJsonObject &body) {
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}
Response json(int status, const QJsonArray &body) {
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

// The `code` and `message` shape of an error. The API-key and grant errors use other keys and are
// built where they arise.
Response authError(int status, const QString &code, const QString &message) {
    return json(status, QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
}

} // namespace

// Header names compare without regard to case. The first match wins, and an absent header reads as
// empty, so callers cannot tell it from one sent with no value.
QByteArray LoggedRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

namespace {
// Whether the query string has every one of `parts` among its parameters.
bool queryHasAll(const QString &query, const QStringList &parts) {
    // Whole `key=value` pairs are compared, so `id=eq.1` does not match a request for `id=eq.12`.
    // The logged query is percent-encoded, and the parts must be written the same way. An empty
    // list matches each request.
    const QStringList sent = query.split(QLatin1Char('&'));
    for (const QString &part : parts)
        if (!sent.contains(part)) return false;
    return true;
}

// A fault of `kind` on the requests of `method` to paths starting with `pathPrefix`.
BackendFault faultOn(BackendFault::Kind kind, QByteArray method, QString pathPrefix) {
    BackendFault f;
    f.kind = kind;
    f.method = std::move(method);
    f.pathPrefix = std::move(pathPrefix);
    return f;
}
} // namespace

// The request is answered with this status and body and never reaches State::process, so nothing
// is stored.
BackendFault BackendFault::respond(QByteArray method, QString pathPrefix, int status, QByteArray body) {
    BackendFault f = faultOn(Kind::Respond, std::move(method), std::move(pathPrefix));
    f.status = status;
    f.body = std::move(body);
    return f;
}

// A Respond fault with a target. handleRequest turns `location` into the Location header and fills
// in the path and query the target leaves out.
BackendFault BackendFault::redirect(QByteArray method, QString pathPrefix, QUrl target, int status) {
    BackendFault f = respond(std::move(method), std::move(pathPrefix), status);
    f.location = std::move(target);
    return f;
}

BackendFault BackendFault::delayed(QByteArray method, QString pathPrefix, std::chrono::milliseconds delay) {
    BackendFault f = faultOn(Kind::Delay, std::move(method), std::move(pathPrefix));
    f.delay = delay;
    return f;
}

BackendFault BackendFault::drop(QByteArray method, QString pathPrefix) {
    return faultOn(Kind::Drop, std::move(method), std::move(pathPrefix));
}

BackendFault BackendFault::malformedJson(QByteArray method, QString pathPrefix) {
    return faultOn(Kind::MalformedJson, std::move(method), std::move(pathPrefix));
}

// The request is processed at once but its answer is kept back until releaseHeld().
BackendFault BackendFault::hold(QByteArray method, QString pathPrefix) {
    return faultOn(Kind::Hold, std::move(method), std::move(pathPrefix));
}

BackendFault BackendFault::storeThenDrop(QByteArray method, QString pathPrefix) {
    return faultOn(Kind::StoreThenDrop, std::move(method), std::move(pathPrefix));
}

BackendFault BackendFault::storeThenHangUp(QByteArray method, QString pathPrefix) {
    return faultOn(Kind::StoreThenHangUp, std::move(method), std::move(pathPrefix));
}

// Drops the first `n` matching requests; after that the fault is gone and later ones are answered
// normally.
BackendFault BackendFault::dropTimes(QByteArray method, QString pathPrefix, int n) {
    BackendFault f = drop(std::move(method), std::move(pathPrefix));
    f.times = n;
    return f;
}

// Works on a copy, as afterRequests and forTimes do, so the calls can be chained on a temporary
// and a fault can be reused as a template.
BackendFault BackendFault::withQuery(QStringList parts) const {
    BackendFault f = *this;
    f.queryParts = std::move(parts);
    return f;
}

// Changes the given rows just before the matching request is processed, as if another client had
// written between two requests of the one under test.
BackendFault BackendFault::changeRows(QByteArray method, QString pathPrefix, QString table, QList<qint64> rowIds,
                                      QJsonObject patch) {
    BackendFault f = faultOn(Kind::ChangeRows, std::move(method), std::move(pathPrefix));
    f.table = std::move(table);
    f.rowIds = std::move(rowIds);
    f.patch = std::move(patch);
    return f;
}

// Lets `n` matching requests through before the fault takes effect. With
// afterRequests(2).forTimes(1), requests one and two are answered normally, the third gets the
// fault and the fourth is normal again.
BackendFault BackendFault::afterRequests(int n) const {
    BackendFault f = *this;
    f.skip = n;
    return f;
}

BackendFault BackendFault::forTimes(int n) const {
    BackendFault f = *this;
    f.times = n;
    return f;
}

// Answers `n` matching requests with the error status, then lets the rest through, which suits
// testing a client's retries.
BackendFault BackendFault::failTimes(QByteArray method, QString pathPrefix, int n, int status, QByteArray body) {
    BackendFault f = respond(std::move(method), std::move(pathPrefix), status, std::move(body));
    f.times = n;
    return f;
}

// All that the server answers from, shared between the server thread and the test's calls. Both
// sides take `lock` before touching the mutable parts.
struct TestBackend::State {
    struct User {
        QString id;
        QString email;
        QString password;
        QJsonObject metadata;
        QString createdAt;
    };
    struct AccessToken {
        QString userId;
        qint64 expiresAtMs;
    };
    // Who a request's bearer token names.
    struct Caller {
        // Invalid covers a missing or unknown token, Expired a known one past its time, and
        // Anonymous the API key sent as the bearer token. The default Invalid is what `return {}`
        // yields in caller().
        enum class Kind { Invalid, Expired, Anonymous, User } kind = Kind::Invalid;
        QString userId;
    };

    mutable QMutex lock;
    // Never changes after construction, which is why TestBackend::apiKey() reads it without the
    // lock.
    const QString apiKey = randomHex(24);
    std::map<QString, User> users; // by id
    // Expired entries stay in the map, so that caller() can tell an expired token from an unknown
    // one. Logout removes them.
    std::map<QString, AccessToken> accessTokens;
    std::map<QString, QString> refreshTokens; // token -> user id; a token is used once
    struct Recovery {
        QString userId;
        QString challenge; // base64url of SHA-256 of the verifier
    };
    std::map<QString, Recovery> recoveries; // auth code -> who asked; a code is used once
    QString lastRecoveryCode;
    QString lastRecoveryRedirect;
    // Milliseconds, so a test can make tokens expire quickly. It is read when a session is
    // created; tokens already issued keep the expiry they were given.
    qint64 lifetimeMs = 3600 * 1000;
    qint64 driveLifetimeSeconds = 3599;
    // When false, signup answers the bare user without tokens, and the client must sign in
    // separately.
    bool signupReturnsSession = true;
    BackendTables tables{kTables};
    QList<BackendFault> faults;
    QList<LoggedRequest> log;
    // Answers a Hold fault keeps back, with the socket each one goes to (server thread only).
    struct HeldAnswer {
        // Becomes null when the socket is deleted, so releaseHeld can skip a client that has gone
        // in the meantime.
        QPointer<QTcpSocket> socket;
        Response response;
    };
    QList<HeldAnswer> held;

    // Last, so the server ends before the state it answers from.
    testsupport::ServerThread thread{QStringLiteral("test-backend")};

    // All of these run with `lock` held.
    Response process(const LoggedRequest &request);
    // Updates the ids one at a time with no owner, so rows of different users can be changed
    // together. Id 7 becomes the filter `id=eq.7`. When an update throws TableError, the ids
    // before it are already changed.
    void changeRows(const QString &table, const QList<qint64> &ids, const QJsonObject &patch) {
        for (const qint64 id : ids)
            tables.update(table, {{QStringLiteral("id"), QStringLiteral("eq.%1").arg(id)}}, patch, std::nullopt);
    }
    Response processAuth(const LoggedRequest &request, const QString &endpoint);
    Response processRest(const LoggedRequest &request, const QString &table);
    Response processDriveToken(const LoggedRequest &request);
    // Replaces (or adds) `userId`'s drive credentials with `token`.
    void storeDriveToken(const QString &userId, const QJsonObject &token);
    Caller caller(const LoggedRequest &request) const;
    User *userByEmail(const QString &email);
    QJsonObject userJson(const User &user) const;
    QJsonObject session(const User &user);
    QString createUser(const QString &email, const QString &password, const QJsonObject &metadata);
};

// Carries out the faults and writes the answers, while State decides what an answer holds. It
// keeps a reference, so the State must outlive it; the order of State's members sees to that.
class TestBackend::Server : public QAbstractHttpServer {
public:
    explicit Server(State &state) : m_state(state) {}

protected:
    // Each path returns true, which tells QAbstractHttpServer that the request was taken and keeps
    // missingHandler out of it, even when a fault sends no answer at all.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override {
        LoggedRequest logged;
        logged.method = methodName(request.method());
        logged.path = request.url().path();
        logged.query = request.url().query(QUrl::FullyEncoded);
        logged.headers = request.headers();
        logged.body = request.body();

        // Holds a copy of the matched fault, so it can be carried out after the lock is released.
        // The branches below lock again, which would deadlock if this scope were still open.
        std::optional<BackendFault> fault;
        {
            QMutexLocker locker(&m_state.lock);
            // Logged before the faults are looked at, so requests() also shows the requests that
            // were dropped, delayed or held.
            m_state.log.append(logged);
            // The faults are tried in the order they were injected, and the first that matches and
            // has no skips left wins. An empty method matches any method.
            for (qsizetype i = 0; i < m_state.faults.size(); ++i) {
                BackendFault &f = m_state.faults[i];
                if (!f.method.isEmpty() && f.method != logged.method) continue;
                if (!logged.path.startsWith(f.pathPrefix)) continue;
                if (!queryHasAll(logged.query, f.queryParts)) continue;
                // A skipped request counts down this fault but goes on to the next ones, so a
                // later fault may still apply to it.
                if (f.skip > 0) {
                    --f.skip;
                    continue;
                }
                // The copy has to come first: removeAt leaves `f` dangling. With times 2, the
                // first match lowers it to 1 and the second to 0, which removes the fault. A value
                // of 0 or less is never counted down, so such a fault stays until clearFaults().
                fault = f;
                if (f.times > 0 && --f.times == 0) m_state.faults.removeAt(i);
                break;
            }
        }
        if (!fault) {
            answer(socket, logged);
            return true;
        }
        switch (fault->kind) {
        case BackendFault::Kind::Respond: {
            Response::Headers headers;
            // A target with just a scheme, host and port keeps the request's own path and query,
            // so `/rest/v1/clipboard_items?limit=5` is redirected to the same resource on the
            // other host. A path or query given in the target wins over the request's.
            if (!fault->location.isEmpty()) {
                QUrl target = fault->location;
                if (target.path().isEmpty()) target.setPath(logged.path);
                // The logged query is already percent-encoded and is passed on in that form, not
                // encoded a second time.
                if (!target.hasQuery() && !logged.query.isEmpty()) target.setQuery(logged.query, QUrl::StrictMode);
                headers.append({QByteArrayLiteral("Location"), target.toEncoded()});
            }
            writeResponse(socket, Response{fault->status, fault->body, headers});
            break;
        }
        // The status is a success but the text stops inside a literal, with an array and an object
        // still open, so the failure shows up in the client's JSON parsing and not in its HTTP
        // handling.
        case BackendFault::Kind::MalformedJson:
            writeResponse(socket, Response{200, QByteArrayLiteral("{\"id\": 1, \"rows\": [tru")});
            break;
        // The abort waits for the event loop, so the connection is not torn down while the server
        // is still inside this handler. The request is not processed and nothing is stored.
        case BackendFault::Kind::Drop:
            QTimer::singleShot(0, socket, [socket] { socket->abort(); });
            break;
        // Processing is put off along with the answer: a row posted under this fault does not
        // exist until the delay has passed, and the answer reflects the state at that time.
        case BackendFault::Kind::Delay:
            // The socket is the timer's context: when the client gives up first, nothing is sent.
            QTimer::singleShot(fault->delay, socket, [this, socket, logged] { answer(socket, logged); });
            break;
        case BackendFault::Kind::StoreThenDrop: {
            {
                QMutexLocker locker(&m_state.lock);
                m_state.process(logged);
            }
            // The head of an answer and then the end of the connection: a client that got no
            // byte back would send the request again on a new connection, and store it twice.
            socket->write("HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n[");
            // Closes once the pending bytes are written. The client has then received 1 of the
            // 4096 announced body bytes, so it sees a broken answer although the request was
            // stored.
            socket->disconnectFromHost();
            break;
        }
        case BackendFault::Kind::StoreThenHangUp: {
            {
                QMutexLocker locker(&m_state.lock);
                m_state.process(logged);
            }
            // Closes without writing anything. Unlike StoreThenDrop, the client has no byte of an
            // answer, so it may take the request as unserved and send it again.
            socket->disconnectFromHost();
            break;
        }
        case BackendFault::Kind::Hold: {
            QMutexLocker locker(&m_state.lock);
            // The answer is computed now and its effects are stored now; just the writing waits.
            // Changes made before releaseHeld() therefore do not show in it.
            m_state.held.append(State::HeldAnswer{socket, m_state.process(logged)});
            break;
        }
        case BackendFault::Kind::ChangeRows: {
            {
                QMutexLocker locker(&m_state.lock);
                // A TableError, for instance from an unknown table in the fault, is caught here
                // because Qt does not support exceptions leaving an event handler. The request is
                // still answered afterwards.
                try {
                    m_state.changeRows(fault->table, fault->rowIds, fault->patch);
                } catch (const TableError &error) {
                    qWarning("The test backend could not change the rows of a ChangeRows fault: %s",
                             QJsonDocument(error.body).toJson(QJsonDocument::Compact).constData());
                }
            }
            answer(socket, logged);
            break;
        }
        }
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override {
        writeResponse(socket, authError(404, QStringLiteral("not_found"), QStringLiteral("Not found")));
    }

private:
    // The lock covers the processing and not the write, so a test thread calling TestBackend never
    // waits on socket work.
    void answer(QTcpSocket *socket, const LoggedRequest &request) {
        Response response;
        {
            QMutexLocker locker(&m_state.lock);
            response = m_state.process(request);
        }
        writeResponse(socket, response);
    }

    State &m_state;
};

// Tells who sends the request from its Authorization header alone; the `apikey` header is checked
// separately in process(). A User result guarantees that the id is in `users`, which lets callers
// use users.at() while they hold the lock.
TestBackend::State::Caller TestBackend::State::caller(const LoggedRequest &request) const {
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ")) return {};
    const QString token = QString::fromLatin1(authorization.mid(7)).trimmed();
    if (token == apiKey) return {Caller::Kind::Anonymous, {}};
    const auto it = accessTokens.find(token);
    if (it == accessTokens.end() || users.count(it->second.userId) == 0) return {};
    // A token is already expired in the very millisecond of its expiry.
    if (it->second.expiresAtMs <= nowMs()) return {Caller::Kind::Expired, {}};
    return {Caller::Kind::User, it->second.userId};
}

// Scans the users, ignoring case in the address. The pointer stays valid when other users are
// added, since std::map does not move its nodes, but it must not be used after the lock is
// released.
TestBackend::State::User *TestBackend::State::userByEmail(const QString &email) {
    for (auto &[id, user] : users)
        if (user.email.compare(email, Qt::CaseInsensitive) == 0) return &user;
    return nullptr;
}

// The public view of a user. The password is left out, as this object is sent to clients.
QJsonObject TestBackend::State::userJson(const User &user) const {
    return QJsonObject{
        {QStringLiteral("id"), user.id},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("app_metadata"), QJsonObject{{QStringLiteral("provider"), QStringLiteral("email")}}},
        {QStringLiteral("user_metadata"), user.metadata},
        {QStringLiteral("created_at"), user.createdAt},
    };
}

// Registers a new access and refresh token pair and returns the sign-in answer. Earlier tokens of
// the user stay valid, so several sessions can exist side by side.
QJsonObject TestBackend::State::session(const User &user) {
    const QString access = randomHex(32);
    const QString refresh = randomHex(16);
    // The exact expiry is kept in milliseconds, while the answer rounds down to whole seconds: a
    // lifetime of 1500 ms is reported as `expires_in` 1, and one of 500 ms as 0.
    const qint64 expiresAtMs = nowMs() + lifetimeMs;
    accessTokens[access] = AccessToken{user.id, expiresAtMs};
    refreshTokens[refresh] = user.id;
    return QJsonObject{
        {QStringLiteral("access_token"), access},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), double(lifetimeMs / 1000)},
        {QStringLiteral("expires_at"), double(expiresAtMs / 1000)},
        {QStringLiteral("refresh_token"), refresh},
        {QStringLiteral("user"), userJson(user)},
    };
}

// Does not look whether the email is taken; the signup endpoint checks that before it calls this.
QString TestBackend::State::createUser(const QString &email, const QString &password, const QJsonObject &metadata) {
    User user;
    user.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    user.email = email;
    user.password = password;
    user.metadata = metadata;
    user.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    users[user.id] = user;
    return user.id;
}

Response TestBackend::State::process(const LoggedRequest &request) {
    // Comes before the routing, so a request without the right key gets 401 even on a path that
    // does not exist.
    if (request.header("apikey") != apiKey.toLatin1())
        return json(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid API key")}});
    static const QString authPrefix = QStringLiteral("/auth/v1/");
    static const QString restPrefix = QStringLiteral("/rest/v1/");
    if (request.path.startsWith(authPrefix)) return processAuth(request, request.path.mid(authPrefix.size()));
    if (request.path.startsWith(restPrefix)) return processRest(request, request.path.mid(restPrefix.size()));
    static const QString functionPrefix = QStringLiteral("/functions/v1/");
    if (request.path == functionPrefix + QStringLiteral("get_gaccess_token")) return processDriveToken(request);
    return authError(404, QStringLiteral("not_found"), QStringLiteral("Not found"));
}

Response TestBackend::State::processAuth(const LoggedRequest &request, const QString &endpoint) {
    const QUrlQuery query(request.query);
    QJsonObject body;
    if (request.method == "POST" || request.method == "PUT") {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        // An empty body is accepted and leaves `body` an empty object, so the endpoint reports the
        // missing fields itself. Text that is not a JSON object is refused here for all POST and
        // PUT endpoints.
        if (!request.body.isEmpty() && (error.error != QJsonParseError::NoError || !doc.isObject()))
            return authError(400, QStringLiteral("bad_json"), QStringLiteral("Could not parse request body as JSON"));
        body = doc.object();
    }
    const auto invalidGrant = [](const QString &description) {
        return json(400, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                     {QStringLiteral("error_description"), description}});
    };

    if (endpoint == QLatin1String("token") && request.method == "POST") {
        const QString grant = query.queryItemValue(QStringLiteral("grant_type"));
        if (grant == QLatin1String("password")) {
            User *user = userByEmail(body.value(QStringLiteral("email")).toString());
            // An unknown email and a wrong password get the same answer.
            if (!user || user->password != body.value(QStringLiteral("password")).toString())
                return invalidGrant(QStringLiteral("Invalid login credentials"));
            return json(200, session(*user));
        }
        if (grant == QLatin1String("pkce")) {
            const auto it = recoveries.find(body.value(QStringLiteral("auth_code")).toString());
            if (it == recoveries.end())
                return invalidGrant(QStringLiteral("invalid flow state, no valid flow state found"));
            const QByteArray verifier = body.value(QStringLiteral("code_verifier")).toString().toUtf8();
            // The client sent this value to `recover` and now proves it by sending the verifier.
            // The 32 bytes of SHA-256 make 44 base64 characters including one `=`; without the
            // padding, 43 remain to compare.
            const QString challenge =
                QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
            // Copied before the erase, which invalidates `it`. The code is erased before the
            // check, so a wrong verifier uses it up too and the client has to ask for a new one.
            const Recovery recovery = it->second;
            recoveries.erase(it);
            if (challenge != recovery.challenge || users.count(recovery.userId) == 0)
                return invalidGrant(QStringLiteral("code challenge does not match previously saved code verifier"));
            return json(200, session(users.at(recovery.userId)));
        }
        if (grant == QLatin1String("refresh_token")) {
            const auto it = refreshTokens.find(body.value(QStringLiteral("refresh_token")).toString());
            if (it == refreshTokens.end() || users.count(it->second) == 0)
                return invalidGrant(QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
            // The id is copied because the erase destroys the entry. Sending the same refresh
            // token again finds nothing and gets `invalid_grant`; the client must keep the new one
            // from this answer.
            const QString userId = it->second;
            refreshTokens.erase(it);
            return json(200, session(users.at(userId)));
        }
        return authError(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("Unsupported grant type"));
    }

    if (endpoint == QLatin1String("signup") && request.method == "POST") {
        const QString email = body.value(QStringLiteral("email")).toString();
        const QString password = body.value(QStringLiteral("password")).toString();
        if (email.isEmpty() || password.isEmpty())
            return authError(400, QStringLiteral("validation_failed"),
                             QStringLiteral("Signup requires a valid password"));
        if (userByEmail(email))
            return authError(422, QStringLiteral("user_already_exists"), QStringLiteral("User already registered"));
        const QString id = createUser(email, password, body.value(QStringLiteral("data")).toObject());
        const User &user = users.at(id);
        if (signupReturnsSession) return json(200, session(user));
        return json(200, userJson(user));
    }

    if (endpoint == QLatin1String("recover") && request.method == "POST") {
        // The e-mail with the link is not sent: the test reads the code instead.
        if (User *user = userByEmail(body.value(QStringLiteral("email")).toString())) {
            if (body.value(QStringLiteral("code_challenge_method")).toString() != QLatin1String("s256"))
                return authError(400, QStringLiteral("validation_failed"),
                                 QStringLiteral("PKCE with S256 is required"));
            lastRecoveryCode = QUuid::createUuid().toString(QUuid::WithoutBraces);
            lastRecoveryRedirect = query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded);
            recoveries[lastRecoveryCode] = Recovery{user->id, body.value(QStringLiteral("code_challenge")).toString()};
        }
        return json(200, QJsonObject{});
    }

    // The rest needs a signed-in user.
    const Caller who = caller(request);
    if (who.kind != Caller::Kind::User) {
        return authError(401, QStringLiteral("bad_jwt"),
                         who.kind == Caller::Kind::Expired ? QStringLiteral("invalid JWT: token is expired")
                                                           : QStringLiteral("invalid JWT: token is unknown"));
    }
    // The lookup cannot fail: caller() found this user under the same lock.
    User &user = users.at(who.userId);
    if (endpoint == QLatin1String("user") && request.method == "GET") return json(200, userJson(user));
    if (endpoint == QLatin1String("user") && request.method == "PUT") {
        const QJsonObject data = body.value(QStringLiteral("data")).toObject();
        // Merges at the top level: keys that are not sent keep their values, and a nested object
        // is replaced as a whole. With {a:1, b:2} stored and {b:3} sent, the result is {a:1, b:3}.
        for (auto it = data.begin(); it != data.end(); ++it) user.metadata.insert(it.key(), it.value());
        if (body.contains(QStringLiteral("password")))
            user.password = body.value(QStringLiteral("password")).toString();
        return json(200, userJson(user));
    }
    if (endpoint == QLatin1String("logout") && request.method == "POST") {
        // Ends all sessions of the user, not just the one that asked. erase() returns the next
        // iterator, so the loop advances itself in both cases.
        for (auto it = accessTokens.begin(); it != accessTokens.end();)
            it = it->second.userId == user.id ? accessTokens.erase(it) : std::next(it);
        for (auto it = refreshTokens.begin(); it != refreshTokens.end();)
            it = it->second == user.id ? refreshTokens.erase(it) : std::next(it);
        return Response{204, {}};
    }
    return authError(404, QStringLiteral("not_found"), QStringLiteral("Not found"));
}

namespace {
// Builds the token as the client receives it. It has no `userId`, which storeDriveToken adds to
// the stored row.
QJsonObject driveToken(const QString &issuedAt, qint64 expiresIn) {
    return QJsonObject{
        {QStringLiteral("access_token"), QStringLiteral("drive-") + randomHex(16)},
        {QStringLiteral("expires_in"), double(expiresIn)},
        {QStringLiteral("issued_at"), issuedAt},
        {QStringLiteral("scopes"), QJsonArray{QStringLiteral("https://www.googleapis.com/auth/drive.appdata")}}};
}
} // namespace

void TestBackend::State::storeDriveToken(const QString &userId, const QJsonObject &token) {
    static const QString table = QStringLiteral("drive_credentials");
    QJsonObject row = token;
    row.insert(QStringLiteral("userId"), userId);
    // No owner is passed, so the filter alone picks the user's row. Updating a row that is already
    // there keeps its id and avoids a second set of credentials for the user.
    const QueryParams mine{{QStringLiteral("userId"), QStringLiteral("eq.") + userId}};
    if (tables.select(table, mine, std::nullopt).isEmpty())
        tables.insert(table, QJsonArray{row});
    else
        tables.update(table, mine, row, std::nullopt);
}

// The drive-token function: POST {"code"} stores the caller's drive credentials and answers a
// new token; GET answers a fresh token from the stored credentials. Answers are JSON text.
Response TestBackend::State::processDriveToken(const LoggedRequest &request) {
    const Caller who = caller(request);
    if (who.kind != Caller::Kind::User) return authError(401, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT"));
    static const QString table = QStringLiteral("drive_credentials");
    const QueryParams mine;
    // Read before the new token is stored, so that a user who never connected gets 404 and not a
    // token. The owner argument limits the rows to the caller's, which is why `mine` has no
    // filter.
    const QJsonArray stored = tables.select(table, mine, who.userId);
    const QJsonObject token =
        driveToken(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), driveLifetimeSeconds);
    if (request.method == "POST") {
        // A body that does not parse yields an empty object and so an empty code, which is refused
        // like a missing one.
        const QString code = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("code")).toString();
        if (code.isEmpty()) return authError(400, QStringLiteral("bad_code"), QStringLiteral("No authorization code"));
        storeDriveToken(who.userId, token);
        return json(200, token);
    }
    if (stored.isEmpty())
        return authError(404, QStringLiteral("no_credentials"), QStringLiteral("Drive is not connected"));
    // The fresh token also replaces the stored one, so the table holds what the client was last
    // given.
    storeDriveToken(who.userId, token);
    return json(200, token);
}

Response TestBackend::State::processRest(const LoggedRequest &request, const QString &table) {
    // The table is looked up before the caller, so an unknown name answers 404 even without a
    // valid token.
    if (!tables.hasTable(table))
        return authError(404, QStringLiteral("42P01"),
                         QStringLiteral("relation \"public.%1\" does not exist").arg(table));
    const Caller who = caller(request);
    if (who.kind == Caller::Kind::Invalid)
        return authError(401, QStringLiteral("PGRST301"), QStringLiteral("JWSError JWSInvalidSignature"));
    if (who.kind == Caller::Kind::Expired)
        return authError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT expired"));
    const bool anonymous = who.kind == Caller::Kind::Anonymous;
    // Without this preference, writes answer with a status and no body. It is looked for in the
    // first Prefer header, as is `resolution=merge-duplicates`, so a client wanting both sends
    // them in one header.
    const bool representation = request.header("Prefer").contains("return=representation");
    // BackendTables expects decoded parameters. A list of pairs keeps repeated keys, so two
    // filters on the same column both arrive.
    const QueryParams params = QUrlQuery(request.query).queryItems(QUrl::FullyDecoded);
    const auto forbidden = [&table] {
        return authError(403, QStringLiteral("42501"),
                         QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
    };
    const auto parseBody = [&request]() -> std::optional<QJsonDocument> {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        // A valid array passes here; PATCH refuses it later, as a patch has to be one object.
        if (error.error != QJsonParseError::NoError || (!doc.isObject() && !doc.isArray())) return std::nullopt;
        return doc;
    };
    const Response badJson = authError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));

    try {
        if (request.method == "GET") {
            // Rows of other users are invisible; an anonymous caller sees none.
            return json(200, tables.select(table, params, anonymous ? QString() : who.userId));
        }
        if (anonymous)
            return authError(401, QStringLiteral("42501"), QStringLiteral("permission denied for table %1").arg(table));
        if (request.method == "POST") {
            const auto doc = parseBody();
            if (!doc) return badJson;
            QJsonArray rows = doc->isArray() ? doc->array() : QJsonArray{doc->object()};
            // The whole batch is checked before the insert, so one row of another user refuses all
            // of them and stores none. A missing `userId` is filled in with the caller; an
            // explicit null is not missing, reads as an empty string and is forbidden.
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QJsonObject row = rows[i].toObject();
                const QJsonValue owner = row.value(QStringLiteral("userId"));
                if (owner.isUndefined())
                    row.insert(QStringLiteral("userId"), who.userId);
                else if (owner.toString() != who.userId)
                    return forbidden();
                rows[i] = row;
            }
            const bool merge = request.header("Prefer").contains("resolution=merge-duplicates");
            // The caller goes along as owner so that a merge cannot overwrite another user's row:
            // BackendTables refuses that with 403, which the catch below turns into the answer.
            const QJsonArray inserted = tables.insert(table, rows, merge, who.userId);
            if (representation) return json(201, inserted);
            return Response{201, {}};
        }
        if (request.method == "PATCH") {
            const auto doc = parseBody();
            if (!doc || !doc->isObject()) return badJson;
            const QJsonObject patch = doc->object();
            // Stops a caller from handing rows to another user. Naming their own id is allowed,
            // since it changes nothing.
            if (patch.contains(QStringLiteral("userId")) &&
                patch.value(QStringLiteral("userId")).toString() != who.userId)
                return forbidden();
            const QJsonArray updated = tables.update(table, params, patch, who.userId);
            if (representation) return json(200, updated);
            return Response{204, {}};
        }
        if (request.method == "DELETE") {
            const QJsonArray removed = tables.remove(table, params, who.userId);
            if (representation) return json(200, removed);
            return Response{204, {}};
        }
        return authError(405, QStringLiteral("PGRST117"), QStringLiteral("Unsupported HTTP method"));
    } catch (const TableError &error) {
        return json(error.status, error.body);
    }
}

// The columns are added before the first row because storeDriveToken filters on `userId` while the
// table may still be empty, and filters can use known columns only. No lock is needed, as the
// server has not started.
TestBackend::TestBackend() : m_state(std::make_unique<State>()) {
    m_state->tables.addColumns(QStringLiteral("drive_credentials"),
                               {QStringLiteral("userId"), QStringLiteral("access_token"), QStringLiteral("issued_at"),
                                QStringLiteral("expires_in"), QStringLiteral("scopes")});
}

// Defined here because State is complete in this file; destroying it through the smart pointer
// needs the full type.
TestBackend::~TestBackend() = default;

bool TestBackend::start() {
    return m_state->thread.start([this] { return new Server(*m_state); });
}

QUrl TestBackend::url() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_state->thread.port());
    return url;
}

QString TestBackend::apiKey() const { return m_state->apiKey; }

QString TestBackend::addUser(const QString &email, const QString &password, const QJsonObject &metadata) {
    QMutexLocker locker(&m_state->lock);
    return m_state->createUser(email, password, metadata);
}

QJsonObject TestBackend::userMetadata(const QString &userId) const {
    QMutexLocker locker(&m_state->lock);
    const auto it = m_state->users.find(userId);
    return it == m_state->users.end() ? QJsonObject() : it->second.metadata;
}

// Applies to sessions created from now on. Use expireAccessTokens() for the tokens already given
// out.
void TestBackend::setTokenLifetime(std::chrono::milliseconds lifetime) {
    QMutexLocker locker(&m_state->lock);
    m_state->lifetimeMs = lifetime.count();
}

void TestBackend::expireAccessTokens() {
    QMutexLocker locker(&m_state->lock);
    // One millisecond back is enough for caller() to report Expired. The minimum leaves tokens
    // that ran out earlier as they were. Refresh tokens are untouched, so a client can still get a
    // new session.
    const qint64 past = nowMs() - 1;
    for (auto &[token, access] : m_state->accessTokens) access.expiresAtMs = std::min(access.expiresAtMs, past);
}

// The code and redirect of the latest recovery for a known user, or two empty strings before the
// first. The code stays readable here after it has been used.
QPair<QString, QString> TestBackend::lastRecovery() const {
    QMutexLocker locker(&m_state->lock);
    return {m_state->lastRecoveryCode, m_state->lastRecoveryRedirect};
}

void TestBackend::setSignupReturnsSession(bool returnsSession) {
    QMutexLocker locker(&m_state->lock);
    m_state->signupReturnsSession = returnsSession;
}

// Goes straight to the tables, with no caller: unlike a REST POST, nothing fills in a missing
// `userId`, so the test must set it if a user is to see the row. A refused row throws
// std::invalid_argument with the JSON error as its text.
qint64 TestBackend::insertRow(const QString &table, const QJsonObject &row) {
    QMutexLocker locker(&m_state->lock);
    try {
        const QJsonArray inserted = m_state->tables.insert(table, QJsonArray{row});
        return qint64(inserted.first().toObject().value(QStringLiteral("id")).toDouble());
    } catch (const TableError &error) {
        throw std::invalid_argument(QJsonDocument(error.body).toJson(QJsonDocument::Compact).toStdString());
    }
}

// Returns the rows of all users, as no owner is given. An unknown table throws, so a misspelt name
// is not mistaken for an empty table.
QJsonArray TestBackend::rows(const QString &table) const {
    QMutexLocker locker(&m_state->lock);
    try {
        return m_state->tables.select(table, {}, std::nullopt);
    } catch (const TableError &error) {
        throw std::invalid_argument(QJsonDocument(error.body).toJson(QJsonDocument::Compact).toStdString());
    }
}

void TestBackend::changeRows(const QString &table, const QList<qint64> &ids, const QJsonObject &patch) {
    QMutexLocker locker(&m_state->lock);
    try {
        m_state->changeRows(table, ids, patch);
    } catch (const TableError &error) {
        throw std::invalid_argument(QJsonDocument(error.body).toJson(QJsonDocument::Compact).toStdString());
    }
}

void TestBackend::setDriveTokenLifetime(qint64 seconds) {
    QMutexLocker locker(&m_state->lock);
    m_state->driveLifetimeSeconds = seconds;
}

// Stores credentials with a chosen issue time, so a test can start from a token that is already
// old. It replaces what the user had and returns the token without its `userId`.
QJsonObject TestBackend::seedDriveToken(const QString &userId, const QString &issuedAt, qint64 expiresIn) {
    QMutexLocker locker(&m_state->lock);
    const QJsonObject token = driveToken(issuedAt, expiresIn);
    m_state->storeDriveToken(userId, token);
    return token;
}

void TestBackend::injectFault(const BackendFault &fault) {
    QMutexLocker locker(&m_state->lock);
    m_state->faults.append(fault);
}

// Removes the faults that have not been used up. Answers already held stay held until
// releaseHeld().
void TestBackend::clearFaults() {
    QMutexLocker locker(&m_state->lock);
    m_state->faults.clear();
}

// A request is processed and added to the list under one lock, so once it is counted here its
// changes are already in the tables.
int TestBackend::heldCount() const {
    QMutexLocker locker(&m_state->lock);
    return int(m_state->held.size());
}

// Runs on the server's thread, because the sockets belong to it and a QTcpSocket must not be used
// from another.
void TestBackend::releaseHeld() {
    m_state->thread.run([this] {
        QList<State::HeldAnswer> answers;
        {
            QMutexLocker locker(&m_state->lock);
            // Takes the whole list at once, so the writing happens without the lock and a request
            // held meanwhile goes into the new list for the next release.
            answers = std::exchange(m_state->held, {});
        }
        for (const State::HeldAnswer &held : answers)
            if (held.socket) writeResponse(held.socket, held.response);
    });
}

// Returns a copy, so the caller can go through it while the server goes on logging.
QList<LoggedRequest> TestBackend::requests() const {
    QMutexLocker locker(&m_state->lock);
    return m_state->log;
}

void TestBackend::clearRequests() {
    QMutexLocker locker(&m_state->lock);
    m_state->log.clear();
}

} // namespace quillet::testbackend
