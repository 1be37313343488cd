#include "DriveAuthClient.h"

#include "DriveLog.h"
#include "DriveRanges.h"
#include "model/Errors.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QtNumeric>

#include <memory>

namespace quillet {

namespace {

// What Qt buffers of a download before the sink has taken it.
constexpr qint64 kReadBuffer = 2 * 1024 * 1024;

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

// The connection itself failed (refused, dropped, timed out, the proxy): errors below the
// first one Qt derives from an HTTP status.
bool isTransportError(QNetworkReply::NetworkError e) {
    return e != QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied;
}

Error alreadyStopped() { return Error(QStringLiteral("Already stopped")); }

[[noreturn]] void throwTransportError(const QNetworkReply &reply) {
    const QString what = reply.errorString();
    if (reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError)
        throw TimeoutError(QStringLiteral("The drive did not answer in time"));
    if (isSocketError(reply.error())) throw NetworkClientError(what, SocketError(what));
    throw NetworkClientError(what);
}

} // namespace

QByteArray DriveAuthClient::Reply::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

DriveAuthClient::DriveAuthClient(QNetworkAccessManager &network, QString accessToken, QObject *parent)
    : QObject(parent), m_network(network), m_accessToken(std::move(accessToken)) {}

DriveAuthClient::~DriveAuthClient() {
    if (m_inFlight) m_inFlight->abort();
}

QCoro::Task<DriveAuthClient::Reply> DriveAuthClient::send(QNetworkRequest request, QByteArray method, QByteArray body,
                                                          Sink sink) {
    if (m_closed) throw alreadyStopped();
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    // A resumable upload answers 308 without a location: that is a reply, not a redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(m_transferTimeout.count()));
    // Every body, also an empty one, goes with its explicit length.
    if (method == "POST" || method == "PUT" || method == "PATCH")
        request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.size()));

    QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *p) { p->deleteLater(); });
    m_inFlight = reply;
    auto sinkError = std::make_shared<QString>();
    auto sunkBytes = std::make_shared<qint64>(0);
    if (sink) {
        reply->setReadBufferSize(kReadBuffer);
        connect(reply, &QNetworkReply::readyRead, reply, [reply, sink, sinkError, sunkBytes] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status >= 300 || !sinkError->isEmpty()) return; // kept as the reply's body
            const QByteArray bytes = reply->readAll();
            *sunkBytes += bytes.size();
            const QString error = sink(bytes);
            if (!error.isEmpty()) {
                *sinkError = error;
                reply->abort();
            }
        });
    }
    if (!reply->isFinished()) co_await qCoro(reply).waitForFinished();
    m_inFlight = nullptr;
    if (m_closed) throw alreadyStopped();
    if (!sinkError->isEmpty()) throw Error(*sinkError);

    Reply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool success = answer.status >= 200 && answer.status < 300;
    // A status alone is no answer: the connection may have dropped or timed out after the
    // headers, and a successful status carries no error of its own.
    if (answer.status == 0 || isTransportError(reply->error()) || (success && reply->error() != QNetworkReply::NoError))
        throwTransportError(*reply);
    answer.headers = reply->rawHeaderPairs();
    const bool sunk = sink && success;
    if (sunk) {
        const QByteArray rest = reply->readAll();
        *sunkBytes += rest.size();
        if (!rest.isEmpty()) {
            const QString error = sink(rest);
            if (!error.isEmpty()) throw Error(error);
        }
        // The toolkit may end a reply whose connection closed early without an error, or send
        // it again once it has passed on part of the body: the bytes taken must be the length
        // the answer announced (of a body sent as it is, not compressed).
        bool announced = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (announced && (encoding.isEmpty() || encoding == "identity") && *sunkBytes != length)
            throw NetworkClientError(
                QStringLiteral("The drive's answer held %1 of the %2 bytes it announced").arg(*sunkBytes).arg(length));
    } else {
        answer.body = reply->readAll();
    }

    const qint64 total = m_total.value_or(1);
    takeRange(answer.header("range"));
    if (m_progress) Q_EMIT m_progress->progressed(m_sent, total);
    qCInfo(driveLog).noquote() << "Transfered: " + QString::number(m_sent) + " / " + QString::number(total) + " bytes";
    co_return answer;
}

void DriveAuthClient::takeRange(const QByteArray &header) {
    if (header.isEmpty()) return;
    const ConfirmedRange range = parseConfirmedRange(header);
    const FormatError outside(QStringLiteral("The drive's range lies outside the file"));
    if (m_total && range.last >= *m_total) throw outside;
    // first <= last, so the length of the range cannot overflow when it does not start at 0.
    qint64 confirmed = range.last;
    if (range.first != 0 && qAddOverflow(m_sent, range.last - range.first + 1, &confirmed)) throw outside;
    if (confirmed > m_sent) m_sent = confirmed;
}

DriveProgressStream *DriveAuthClient::uploadProgressStream(qint64 total) {
    if (!m_progress) m_progress = new DriveProgressStream(this);
    if (!m_total) m_total = total;
    return m_progress;
}

void DriveAuthClient::close() {
    if (m_closed) return;
    m_closed = true;
    delete m_progress;
    m_total.reset();
    if (m_inFlight) m_inFlight->abort();
    Q_EMIT closed();
}

QCoro::Task<void> DriveAuthClient::pause(std::chrono::milliseconds duration) {
    if (m_closed) co_return;
    QTimer timer;
    timer.setSingleShot(true);
    connect(this, &DriveAuthClient::closed, &timer, [&timer] { timer.start(0); });
    timer.start(duration);
    co_await timer;
}

} // namespace quillet
