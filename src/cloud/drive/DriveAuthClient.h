#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace quillet {

// The (sent, total) byte counts of one upload, published after every request.
class DriveProgressStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void progressed(qint64 sent, qint64 total);
};

// The network client of one drive operation: it puts the access token it was built with on
// every request and reads the upload progress the drive confirms from each reply's "Range".
// Closing it stops the request in flight at once; every request after that fails too.
class DriveAuthClient : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 0;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // empty when the body went to a sink
        // The value of the first header named `name` (letter case ignored); empty when absent.
        QByteArray header(const QByteArray &name) const;
    };
    // Takes the body of a successful reply as it arrives; answers an error text to stop the
    // request, or the empty text to go on.
    using Sink = std::function<QString(const QByteArray &)>;

    DriveAuthClient(QNetworkAccessManager &network, QString accessToken, QObject *parent = nullptr);
    ~DriveAuthClient() override;

    // Sends `method` with "Authorization: Bearer <token>" and no redirects followed, waits for
    // the reply and answers it whatever its status. Throws "Already stopped" when the client
    // is or gets closed; a NetworkClientError (wrapping the socket error when there is one) or
    // a TimeoutError when no whole answer came, also when the connection ended after the
    // headers; the sink's error when it stopped the body; and a FormatError when the reply's
    // "Range" is not readable or lies outside the upload.
    QCoro::Task<Reply> send(QNetworkRequest request, QByteArray method, QByteArray body = {}, Sink sink = {});

    // The progress stream, made on the first call, which also records `total`.
    DriveProgressStream *uploadProgressStream(qint64 total);
    void close();
    bool isClosed() const { return m_closed; }
    qint64 sent() const { return m_sent; }

    // A request that moves no byte for this long is given up (60 s by default).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    // Waits `duration`; ends early when the client is closed meanwhile.
    QCoro::Task<void> pause(std::chrono::milliseconds duration);

Q_SIGNALS:
    void closed();

private:
    void takeRange(const QByteArray &header);

    QNetworkAccessManager &m_network;
    QString m_accessToken;
    QPointer<DriveProgressStream> m_progress;
    std::optional<qint64> m_total;
    qint64 m_sent = 0;
    bool m_closed = false;
    std::chrono::milliseconds m_transferTimeout{60000};
    QPointer<QNetworkReply> m_inFlight;
};

} // namespace quillet
