/*
 * Answers resumable uploads, media downloads and deletes from files kept in memory, and can be
 * told to fail, stall or cut those answers. Server copies a request into a DriveRequest,
 * State::process decides the answer under the lock, and the answer is written to the socket once
 * the lock is released. An upload starts in State::open, which makes a session, and State::chunk
 * grows that session until it becomes a file. The public setters change the same State under the
 * same lock, so a setting applies from the next request processed.
 */
#include "TestDrive.h"

#include "servers/http/HttpServing.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

#include <map>

namespace quillet::testdrive {

using testsupport::methodName;
using testsupport::Response;
using testsupport::responseHead;
using testsupport::writeResponse;

namespace {

// Serves both as the largest single write and as the backlog below which more is written, so
// streamBody leaves less than 2 MiB waiting in the socket.
constexpr qint64 kDownloadPiece = 1 << 20;

Response error(int status, const QString &message) {
    const QJsonObject body{{"error", QJsonObject{{"code", status}, {"message", message}}}};
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact), {}};
}

// How a download's body ends early.
struct BodyFault {
    // 0 is a real limit: the head goes out with no body at all. A limit past the end of the body
    // acts as its full size.
    qint64 after = -1;  // the bytes sent; -1 for all of them
    bool close = false; // the connection closes after them (else it stalls)
    bool announceLength = true;
};

// Writes `bytes` a piece at a time as the socket drains, so a large file is not copied into
// the socket's buffer at once; only the first `fault.after` bytes when that is not -1.
void streamBody(QTcpSocket *socket, QByteArray bytes, BodyFault fault) {
    // Shared because `feed` is copied into the signal handler: the direct call below and the later
    // calls must advance the same position.
    auto offset = std::make_shared<qint64>(0);
    const qint64 end = fault.after < 0 ? bytes.size() : std::min<qint64>(fault.after, bytes.size());
    // A body without a length ends only when its connection does.
    const bool close = fault.close && (fault.after >= 0 || !fault.announceLength);
    // Holds its own QByteArray, so the bytes outlive the caller's Response for as long as the
    // handler stays connected.
    auto feed = [socket, bytes, offset, end] {
        while (*offset < end && socket->bytesToWrite() < kDownloadPiece) {
            const qint64 n = std::min<qint64>(kDownloadPiece, end - *offset);
            socket->write(bytes.constData() + *offset, n);
            *offset += n;
        }
    };
    // The handler has to disconnect itself, but its handle exists only once connect returns; the
    // shared pointer lets it read the handle later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, feed, offset, end, close, connection] {
            feed();
            if (*offset < end) return;
            // Without this, later bytesWritten signals on the same socket, such as those of a next
            // answer, would run the handler again.
            QObject::disconnect(*connection);
            // What was written still goes out before the connection ends.
            if (close) socket->disconnectFromHost();
        });
    feed();
    // With no body to wait for, the close is asked for at once; disconnectFromHost still lets the
    // queued head go out.
    if (close && end == 0) socket->disconnectFromHost();
}

// The answer to a media download, with its body as `fault` has it.
void sendDownload(QTcpSocket *socket, const Response &response, BodyFault fault) {
    // The length announced is that of the full body even when `fault` cuts it: 100 bytes cut after
    // 10 still say 100, which is how the client can tell that some are missing.
    QByteArray head = responseHead(response.status, response.body.size(), response.contentType, response.headers);
    // Depends on the exact spelling responseHead gives this line; if the two differ, nothing is
    // replaced and the length stays in the head.
    if (!fault.announceLength)
        head.replace("Content-Length: " + QByteArray::number(response.body.size()) + "\r\n", "Connection: close\r\n");
    socket->write(head);
    streamBody(socket, response.body, fault);
}

} // namespace

