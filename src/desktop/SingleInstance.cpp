/*
 * Lets a later start find the running instance and pass it one line over a local socket.
 * tryBecomePrimary() settles the role under a lock file: it keeps a connection to an existing
 * listener, or listens itself. A start that was answered false calls sendToPrimary(), which uses
 * up the kept connection. In the listening instance acceptConnections() gathers each connection's
 * bytes up to a newline, and handleLine() turns the line into signals. Receiving is driven by
 * signals and needs an event loop, while deciding and sending block with timeouts.
 */
#include "SingleInstance.h"

#include "DeepLinkText.h"
#include "DesktopLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

const QString kSocketName = QStringLiteral("quillet-clipboard.sock");
constexpr int kConnectTimeoutMs = 2000;
constexpr int kWriteTimeoutMs = 3000;
constexpr int kLockTimeoutMs = 3000;
constexpr qsizetype kLogPrefixBytes = 16;
constexpr qsizetype kLogLinkChars = 200;

// A folder that exists, is a directory and belongs to the user.
bool isUsersFolder(const QString &path, bool followLinks) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    // lstat() describes a link itself, which then fails S_ISDIR, so without followLinks a link to
    // a folder is refused.
    const int result = followLinks ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info);
    return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The fallback folder under the temporary folder, made owner-only. Refused when something
// else (a file, a link, another user's folder) has taken its name.
bool preparePrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
    if (!isUsersFolder(path, false)) return false;
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) return false;
    // Any group or other permission bit calls for tightening: 0755 & 077 leaves 055, so chmod()
    // runs, whereas 0700 leaves 0 and nothing is changed.
    return (info.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

// The start of a refused line that may go to the log: up to the query at most, printable
// ASCII only.
QString safePrefix(const QByteArray &line) {
    QString prefix;
    for (const char c : line.left(kLogPrefixBytes)) {
        if (c == '?' || c == '#') break;
        prefix += (c >= 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    }
    return prefix;
}

// What the listening instance keeps per connection until its line is complete.
struct PendingLine {
    QByteArray buffer;
    // Set before the socket is aborted or disconnected, because either may emit disconnected() at
    // once and run the handlers again; they then return early.
    bool finished = false;
};

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::userSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or relative path, or a folder of another user, leads to the fallback, which for
    // user id 1000 is "quillet-clipboard-1000" in the temporary folder.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isUsersFolder(runtime, true))
        return QDir(runtime).filePath(kSocketName);
    const QString fallback =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("quillet-clipboard-%1").arg(static_cast<qulonglong>(::getuid())));
    if (preparePrivateFolder(fallback)) return QDir(fallback).filePath(kSocketName);
    qCWarning(desktopLog).noquote() << "No private folder for the instance socket:" << fallback
                                    << "is not a folder of this user only";
    return QString();
}

bool SingleInstance::isPrimary() const { return m_primary; }

bool SingleInstance::tryBecomePrimary() {
    if (m_primary) return true;
    if (m_socketPath.isEmpty()) {
        qCWarning(desktopLog) << "Starting without the single-instance guard: there is no socket path";
        m_primary = true;
        return true;
    }

    // Two starts at the same moment: only one of them looks and listens at a time.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    // A lock taken here is held until the function returns, so past listen(): a start that waited
    // for it then finds a listener to connect to.
    if (!lock.tryLock(kLockTimeoutMs))
        qCWarning(desktopLog) << "The single-instance lock was not taken; going on without it";

    auto *socket = new QLocalSocket(this);
    socket->connectToServer(m_socketPath);
    if (socket->waitForConnected(kConnectTimeoutMs)) {
        qCInfo(desktopLog) << "Another instance is running";
        m_primaryConnection = socket;
        return false;
    }
    // Both are copied before the delete, which takes the socket's error state with it.
    const QLocalSocket::LocalSocketError error = socket->error();
    const QString errorText = socket->errorString();
    delete socket;

    if (error == QLocalSocket::SocketTimeoutError) {
        // Something accepts connections there but does not complete them: an instance that is
        // busy. Its socket is not taken from it.
        qCWarning(desktopLog).noquote() << "Another instance does not answer on" << m_socketPath;
        return false;
    }
    const QFileInfo leftover(m_socketPath);
    // A refused connection with a file at the path is taken as a leftover, which has to go before
    // listen() can use the name. exists() follows links and is false for a dangling one, hence
    // isSymLink() as well.
    if (error == QLocalSocket::ConnectionRefusedError && (leftover.exists() || leftover.isSymLink())) {
        qCInfo(desktopLog).noquote() << "Removing the socket left by an instance that ended:" << m_socketPath;
        QFile::remove(m_socketPath);
    } else if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError) {
        qCWarning(desktopLog).noquote() << "Starting without the single-instance guard:" << errorText;
        m_primary = true;
        return true;
    }

    // Being primary does not imply listening: after a failure here m_server stays null and later
    // starts cannot reach this one.
    if (!listen()) qCWarning(desktopLog) << "Starting without the single-instance guard";
    m_primary = true;
    return true;
}

