#include "DriveAuthClient.h"

#include "DriveLog.h"
#include "model/Errors.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QTimer>

#include <memory>

namespace quillet {

namespace {

// What Qt buffers of a download before the sink has taken it.
constexpr qint64 kReadBuffer = 2 * 1024 * 1024;
// A request that moves no byte for this long is given up.
constexpr int kTransferTimeoutMs = 60000;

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

Error alreadyStopped() { return Error(QStringLiteral("Already stopped")); }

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
    request.setTransferTimeout(kTransferTimeoutMs);
    // Every body, also an empty one, goes with its explicit length.
    if (method == "POST" || method == "PUT" || method == "PATCH")
        request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.size()));

    QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *p) { p->deleteLater(); });
    m_inFlight = reply;
    auto sinkError = std::make_shared<QString>();
    if (sink) {
        reply->setReadBufferSize(kReadBuffer);
        connect(reply, &QNetworkReply::readyRead, reply, [reply, sink, sinkError] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status >= 300 || !sinkError->isEmpty()) return; // kept as the reply's body
            const QString error = sink(reply->readAll());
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
    if (answer.status == 0) {
        const QString what = reply->errorString();
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw TimeoutError(QStringLiteral("The drive did not answer in time"));
        if (isSocketError(reply->error())) throw NetworkClientError(what, SocketError(what));
        throw NetworkClientError(what);
    }
    answer.headers = reply->rawHeaderPairs();
    const bool sunk = sink && answer.status >= 200 && answer.status < 300;
    if (sunk) {
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty()) {
            const QString error = sink(rest);
            if (!error.isEmpty()) throw Error(error);
        }
    } else {
        answer.body = reply->readAll();
    }

    const qint64 total = m_total.value_or(1);
    takeRange(answer.header("range"));
    if (m_progress) Q_EMIT m_progress->progressed(m_sent, total);
    qCInfo(driveLog).noquote() << "Transfered: " + QString::number(m_sent) + " / " + QString::number(total) + " bytes";
    co_return answer;
}

void DriveAuthClient::takeRange(const QByteArray &range) {
    if (range.isEmpty()) return;
    // bytes=<start>-<end>
    const qsizetype eq = range.indexOf('=');
    const QList<QByteArray> parts = range.mid(eq + 1).split('-');
    bool startOk = false;
    bool endOk = false;
    const qint64 start = parts.value(0).trimmed().toLongLong(&startOk);
    const qint64 end = parts.size() == 2 ? parts.value(1).trimmed().toLongLong(&endOk) : 0;
    if (eq < 0 || !startOk || !endOk) throw FormatError(QStringLiteral("The drive's range is not readable"));
    const qint64 confirmed = start == 0 ? end : m_sent + end - start + 1;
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