QByteArray DriveRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// Shared between the server's thread and the threads that call TestDrive. Every field except
// `thread` is used with `lock` held.
struct TestDrive::State {
    struct Session {
        QByteArray metadata;
        QString contentType;
        // Grows without gaps from byte 0, so its size is also the offset at which the next chunk
        // must start.
        QByteArray received;
        int acceptedChunks = 0;
    };
    // Matched by chunk number alone, so a fault hits whichever session reaches that number first.
    // A positive `times` counts down to removal; -1 never does, so that fault stays.
    struct ChunkFault {
        int number;
        int status; // 0: stall; 308: answered with `range`, or the session loses its bytes
        int times;
        std::optional<QByteArray> range = std::nullopt;
    };

    mutable QMutex lock;
    QString token = QStringLiteral("drive-token");
    std::map<QString, DriveFile> files;
    std::map<QString, Session> sessions;
    QList<ChunkFault> faults;
    bool omitFileId = false;
    BodyFault downloadFault;
    QByteArray downloadContentRange;
    bool ignoreDownloadRanges = false;
    bool holdDownloads = false;
    // Media answers kept back, with the socket each one goes to (server thread only).
    struct HeldDownload {
        // Turns null when the socket is deleted, so an answer whose client has gone is skipped on
        // release.
        QPointer<QTcpSocket> socket;
        Response response;
        BodyFault fault;
    };
    QList<HeldDownload> heldDownloads;
    QList<DriveRequest> log;
    // Used by both addFile and finished uploads and never set back, so an id is not reused even
    // after its file is deleted.
    int nextFile = 1;

    // Last, so the server ends before the state it answers from.
    testsupport::ServerThread thread{QStringLiteral("test-drive")};

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(thread.port()); }
    // All of these run with `lock` held. None answers a stalled chunk.
    std::optional<Response> process(const DriveRequest &request);
    Response open(const DriveRequest &request);
    std::optional<Response> chunk(const DriveRequest &request, const QString &sessionId);
};

// Checks the request, then stores an empty session under a fresh id and answers its address in
// "Location". The query must match exactly: one more parameter is enough for a 400.
Response TestDrive::State::open(const DriveRequest &request) {
    if (request.query != QLatin1String("uploadType=resumable")) return error(400, "Only resumable uploads");
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    if (!doc.isObject()) return error(400, "The metadata is not a JSON object");
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Session session;
    session.metadata = request.body;
    session.contentType = QString::fromLatin1(request.header("X-Upload-Content-Type"));
    // The upload header wins; the metadata's "mimeType" counts only when that header is absent or
    // empty.
    if (session.contentType.isEmpty()) session.contentType = doc.object().value("mimeType").toString();
    sessions[id] = session;
    Response r{200, {}, {{"Location", (base() + "/upload/sessions/" + id).toLatin1()}}};
    return r;
}

