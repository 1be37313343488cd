#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace quillet {

// One running instance per user. The first start listens on a local socket that only the user
// can open; a later start finds it, hands over its command-line argument (a deep link, or
// nothing) as one line ending in "\n", and ends. The instance that listens turns each line into
// signals: an empty line asks for the window, a "clipboard:" link asks for the window and brings
// the link; anything else is refused and ignored.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The longest line a connection may bring, without its newline.
    static constexpr qsizetype kMaxLineBytes = 8 * 1024;

    // Listens on (or connects to) the socket at `socketPath`; an empty path turns the guard off
    // (every start is the only one).
    explicit SingleInstance(QString socketPath = userSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's path: "quillet-clipboard.sock" in $XDG_RUNTIME_DIR or, without one, in a
    // folder of the temporary folder named for the user id, created owner-only. Empty when
    // neither folder is private to the user.
    static QString userSocketPath();

    // Listens when no other instance does and answers true; answers false when another
    // instance answers on the socket (then sendToPrimary hands this start's argument to it).
    // A socket file left by an instance that crashed is removed and listened on anew. When the
    // socket cannot be set up at all this start runs on its own: true, with a warning.
    bool tryBecomePrimary();
    bool isPrimary() const;

    // After tryBecomePrimary() answered false: sends `argument` (a deep link or the empty text)
    // and waits until it has been written. False, with a warning, when that fails.
    bool sendToPrimary(const QString &argument);

    QString socketPath() const { return m_socketPath; }

    // How long a connection may take to bring its line before it is dropped.
    void setLineTimeout(std::chrono::milliseconds timeout) { m_lineTimeout = timeout; }

Q_SIGNALS:
    // Another start asked for the window.
    void activationRequested();
    // Another start brought a "clipboard:" link (after activationRequested()).
    void deepLinkReceived(const QUrl &link);

private:
    bool listen();
    void acceptConnections();
    void readLine(QLocalSocket *socket);
    void handleLine(const QByteArray &line);

    QString m_socketPath;
    std::chrono::milliseconds m_lineTimeout{3000};
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_primaryConnection = nullptr;
    bool m_primary = false;
};

} // namespace quillet
