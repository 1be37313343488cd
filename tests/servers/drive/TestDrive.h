#pragma once

// A stand-in for the cloud drive's files API that the transfer tests run against: resumable
// uploads opened by POST /resumable/upload/drive/v3/files?uploadType=resumable and fed by PUT
// chunks to the session address it answers, media downloads (GET /drive/v3/files/<id>?alt=media)
// (a "Range: bytes=<first>-<last>" is answered 206 with that part) and deletes
// (DELETE /drive/v3/files/<id>). Every request must carry "Authorization: Bearer
// <token>" with the token set here. It listens on 127.0.0.1 on a free port and serves from a
// thread of its own. Every public member may be called from any thread.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace quillet::testdrive {

// One request as it arrived. Chunk bodies are not kept, only their size.
struct DriveRequest {
    QByteArray method;
    QString path;
    QString query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;     // empty for PUT chunks
    qint64 bodySize = 0; // the size of the body as it arrived
    int status = 0;      // what the server answered; 0 while unanswered (a stalled chunk)

    // The value of the first header named `name` (letter case ignored); empty when absent.
    QByteArray header(const QByteArray &name) const;
};

// A file the drive holds.
struct DriveFile {
    QString id;
    QByteArray bytes;
    QString contentType;
    QByteArray metadata; // the JSON the upload was opened with, as sent
};

class TestDrive {
public:
    TestDrive();
    ~TestDrive();
    TestDrive(const TestDrive &) = delete;
    TestDrive &operator=(const TestDrive &) = delete;

    // Starts listening on 127.0.0.1 (a free port); false when it cannot listen.
    bool start();
    // "http://127.0.0.1:<port>/" once started: the API root.
    QUrl url() const;

    // The only access token accepted (default "drive-token"); others are answered 401.
    void setAccessToken(const QString &token);

    // Adds a file that can be downloaded; answers its id.
    QString addFile(const QByteArray &bytes, const QString &contentType);
    std::optional<DriveFile> file(const QString &id) const;
    QList<DriveFile> files() const;

    // Chunk `number` (1 for the first chunk of an upload, counted by the chunks accepted so
    // far) is answered `status` `times` times before it is taken.
    void failChunk(int number, int status, int times);
    // Chunk `number` is never answered: the connection stays open until the client gives up.
    void stallChunk(int number);
    // Chunk `number` makes its session lose every byte it received, once: it is answered 308
    // without a "Range" (the drive holds none of the file) and chunks are counted from 1 again.
    void loseChunk(int number);
    // The 308 answer to chunk `number` carries `range` as its "Range" instead of the bytes
    // received, once.
    void answerChunkWithRange(int number, const QByteArray &range);
    // The answer to the last chunk carries the file without its "id".
    void setOmitFileId(bool omit);
    // Downloads send their first `bytes` bytes and then nothing more, until the client gives up;
    // -1 (the default) sends them whole.
    void stallDownloadsAfter(qint64 bytes);
    // Downloads send their first `bytes` bytes and then close the connection; with
    // `announceLength` false their head carries no length ("Connection: close"), so only the
    // ranges tell the body ended early. -1 sends them whole (and closes the connection after
    // them when their head carries no length).
    void cutDownloadsAfter(qint64 bytes, bool announceLength = true);
    // Media answers of a range carry this "Content-Range" instead of the true one; empty (the
    // default) for the true one.
    void setDownloadContentRange(const QByteArray &range);
    // Media downloads answer 200 with the whole file, whatever range was asked for.
    void setIgnoreDownloadRanges(bool ignore);
    // While on, media answers are kept back, as they were when asked for, until
    // releaseDownloads sends them.
    void holdDownloads(bool hold);
    // How many media answers are kept back.
    int heldDownloads() const;
    void releaseDownloads();
    // Upload sessions that were opened and have not received their whole file.
    int openSessions() const;

    QList<DriveRequest> requests() const;
    void clearRequests();

private:
    struct State;
    class Server;
    std::unique_ptr<State> m_state;
};

} // namespace quillet::testdrive