// Runs all checks before looking at the faults, so a malformed chunk neither uses up a fault nor
// changes the session. Returns nullopt for a stall, 308 while bytes are still due, and 200 with
// the new file at the end.
std::optional<Response> TestDrive::State::chunk(const DriveRequest &request, const QString &sessionId) {
    const auto it = sessions.find(sessionId);
    if (it == sessions.end()) return error(404, "No such upload session");
    Session &session = it->second;
    if (request.header("Content-Length").isEmpty()) return error(411, "A chunk needs its length");
    static const QRegularExpression range(QStringLiteral("^bytes (?:(\\d+)-(\\d+)|\\*)/(\\d+)$"));
    const auto match = range.match(QString::fromLatin1(request.header("Content-Range")));
    if (!match.hasMatch()) return error(400, "Bad Content-Range");
    const qint64 total = match.captured(3).toLongLong();
    const qint64 received = session.received.size();
    if (match.captured(1).isEmpty()) {
        // "bytes */total": an empty body that finishes a file received whole (or an empty one).
        if (request.bodySize != 0 || received != total) return error(400, "Bad final range");
    } else {
        const qint64 first = match.captured(1).toLongLong();
        const qint64 last = match.captured(2).toLongLong();
        if (first != received) return error(400, "The chunk does not continue the bytes received");
        // With 4 bytes received of a 10-byte file, "bytes 4-7/10" passes with a body of exactly 4
        // bytes, as 7 - 4 + 1 = 4.
        if (last < first || last >= total || last - first + 1 != request.bodySize)
            return error(400, "The chunk's range does not match its length");
        // A refused chunk is not counted, so its retry has the same number and meets the same
        // fault again.
        const int number = session.acceptedChunks + 1;
        // Only the first fault for this number acts, since each branch below returns; several for
        // one number are used up in the order they were added.
        for (qsizetype i = 0; i < faults.size(); ++i) {
            ChunkFault &f = faults[i];
            if (f.number != number) continue;
            // Copied because removeAt on the next line may destroy the element `f` refers to.
            const ChunkFault fault = f;
            if (f.times > 0 && --f.times == 0) faults.removeAt(i);
            if (fault.status == 0) return std::nullopt;
            if (fault.status == 308 && !fault.range) {
                // This chunk's bytes are dropped along with the earlier ones, so the client has to
                // start over at byte 0.
                session.received.clear();
                session.acceptedChunks = 0;
                return Response{308, {}, {}};
            }
            if (fault.status == 308) {
                session.received += request.body;
                ++session.acceptedChunks;
                return Response{308, {}, {{"Range", *fault.range}}};
            }
            return error(fault.status, "Injected");
        }
        session.received += request.body;
        ++session.acceptedChunks;
    }
    // 4 bytes of 10 give "bytes=0-3". At least one byte is held here, because an accepted chunk is
    // never empty.
    if (session.received.size() < total) {
        return Response{308, {}, {{"Range", "bytes=0-" + QByteArray::number(session.received.size() - 1)}}};
    }
    DriveFile file;
    file.id = QStringLiteral("file-%1").arg(nextFile++);
    file.bytes = session.received;
    file.contentType = session.contentType;
    file.metadata = session.metadata;
    const QJsonObject metadata = QJsonDocument::fromJson(session.metadata).object();
    QJsonObject answer{{"kind", "drive#file"}, {"name", metadata.value("name")}, {"mimeType", file.contentType}};
    // The file is stored under its id either way, so a test can still find it through files().
    if (!omitFileId) answer.insert("id", file.id);
    files[file.id] = file;
    // Has to come after the last use of `session`, which refers into this entry.
    sessions.erase(it);
    return Response{200, QJsonDocument(answer).toJson(QJsonDocument::Compact), {}};
}

