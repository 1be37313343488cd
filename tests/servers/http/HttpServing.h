#pragma once

// What the loopback test servers share: the answers they write by hand on the socket, and the
// thread each server lives on.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QList>
#include <QPair>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

class QTcpSocket;

namespace quillet::testsupport {

QByteArray methodName(QHttpServerRequest::Method method);

// An answer; a JSON one unless said otherwise.
struct Response {
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    Response(int status = 200, QByteArray body = {}, Headers headers = {},
             QByteArray contentType = "application/json; charset=UTF-8")
        : status(status), body(std::move(body)), headers(std::move(headers)), contentType(std::move(contentType)) {}

    int status;
    QByteArray body;
    Headers headers;
    QByteArray contentType;
};

// The status line and headers of an answer with a body of `length` bytes.
QByteArray responseHead(int status, qint64 length, const QByteArray &contentType,
                        const QList<QPair<QByteArray, QByteArray>> &headers);
void writeResponse(QTcpSocket *socket, const Response &response);

// A server's own thread, so a test may block on the program under test while the server
// answers. The server is made, listens on a free port of 127.0.0.1 and is deleted there.
class ServerThread {
public:
    explicit ServerThread(const QString &name);
    // Deletes the server on its thread, then ends the thread.
    ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    // Makes the server with `make` on the thread, once, and has it listen; answers whether it
    // listens.
    bool start(const std::function<QAbstractHttpServer *()> &make);
    bool started() const { return m_context != nullptr; }
    // 0 until the server listens.
    quint16 port() const { return m_port; }
    // Runs `work` on the server's thread and waits until it has run.
    void run(const std::function<void()> &work);

private:
    QThread m_thread;
    QObject *m_context = nullptr;
    std::unique_ptr<QAbstractHttpServer> m_server;
    quint16 m_port = 0;
};

} // namespace quillet::testsupport