bool SingleInstance::listen() {
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        qCWarning(desktopLog).noquote() << "Cannot listen on" << m_socketPath << ":" << server->errorString();
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    qCInfo(desktopLog).noquote() << "Listening for later starts on" << m_socketPath;
    return true;
}

void SingleInstance::acceptConnections() {
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket) break;
        socket->setReadBufferSize(kMaxLineBytes + 2);
        auto pending = std::make_shared<PendingLine>();
        const auto drop = [socket, pending](const char *reason) {
            if (pending->finished) return;
            pending->finished = true;
            qCWarning(desktopLog) << "Dropped a connection of a later start:" << reason;
            socket->abort();
            socket->deleteLater();
        };

        // The timer belongs to the socket and goes with it. It is started once, so it limits the
        // time for the whole line and is not extended by bytes trickling in.
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [drop] { drop("no complete line in time"); });
        timer->start(m_lineTimeout);

        const auto read = [this, socket, pending, drop] {
            if (pending->finished) return;
            pending->buffer += socket->readAll();
            const qsizetype newline = pending->buffer.indexOf('\n');
            // With the limit of 8192, a newline at index 8192 is accepted and one at 8193 is not.
            // Without a newline, 8192 bytes may still wait for one, but 8193 are dropped. A '\r'
            // before the newline counts towards the limit.
            if (newline < 0 ? pending->buffer.size() > kMaxLineBytes : newline > kMaxLineBytes) {
                drop("its line is longer than 8 KiB");
                return;
            }
            if (newline < 0) return;
            QByteArray line = pending->buffer.left(newline);
            if (line.endsWith('\r')) line.chop(1);
            pending->finished = true;
            socket->disconnectFromServer();
            socket->deleteLater();
            handleLine(line);
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // The last bytes may arrive together with the close, so they are read first; drop() then
        // does nothing if they completed the line.
        connect(socket, &QLocalSocket::disconnected, this, [read, drop] {
            read();
            drop("it closed before its line was complete");
        });
        // Bytes that came before readyRead was connected may not be announced again, so they are
        // fetched now.
        if (socket->bytesAvailable() > 0) read();
    }
}

void SingleInstance::handleLine(const QByteArray &line) {
    if (line.isEmpty()) {
        qCInfo(desktopLog) << "A later start asked for the window";
        Q_EMIT activationRequested();
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString runs the decoder, so hasError() has to be asked after it.
    // Stateless makes a sequence cut off at the end an error too.
    const QString text = decoder(line);
    const QUrl link(text, QUrl::StrictMode);
    if (decoder.hasError() || !link.isValid() || link.scheme().compare(kAppLinkScheme, Qt::CaseInsensitive) != 0) {
        qCWarning(desktopLog).noquote() << QStringLiteral("Refused a message of a later start that is not a clipboard "
                                                          "link (%1 bytes, starting \"%2\")")
                                               .arg(line.size())
                                               .arg(safePrefix(line));
        return;
    }
    QString logged = deepLinkLogText(link);
    if (logged.size() > kLogLinkChars) logged = logged.left(kLogLinkChars) + QStringLiteral("...");
    qCInfo(desktopLog).noquote() << "A later start brought the link" << logged;
    Q_EMIT activationRequested();
    Q_EMIT deepLinkReceived(link);
}

// Works once per connection: a second call finds none and answers false. True means that the bytes
// were written to the socket, not that the other instance has acted on them.
bool SingleInstance::sendToPrimary(const QString &argument) {
    if (!m_primaryConnection || m_primaryConnection->state() != QLocalSocket::ConnectedState) {
        qCWarning(desktopLog) << "There is no running instance to hand this start to";
        return false;
    }
    QByteArray line = argument.toUtf8();
    // A line break inside would end the message early, and the receiver drops a line over the
    // limit. The empty line sent instead still asks for the window, so the result can be true
    // although the argument was left out.
    if (line.contains('\n') || line.contains('\r') || line.size() > kMaxLineBytes) {
        qCWarning(desktopLog) << "The argument is not handed over (it holds a line break or is too long); the running "
                                 "instance is only asked for its window";
        line.clear();
    }
    line += '\n';
    QLocalSocket *socket = m_primaryConnection;
    m_primaryConnection = nullptr;
    const bool written = socket->write(line) == line.size();
    // The timeout applies to each wait, so a long line may take longer in total as long as bytes
    // keep moving.
    while (written && socket->bytesToWrite() > 0) {
        if (!socket->waitForBytesWritten(kWriteTimeoutMs)) break;
    }
    const bool delivered = written && socket->bytesToWrite() == 0;
    if (!delivered)
        qCWarning(desktopLog).noquote() << "This start was not handed to the running instance:"
                                        << socket->errorString();
    socket->disconnectFromServer();
    if (socket->state() != QLocalSocket::UnconnectedState) socket->waitForDisconnected(kWriteTimeoutMs);
    socket->deleteLater();
    return delivered;
}

} // namespace quillet