// The token is checked before the path, so a wrong one gets 401 even for an address that does not
// exist. The scheme and token must match exactly, letter case included.
std::optional<Response> TestDrive::State::process(const DriveRequest &request) {
    if (request.header("Authorization") != "Bearer " + token.toUtf8()) return error(401, "Invalid Credentials");
    const QString path = request.path;
    if (request.method == "POST" && path == QLatin1String("/resumable/upload/drive/v3/files")) return open(request);
    if (request.method == "PUT" && path.startsWith(QLatin1String("/upload/sessions/")))
        return chunk(request, path.mid(17));
    const QString filesPrefix = QStringLiteral("/drive/v3/files/");
    if (!path.startsWith(filesPrefix)) return error(404, "Not Found");
    const QString id = QUrl::fromPercentEncoding(path.mid(filesPrefix.size()).toUtf8());
    const auto it = files.find(id);
    if (it == files.end()) return error(404, "File not found: " + id);
    if (request.method == "DELETE") {
        files.erase(it);
        return Response{204, {}, {}};
    }
    if (request.method == "GET") {
        if (QUrlQuery(request.query).queryItemValue("alt") != QLatin1String("media"))
            return error(400, "Only media downloads");
        const QByteArray &bytes = it->second.bytes;
        // The answer has its own QByteArray, so deleting the file later does not disturb a
        // download that is held or under way.
        Response r{200, bytes, {}};
        r.contentType = it->second.contentType.toLatin1();
        // Needs a first byte and a single range; other forms, such as "bytes=-5", do not match and
        // get the whole file with 200.
        static const QRegularExpression asked(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
        const auto range = asked.match(QString::fromLatin1(request.header("Range")));
        if (range.hasMatch() && !ignoreDownloadRanges) {
            const qint64 first = range.captured(1).toLongLong();
            // For a 10-byte file, "bytes=4-" and "bytes=4-99" both end at byte 9 and are answered
            // "bytes 4-9/10".
            const qint64 last = range.captured(2).isEmpty()
                                    ? bytes.size() - 1
                                    : std::min<qint64>(range.captured(2).toLongLong(), bytes.size() - 1);
            const QByteArray total = QByteArray::number(bytes.size());
            // "bytes=10-" of a 10-byte file lands here, as does any matched range of an empty
            // file.
            if (first >= bytes.size()) return Response{416, {}, {{"Content-Range", "bytes */" + total}}};
            r.status = 206;
            r.body = bytes.mid(first, last - first + 1);
            // The override changes only this header; the body is still the part that was asked
            // for.
            r.headers = {{"Content-Range", downloadContentRange.isEmpty() ? "bytes " + QByteArray::number(first) + '-' +
                                                                                QByteArray::number(last) + '/' + total
                                                                          : downloadContentRange}};
        }
        return r;
    }
    return error(404, "Not Found");
}

// Gets the socket itself along with the request, which is what allows an answer to be delayed, cut
// short or never written.
class TestDrive::Server : public QAbstractHttpServer {
public:
    explicit Server(State &state) : m_state(state) {}

protected:
    // Returns true on every path, even when nothing was written: false would pass the request on
    // to missingHandler.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override {
        DriveRequest logged;
        logged.method = methodName(request.method());
        logged.path = request.url().path();
        logged.query = request.url().query(QUrl::FullyEncoded);
        logged.headers = request.headers();
        logged.body = request.body();
        logged.bodySize = logged.body.size();
        std::optional<Response> response;
        BodyFault fault;
        bool hold = false;
        {
            // Deciding and logging share one lock, and the log entry is made before the answer is
            // written, so a client that has its answer also finds its request in requests(). The
            // fault and hold settings are copied out for use after the lock is gone.
            QMutexLocker locker(&m_state.lock);
            response = m_state.process(logged);
            // Only now, as process has taken the bytes it needs; `bodySize` was set earlier and
            // keeps the size.
            if (logged.method == "PUT") logged.body.clear();
            logged.status = response ? response->status : 0;
            fault = m_state.downloadFault;
            hold = m_state.holdDownloads;
            m_state.log.append(logged);
        }
        if (!response) return true; // stalled: the client ends it
        // Only successful downloads can be held or cut; errors, a 416 among them, go out whole and
        // at once.
        if (logged.method == "GET" && (response->status == 200 || response->status == 206)) {
            if (hold) {
                QMutexLocker locker(&m_state.lock);
                m_state.heldDownloads.append(State::HeldDownload{socket, *response, fault});
                return true;
            }
            sendDownload(socket, *response, fault);
        } else {
            writeResponse(socket, *response);
        }
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override {
        writeResponse(socket, error(404, "Not Found"));
    }

private:
    State &m_state;
};

TestDrive::TestDrive() : m_state(std::make_unique<State>()) {}

// Defined here because the unique_ptr needs the complete State to delete it.
TestDrive::~TestDrive() = default;

bool TestDrive::start() {
    return m_state->thread.start([this] { return new Server(*m_state); });
}

QUrl TestDrive::url() const { return QUrl(m_state->base() + QLatin1Char('/')); }

void TestDrive::setAccessToken(const QString &token) {
    QMutexLocker locker(&m_state->lock);
    m_state->token = token;
}

// The file's `metadata` stays empty, as no upload opened it.
QString TestDrive::addFile(const QByteArray &bytes, const QString &contentType) {
    QMutexLocker locker(&m_state->lock);
    DriveFile file;
    file.id = QStringLiteral("file-%1").arg(m_state->nextFile++);
    file.bytes = bytes;
    file.contentType = contentType;
    m_state->files[file.id] = file;
    return file.id;
}

std::optional<DriveFile> TestDrive::file(const QString &id) const {
    QMutexLocker locker(&m_state->lock);
    const auto it = m_state->files.find(id);
    if (it == m_state->files.end()) return std::nullopt;
    return it->second;
}

// Ordered by id as text, so "file-10" comes before "file-2".
QList<DriveFile> TestDrive::files() const {
    QMutexLocker locker(&m_state->lock);
    QList<DriveFile> all;
    for (const auto &[id, file] : m_state->files) all << file;
    return all;
}

// Calls add up instead of replacing each other. With number 2, status 503 and times 2, the second
// chunk gets 503 twice and is taken on the third try.
void TestDrive::failChunk(int number, int status, int times) {
    QMutexLocker locker(&m_state->lock);
    m_state->faults.append({number, status, times});
}

// The fault is never removed, so retries and later uploads stall at this number too.
void TestDrive::stallChunk(int number) {
    QMutexLocker locker(&m_state->lock);
    m_state->faults.append({number, 0, -1});
}

void TestDrive::setOmitFileId(bool omit) {
    QMutexLocker locker(&m_state->lock);
    m_state->omitFileId = omit;
}

void TestDrive::loseChunk(int number) {
    QMutexLocker locker(&m_state->lock);
    m_state->faults.append({number, 308, 1});
}

// An empty `range` still counts as set, so this does not turn into loseChunk.
void TestDrive::answerChunkWithRange(int number, const QByteArray &range) {
    QMutexLocker locker(&m_state->lock);
    m_state->faults.append({number, 308, 1, range});
}

// Shares one setting with cutDownloadsAfter, so the later call of the two wins.
void TestDrive::stallDownloadsAfter(qint64 bytes) {
    QMutexLocker locker(&m_state->lock);
    m_state->downloadFault = BodyFault{bytes, false, true};
}

void TestDrive::cutDownloadsAfter(qint64 bytes, bool announceLength) {
    QMutexLocker locker(&m_state->lock);
    m_state->downloadFault = BodyFault{bytes, true, announceLength};
}

void TestDrive::setDownloadContentRange(const QByteArray &range) {
    QMutexLocker locker(&m_state->lock);
    m_state->downloadContentRange = range;
}

void TestDrive::setIgnoreDownloadRanges(bool ignore) {
    QMutexLocker locker(&m_state->lock);
    m_state->ignoreDownloadRanges = ignore;
}

// Turning this off does not send what is already held; that takes releaseDownloads.
void TestDrive::holdDownloads(bool hold) {
    QMutexLocker locker(&m_state->lock);
    m_state->holdDownloads = hold;
}

// Includes answers whose client has since gone, since entries leave the list only on release.
int TestDrive::heldDownloads() const {
    QMutexLocker locker(&m_state->lock);
    return int(m_state->heldDownloads.size());
}

// Runs on the server's thread, where the sockets are used. The list is taken out under the lock
// and sent after it is released, in the order the requests came. Holding stays on if it was on.
void TestDrive::releaseDownloads() {
    m_state->thread.run([this] {
        QList<State::HeldDownload> answers;
        {
            QMutexLocker locker(&m_state->lock);
            answers = std::exchange(m_state->heldDownloads, {});
        }
        for (const State::HeldDownload &held : answers)
            if (held.socket) sendDownload(held.socket, held.response, held.fault);
    });
}

// An upload given up halfway keeps counting, because a session goes only when its file is
// complete.
int TestDrive::openSessions() const {
    QMutexLocker locker(&m_state->lock);
    return int(m_state->sessions.size());
}

QList<DriveRequest> TestDrive::requests() const {
    QMutexLocker locker(&m_state->lock);
    return m_state->log;
}

// Empties the log alone; files, sessions and pending faults stay.
void TestDrive::clearRequests() {
    QMutexLocker locker(&m_state->lock);
    m_state->log.clear();
}

} // namespace quillet::testdrive
