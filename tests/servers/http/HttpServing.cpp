/*
 * Builds raw HTTP/1.1 answers for a socket and keeps a test's server on a thread of its own.
 * writeResponse sends the head from responseHead and the body in one write. ServerThread passes
 * work to its thread through run, which targets a context object living there: start uses it to
 * make the server, the destructor to delete it. Before start, run does nothing.
 */
#include "HttpServing.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace quillet::testsupport {

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 308:
        return "Resume Incomplete";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

QByteArray responseHead(int status, qint64 length, const QByteArray &contentType,
                        const QList<QPair<QByteArray, QByteArray>> &headers) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &[name, value] : headers) out += name + ": " + value + "\r\n";
    // An empty body gets no type: a 204 of length 0 carries "Content-Length: 0" and no
    // Content-Type.
    if (length > 0) out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    return out;
}

void writeResponse(QTcpSocket *socket, const Response &response) {
    socket->write(responseHead(response.status, response.body.size(), response.contentType, response.headers) +
                  response.body);
}

ServerThread::ServerThread(const QString &name) { m_thread.setObjectName(name); }

ServerThread::~ServerThread() {
    if (!m_context) return;
    // The server belongs to the thread, so it is deleted there, while the event loop still runs to
    // take the call.
    run([this] { m_server.reset(); });
    m_thread.quit();
    m_thread.wait();
    // With the thread ended, no event can reach the context any more, so this thread may delete
    // it.
    delete m_context;
}

bool ServerThread::start(const std::function<QAbstractHttpServer *()> &make) {
    // A second call never uses `make`; it repeats the first result, even a failed one.
    if (m_context) return m_port != 0;
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    run([this, &make] {
        m_server.reset(make());
        // Port 0 lets the system choose a free one; listen answers the chosen port, or 0 on
        // failure.
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
    });
    return m_port != 0;
}

void ServerThread::run(const std::function<void()> &work) {
    if (!m_context) return;
    // Blocking keeps what `work` captured by reference alive until it has run. Called from the
    // server's own thread, this would wait for itself forever.
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

} // namespace quillet::testsupport
