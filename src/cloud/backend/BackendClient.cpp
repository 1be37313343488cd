#include "BackendClient.h"

#include "BackendError.h"
#include "model/Errors.h"
#include "model/json/IsoDateConverter.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <cstring>

namespace quillet {

namespace {

Q_LOGGING_CATEGORY(backendLog, "quillet.backend")

// Refreshed this long before the access token ends.
constexpr qint64 kRefreshMarginSeconds = 60;

// The file beside the session file that keeps the verifier of the last password-reset request.
QString verifierFileOf(const QString &sessionFile) {
    if (sessionFile.isEmpty()) return {};
    const QFileInfo session(sessionFile);
    return session.dir().filePath(session.completeBaseName() + QStringLiteral(".reset-verifier"));
}

// Writes `content` to `path`, readable and writable by the user only; answers the error, or
// the empty text.
QString writePrivateFile(const QString &path, const QByteArray &content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(content);
    if (!file.commit()) return file.errorString();
    return {};
}

bool isSocketError(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// The body of a request sent once only. The network layer sends a request again by itself when
// its connection closed before any byte of the answer; it cannot read this body a second time,
// so it fails the request (ContentReSendError) instead.
class OnceOnlyBody : public QIODevice {
public:
    explicit OnceOnlyBody(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 max) override {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_read);
        if (n <= 0) return m_read >= m_data.size() ? -1 : 0;
        std::memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_data;
    qint64 m_read = 0;
};

// Whether the reply ended without its whole answer because the connection did.
bool isTransportError(QNetworkReply::NetworkError e) {
    return isSocketError(e) || e == QNetworkReply::ContentReSendError || e == QNetworkReply::TimeoutError ||
           e == QNetworkReply::OperationCanceledError || e == QNetworkReply::ProxyConnectionClosedError ||
           e == QNetworkReply::UnknownProxyError;
}

QJsonObject parseObject(const QByteArray &body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) throw FormatError(QStringLiteral("The backend's answer is not a JSON object"));
    return doc.object();
}

} // namespace

bool BackendClient::mayCarrySecrets(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

BackendSettings BackendSettings::load(const QString &configFile) {
    BackendSettings s;
    s.url = QUrl(qEnvironmentVariable("SUPABASE_URL"));
    s.key = qEnvironmentVariable("SUPABASE_KEY");
    if (s.isConfigured()) return s;
    QFile file(configFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        if (s.url.isEmpty()) s.url = QUrl(o.value(QStringLiteral("supabase_url")).toString());
        if (s.key.isEmpty()) s.key = o.value(QStringLiteral("supabase_key")).toString();
    }
    return s;
}

namespace {

// The session times a date holds without overflow: a lifetime of at most ten years, an end
// before the year 10000.
constexpr qint64 kLongestSessionSeconds = 10LL * 366 * 24 * 3600;
constexpr qint64 kLatestSessionEndSeconds = 253402300799; // 9999-12-31T23:59:59Z

// The whole seconds under `key`, none when it is absent. Throws FormatError for a value that
// is not a number from 0 to `max`.
Opt<qint64> sessionSeconds(const QJsonObject &o, const QString &key, qint64 max) {
    const QJsonValue value = o.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isDouble()) throw FormatError(QStringLiteral("The session's \"%1\" is not a number").arg(key));
    const double seconds = value.toDouble();
    if (!(seconds >= 0 && seconds <= double(max)))
        throw FormatError(
            QStringLiteral("The session's \"%1\" is out of range: it must be from 0 to %2 seconds").arg(key).arg(max));
    return qint64(seconds);
}

} // namespace

BackendSession BackendSession::fromJson(const QJsonObject &o) {
    BackendSession s;
    s.accessToken = o.value(QStringLiteral("access_token")).toString();
    if (s.accessToken.isEmpty()) throw FormatError(QStringLiteral("The session has no access token"));
    s.tokenType = o.value(QStringLiteral("token_type")).toString();
    s.expiresIn = sessionSeconds(o, QStringLiteral("expires_in"), kLongestSessionSeconds).value_or(0);
    const qint64 at = sessionSeconds(o, QStringLiteral("expires_at"), kLatestSessionEndSeconds).value_or(0);
    s.expiresAt =
        at > 0 ? DateTime::fromMicrosecondsSinceEpoch(at * 1000000, true) : DateTime::nowUtc().addSeconds(s.expiresIn);
    s.refreshToken = o.value(QStringLiteral("refresh_token")).toString();
    s.user = o.value(QStringLiteral("user")).toObject();
    return s;
}

QJsonObject BackendSession::toJson() const {
    return QJsonObject{{"access_token", accessToken},   {"token_type", tokenType},
                       {"expires_in", expiresIn},       {"expires_at", expiresAt.microsecondsSinceEpoch() / 1000000},
                       {"refresh_token", refreshToken}, {"user", user}};
}

BackendClient::BackendClient(BackendSettings settings, QString userAgent, QString sessionFile, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_userAgent(std::move(userAgent)),
      m_sessionFile(std::move(sessionFile)), m_verifierFile(verifierFileOf(m_sessionFile)) {
    m_network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    loadSession();
    loadVerifier();
}

BackendClient::~BackendClient() {
    m_closing = true;
    // An aborted reply tells its waiting caller at once, and so does one that ended already but
    // whose news still waits in the event queue: both signals are queued, so they are delivered
    // here. A caller that resumes may start another request, ended in the next round.
    QSet<QNetworkReply *> ended;
    for (int round = 0; round < 5; ++round) {
        bool more = false;
        for (QNetworkReply *reply : m_network.findChildren<QNetworkReply *>()) {
            if (ended.contains(reply)) continue;
            ended.insert(reply);
            more = true;
            if (reply->isRunning()) reply->abort();
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        }
        if (!more) break;
    }
}

Opt<QString> BackendClient::currentUserId() const {
    if (!m_session) return std::nullopt;
    const QString id = m_session->user.value(QStringLiteral("id")).toString();
    return id.isEmpty() ? std::nullopt : Opt<QString>(id);
}

void BackendClient::loadSession() {
    QFile file(m_sessionFile);
    if (m_sessionFile.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    try {
        m_session = BackendSession::fromJson(parseObject(file.readAll()));
    } catch (const std::exception &e) {
        // The reasons name members, never their values.
        qCWarning(backendLog).noquote() << "The stored session could not be read; signing in again is needed:"
                                        << QString::fromUtf8(e.what());
    }
}

void BackendClient::setSession(Opt<BackendSession> session) {
    m_session = std::move(session);
    if (m_sessionFile.isEmpty()) return;
    if (!m_session) {
        QFile::remove(m_sessionFile);
        return;
    }
    const QString error =
        writePrivateFile(m_sessionFile, QJsonDocument(m_session->toJson()).toJson(QJsonDocument::Compact));
    if (!error.isEmpty()) qCWarning(backendLog).noquote() << "The session could not be stored:" << error;
}

void BackendClient::loadVerifier() {
    QFile file(m_verifierFile);
    if (m_verifierFile.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray stored = file.readAll().trimmed();
    // 43 to 128 characters of the unreserved set, as a PKCE verifier is; anything else is no verifier.
    static const QRegularExpression verifierForm(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
    const QString verifier = QString::fromLatin1(stored);
    if (verifierForm.match(verifier).hasMatch())
        m_codeVerifier = verifier;
    else
        qCWarning(backendLog) << "The stored password-reset verifier is damaged; the reset must be asked for again";
}

void BackendClient::setVerifier(QString verifier) {
    m_codeVerifier = std::move(verifier);
    if (m_verifierFile.isEmpty()) return;
    if (m_codeVerifier.isEmpty()) {
        QFile::remove(m_verifierFile);
        return;
    }
    const QString error = writePrivateFile(m_verifierFile, m_codeVerifier.toLatin1());
    if (!error.isEmpty())
        qCWarning(backendLog).noquote() << "The password-reset verifier could not be stored:" << error;
}

namespace {
// The largest announced answer that is given its buffer before it arrives.
constexpr qint64 kMaxReservedAnswer = qint64(256) << 20;
} // namespace

QByteArray joinAnswer(AnswerPieces pieces) {
    if (pieces.size() == 1) return std::move(pieces.first());
    qsizetype size = 0;
    for (const QByteArray &piece : std::as_const(pieces)) size += piece.size();
    QByteArray joined;
    joined.reserve(size);
    for (QByteArray &piece : pieces) {
        joined += piece;
        piece = QByteArray();
    }
    return joined;
}

QCoro::Task<QByteArray> BackendClient::sendOnce(Request r) {
    auto sending = sendOnceInPieces(std::move(r));
    co_return joinAnswer(co_await std::move(sending));
}

QCoro::Task<AnswerPieces> BackendClient::sendOnceInPieces(Request r) {
    if (!m_settings.isConfigured()) throw BackendNotConfigured(QStringLiteral("The backend is not configured"));
    QUrl url = m_settings.url;
    url.setPath(url.path().chopped(url.path().endsWith('/') ? 1 : 0) + r.path);
    if (!r.query.isEmpty()) url.setQuery(r.query, QUrl::StrictMode);
    const bool bearer = r.authenticated && m_session;
    // Every request carries the key and most carry a token, a password or a code: they travel
    // encrypted, or stay on this machine.
    if (!mayCarrySecrets(url))
        throw Error(QCoreApplication::translate("BackendClient",
                                                "Refusing to send a request over an unencrypted connection to %1; "
                                                "the backend address must start with https://")
                        .arg(url.host()));

    QNetworkRequest request(url);
    // The key and the token go to the backend's own address only: a redirect elsewhere is an
    // error, never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("apikey", m_settings.key.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + (bearer ? m_session->accessToken : m_settings.key).toUtf8());
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (const auto &[name, value] : r.headers) request.setRawHeader(name, value);
    request.setTransferTimeout(int(r.timeout.count()));

    QNetworkReply *reply = nullptr;
    if (r.onceOnly) {
        // Streamed, not buffered: a buffered body is one the network layer can send again.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setHeader(QNetworkRequest::ContentLengthHeader, r.body.size());
        auto *body = new OnceOnlyBody(r.body);
        reply = m_network.sendCustomRequest(request, r.method, body);
        body->setParent(reply);
    } else {
        reply = m_network.sendCustomRequest(request, r.method, r.body);
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *p) { p->deleteLater(); });
    // The answer is taken piece by piece as it arrives and never joined here: a page of large
    // rows read or joined in one go would hold the main thread for as long as it takes to copy
    // tens of megabytes.
    AnswerPieces body;
    const auto take = [reply, &body] {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0) return;
        // An answer of announced length is read into one buffer of that size: many small pieces
        // would stay behind in the allocator's heap once they are given back.
        if (body.isEmpty()) {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > available && announced <= kMaxReservedAnswer) {
                QByteArray whole;
                whole.reserve(qsizetype(announced));
                body << whole;
            }
        }
        if (!body.isEmpty() && body.last().capacity() - body.last().size() >= available) {
            QByteArray &last = body.last();
            const qsizetype at = last.size();
            last.resize(at + qsizetype(available));
            const qint64 read = reply->read(last.data() + at, available);
            last.resize(at + qsizetype(std::max<qint64>(0, read)));
        } else {
            body << reply->readAll();
        }
    };
    const QMetaObject::Connection reading = QObject::connect(reply, &QIODevice::readyRead, reply, take);
    // Also when the request is dropped while it waits: the reply goes only later.
    const auto stopReading = qScopeGuard([reading] { QObject::disconnect(reading); });
    co_await qCoro(reply).waitForFinished();
    take();

    if (reply->error() == QNetworkReply::InsecureRedirectError) {
        const QUrl target = url.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        throw Error(
            QCoreApplication::translate("BackendClient", "The backend sent the request on to another address "
                                                         "(%1); it was not followed")
                .arg(target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                         .toString()));
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r.onceOnly && !m_closing && isTransportError(reply->error()) &&
        (status == 0 || (status >= 200 && status < 300)))
        throw AnswerLostError(
            QStringLiteral("The connection to the backend ended before its answer came: %1").arg(reply->errorString()));
    if (status == 0) {
        const QString what = reply->errorString();
        if (m_closing) throw NetworkClientError(QStringLiteral("The request was ended: the program is closing"));
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw TimeoutError(QStringLiteral("The backend did not answer in time"));
        if (isSocketError(reply->error())) throw NetworkClientError(what, SocketError(what));
        throw NetworkClientError(what);
    }
    if (status < 200 || status >= 300) {
        const QJsonObject error = QJsonDocument::fromJson(joinAnswer(std::move(body))).object();
        QString message = error.value(QStringLiteral("message")).toString();
        if (message.isEmpty()) message = error.value(QStringLiteral("error_description")).toString();
        if (message.isEmpty()) message = error.value(QStringLiteral("msg")).toString();
        if (message.isEmpty()) message = QStringLiteral("The backend answered %1").arg(status);
        QString code = error.value(QStringLiteral("code")).toVariant().toString();
        if (code.isEmpty()) code = error.value(QStringLiteral("error_code")).toString();
        if (code.isEmpty()) code = error.value(QStringLiteral("error")).toString();
        throw BackendError(status, message, code);
    }
    co_return body;
}

QCoro::Task<void> BackendClient::refreshIfExpiring() {
    if (!m_session || m_session->refreshToken.isEmpty()) co_return;
    if (m_session->expiresAt.isAfter(DateTime::nowUtc().addSeconds(kRefreshMarginSeconds))) co_return;
    co_await refreshSession();
}

QCoro::Task<QByteArray> BackendClient::send(Request r) {
    auto sending = sendInPieces(std::move(r));
    co_return joinAnswer(co_await std::move(sending));
}

QCoro::Task<AnswerPieces> BackendClient::sendInPieces(Request r) {
    if (r.authenticated) co_await refreshIfExpiring();
    const QString sentToken = m_session ? m_session->accessToken : QString();
    const quint64 refreshesBefore = m_refreshesEnded;
    bool retry = false;
    try {
        co_return co_await sendOnceInPieces(r);
    } catch (const BackendError &e) {
        // One refresh after an answer that the session is no longer valid.
        if (e.status() != 401 || !r.authenticated || !m_session || m_session->refreshToken.isEmpty()) throw;
        retry = true;
    }
    // A refresh that ended while this request was on its way answers for it: it brought a new
    // token, or it failed, and the same refresh token would only fail again.
    if (!m_refresh && m_refreshesEnded != refreshesBefore && m_lastRefresh && m_lastRefresh->error)
        std::rethrow_exception(m_lastRefresh->error);
    if (retry && m_session && m_session->accessToken == sentToken) co_await refreshSession();
    co_return co_await sendOnceInPieces(r);
}

QCoro::Task<BackendSession> BackendClient::signInWithPassword(QString email, QString password) {
    Request r{"POST",
              "/auth/v1/token",
              "grant_type=password",
              QJsonDocument(QJsonObject{{"email", email}, {"password", password}}).toJson(QJsonDocument::Compact),
              {},
              false};
    const QByteArray body = co_await sendOnce(r);
    BackendSession session = BackendSession::fromJson(parseObject(body));
    setSession(session);
    co_return session;
}

QCoro::Task<Opt<BackendSession>> BackendClient::signUp(QString email, QString password, QString displayName) {
    const QJsonObject payload{
        {"email", email}, {"password", password}, {"data", QJsonObject{{"display_name", displayName}}}};
    Request r{"POST", "/auth/v1/signup", {}, QJsonDocument(payload).toJson(QJsonDocument::Compact), {}, false};
    const QJsonObject answer = parseObject(co_await sendOnce(r));
    if (!answer.contains(QStringLiteral("access_token"))) co_return std::nullopt;
    BackendSession session = BackendSession::fromJson(answer);
    setSession(session);
    co_return session;
}

QCoro::Task<BackendSession> BackendClient::refreshSession() {
    if (m_refresh) {
        // Each waiter keeps the outcome of the refresh it waited for, whatever comes next.
        const std::shared_ptr<RefreshOutcome> outcome = m_refresh;
        co_await qCoro(this, &BackendClient::refreshFinished);
        if (outcome->error) std::rethrow_exception(outcome->error);
        // A const copy: QCoro moves from a non-const lvalue given to co_return.
        const BackendSession shared = outcome->session;
        co_return shared;
    }
    if (!m_session || m_session->refreshToken.isEmpty()) throw Error(QStringLiteral("Not signed in"));
    const QJsonObject payload{{"refresh_token", m_session->refreshToken}};
    Request r{
        "POST", "/auth/v1/token", "grant_type=refresh_token", QJsonDocument(payload).toJson(QJsonDocument::Compact), {},
        false};
    const auto outcome = std::make_shared<RefreshOutcome>();
    m_refresh = outcome;
    try {
        outcome->session = BackendSession::fromJson(parseObject(co_await sendOnce(r)));
        setSession(outcome->session);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    m_refresh.reset();
    ++m_refreshesEnded;
    m_lastRefresh = outcome;
    Q_EMIT refreshFinished();
    if (outcome->error) std::rethrow_exception(outcome->error);
    const BackendSession session = outcome->session;
    co_return session;
}

QCoro::Task<QJsonObject> BackendClient::getUser() {
    Request r{"GET", "/auth/v1/user", {}, {}, {}, true};
    const QJsonObject user = parseObject(co_await send(r));
    // The session keeps the record as the backend has it now, as after an update.
    if (m_session && user.value(QStringLiteral("id")) == m_session->user.value(QStringLiteral("id"))) {
        BackendSession current = *m_session;
        current.user = user;
        setSession(current);
    }
    co_return user;
}

QCoro::Task<QJsonObject> BackendClient::updateUser(JsonObject attributes) {
    Request r{"PUT", "/auth/v1/user", {}, attributes.toJson(), {}, true};
    const QJsonObject user = parseObject(co_await send(r));
    if (m_session) {
        BackendSession updated = *m_session;
        updated.user = user;
        setSession(updated);
    }
    co_return user;
}

QCoro::Task<void> BackendClient::signOut() {
    if (m_session) {
        Request r{"POST", "/auth/v1/logout", {}, {}, {}, true};
        try {
            co_await sendOnce(r);
        } catch (const std::exception &e) {
            qCWarning(backendLog) << "Signing out at the backend failed; the local session is cleared anyway";
        }
    }
    setSession(std::nullopt);
}

QCoro::Task<void> BackendClient::resetPasswordForEmail(QString email) {
    // 64 random bytes, base64url: a verifier of 86 characters from the allowed set.
    QByteArray random(64, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), 16);
    // Kept before the request leaves, so the link works even when its answer is lost; it
    // replaces the verifier of an earlier request.
    setVerifier(QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    const QString challenge =
        QString::fromLatin1(QCryptographicHash::hash(m_codeVerifier.toLatin1(), QCryptographicHash::Sha256)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QJsonObject payload{{"email", email}, {"code_challenge", challenge}, {"code_challenge_method", "s256"}};
    Request r{"POST",
              "/auth/v1/recover",
              "redirect_to=" + encodeQueryPart(QStringLiteral("clipboard://auth")),
              QJsonDocument(payload).toJson(QJsonDocument::Compact),
              {},
              false};
    co_await sendOnce(r);
}

QCoro::Task<BackendClient::Exchange> BackendClient::exchangeCodeForSession(QString authCode) {
    if (m_codeVerifier.isEmpty()) throw Error(QStringLiteral("No password reset was asked for on this device"));
    const QJsonObject payload{{"auth_code", authCode}, {"code_verifier", m_codeVerifier}};
    Request r{"POST", "/auth/v1/token", "grant_type=pkce", QJsonDocument(payload).toJson(QJsonDocument::Compact), {},
              false};
    BackendSession session = BackendSession::fromJson(parseObject(co_await sendOnce(r)));
    // Used: a later link of the same request cannot be exchanged again. A refused code keeps
    // it, since the link of a newer request may still come.
    setVerifier({});
    setSession(session);
    // This device asks for codes only when a password is reset.
    Exchange exchange;
    exchange.event = QStringLiteral("passwordRecovery");
    exchange.session = session;
    co_return exchange;
}

QCoro::Task<QByteArray> BackendClient::invokeFunctionWithRetry(QString name, QByteArray method, Opt<QJsonObject> body,
                                                               std::chrono::milliseconds attemptTimeout,
                                                               int maxAttempts) {
    QPointer<BackendClient> self(this);
    double backoffMs = 200;
    for (int attempt = 1;; ++attempt) {
        bool retry = false;
        try {
            co_return co_await invokeFunction(name, method, body, attemptTimeout);
        } catch (const BackendError &) {
            throw; // the server answered
        } catch (const Error &) {
            // Socket errors, time-outs and failed connections may pass.
            if (attempt >= maxAttempts) throw;
            retry = true;
        }
        if (!retry || !self) break;
        const double jitter = 1.0 + 0.25 * (2.0 * QRandomGenerator::global()->generateDouble() - 1.0);
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(int(qMin(backoffMs * jitter, 30000.0)));
        co_await wait;
        if (!self) break;
        backoffMs = qMin(backoffMs * 2, 30000.0);
    }
    throw Error(QStringLiteral("The call was abandoned"));
}

QString backendUserAgent(const QString &version, const QString &buildNumber, const QString &platform,
                         const QString &osVersion, const QString &locale, const Opt<QString> &installer) {
    return QStringLiteral("Quillet/") + version + QLatin1Char('+') + buildNumber + QStringLiteral(" (") + platform +
           QStringLiteral("; ") + osVersion + QStringLiteral("; ") + locale + QStringLiteral("; Installer: ") +
           installer.value_or(QStringLiteral("Unknown Store")) + QLatin1Char(')');
}

QJsonArray BackendClient::parseRows(const QByteArray &body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isArray()) throw FormatError(QStringLiteral("The backend's answer is not a list of rows"));
    return doc.array();
}

QCoro::Task<AnswerPieces> BackendClient::selectBody(TableQuery query) {
    Request r{"GET", "/rest/v1/" + query.table(), query.queryString(), {}, {}, true};
    co_return co_await sendInPieces(r);
}

QCoro::Task<QJsonArray> BackendClient::select(TableQuery query) {
    auto answering = selectBody(std::move(query));
    co_return parseRows(joinAnswer(co_await std::move(answering)));
}

QCoro::Task<QJsonArray> BackendClient::insert(QString table, JsonObject row) {
    Request r{"POST", "/rest/v1/" + table, {}, row.toJson(), {{"Prefer", "return=representation"}}, true};
    r.onceOnly = true;
    const QJsonDocument doc = QJsonDocument::fromJson(co_await send(r));
    if (!doc.isArray()) throw FormatError(QStringLiteral("The backend's answer is not a list of rows"));
    co_return doc.array();
}

QCoro::Task<void> BackendClient::updateById(QString table, qint64 id, JsonObject values) {
    Request r{"PATCH", "/rest/v1/" + table, QStringLiteral("id=eq.%1").arg(id), values.toJson(), {}, true};
    co_await send(r);
}

QCoro::Task<QByteArray> BackendClient::invokeFunction(QString name, QByteArray method, Opt<QJsonObject> body,
                                                      std::chrono::milliseconds timeout) {
    Request r{method, "/functions/v1/" + encodeQueryPart(name),
              {},     body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray(),
              {},     true,
              timeout};
    co_return co_await send(r);
}

} // namespace quillet
