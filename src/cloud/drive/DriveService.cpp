/*
 * Uploads, downloads and deletes the drive files of clipboard items, using a new DriveAuthClient
 * for each operation. The coroutine owns its client, while the upload and download maps hold
 * guarded pointers by item id so that a transfer can be stopped from outside. Uploads open a
 * session and send chunks from the offset the drive confirms; downloads fetch ranges into a part
 * file that is renamed once complete. Transfer errors are thrown inside upload and download, and
 * the public wrappers log them and return a Failure.
 */
#include "DriveService.h"

#include "DriveAuthClient.h"
#include "DriveFileNames.h"
#include "DriveLog.h"
#include "DriveRanges.h"
#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"
#include "model/json/JsonValue.h"
#include "model/text/TextUtil.h"
#include "store/Paths.h"
#include "store/worker/Background.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <memory>

namespace quillet {

namespace {

// A body that is not JSON, or has no error object, falls through as empty values, and the text
// then carries the status alone.
QString replyMessage(const DriveAuthClient::Reply &reply) {
    const QJsonObject error = QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("error")).toObject();
    const QString message = error.value(QStringLiteral("message")).toString();
    return message.isEmpty() ? QStringLiteral("The drive answered %1").arg(reply.status)
                             : QStringLiteral("The drive answered %1: %2").arg(reply.status).arg(message);
}

// The statuses after which an upload sends its chunk again; others, 504 among them, end it.
bool isServerError(int status) { return status == 500 || status == 502 || status == 503; }

// Doubles from one second: 1, 2, 4 for the first three failures. failures must be at least 1,
// since a negative shift is undefined.
std::chrono::milliseconds nominalWait(int failures) { return std::chrono::seconds(1LL << (failures - 1)); }

// The path as a child of `folder`, or none when it would lie anywhere else.
Opt<QString> inside(const QString &folder, const QString &name) {
    // QDir::filePath returns an absolute name unchanged, and a name with a slash or ".." ends up
    // in another folder or under another file name. Comparing both parts catches these cases.
    const QString base = QFileInfo(folder).absoluteFilePath();
    const QString path = QDir(base).filePath(name);
    const QFileInfo info(path);
    if (info.absolutePath() != base || info.fileName() != name) return std::nullopt;
    return path;
}

} // namespace

DriveService::DriveService(QUrl apiRoot, QString offlineFolder, QObject *parent)
    : QObject(parent), m_apiRoot(std::move(apiRoot)), m_offlineFolder(std::move(offlineFolder)),
      m_retryWait([](std::chrono::milliseconds nominal) { return nominal; }) {}

// The clients belong to their coroutines, so they are closed here but not deleted. Closing ends
// the request in flight.
DriveService::~DriveService() {
    for (const auto &client : std::as_const(m_uploads))
        if (client) client->close();
    for (const auto &client : std::as_const(m_downloads))
        if (client) client->close();
}

// The caller takes ownership of the returned client. It keeps the token it was built with, so a
// transfer under way does not pick up a new one. The public methods call this outside their try
// blocks, so a missing token reaches their caller as an exception, not as a Failure.
DriveAuthClient *DriveService::makeClient() {
    if (!m_accessToken || m_accessToken->isEmpty()) throw Error(QStringLiteral("No access token provided"));
    auto *client = new DriveAuthClient(m_network, *m_accessToken);
    client->setTransferTimeout(m_transferTimeout);
    return client;
}

// Expects path to be percent-encoded already. A slash is added to the root when it lacks one, so
// "/api" and "/api/" lead to the same address.
QUrl DriveService::apiUrl(const QString &path) const {
    QString root = m_apiRoot.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    const QUrl url = QUrl::fromEncoded((root + path).toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || m_apiRoot.isEmpty()) throw Error(QStringLiteral("The drive's address is not set"));
    // The request carries the access token.
    if (!BackendClient::mayCarrySecrets(url))
        throw Error(
            QStringLiteral("Refusing to send the drive's token over an unencrypted connection to %1").arg(url.host()));
    return url;
}

void DriveService::forgetItemTransfers(const ClipboardItem &item) {
    for (auto *map : {&m_uploads, &m_downloads}) {
        // Taken out of the map before closing, so the transfer's own clean-up finds no entry left
        // to remove.
        const QPointer<DriveAuthClient> client = map->take(item.id);
        if (client) client->close();
    }
}

void DriveService::forgetAllTransfers() {
    // Each map is emptied before its clients are closed, so code that runs during a close cannot
    // change the container being walked.
    for (auto *map : {&m_uploads, &m_downloads})
        for (const QPointer<DriveAuthClient> &client : std::exchange(*map, {}))
            if (client) client->close();
}

QCoro::Task<Result<ClipboardItem>> DriveService::uploadDriveFile(ClipboardItem item,
                                                                 std::function<void(qint64, qint64)> progress) {
    std::unique_ptr<DriveAuthClient> client(makeClient());
    const qint64 key = item.id;
    // A later upload of the same item replaces this entry, which is why the clean-up compares the
    // client before it removes anything.
    m_uploads.insert(key, client.get());
    // The service may be destroyed while the upload is suspended; the clean-up then leaves the
    // maps alone.
    QPointer<DriveService> self(this);
    // Declared after the client, so it runs before the client is destroyed and can still close it.
    auto cleanUp = qScopeGuard([&] {
        client->close();
        if (self && m_uploads.value(key) == client.get()) m_uploads.remove(key);
    });
    try {
        ClipboardItem uploaded = co_await upload(*client, item, std::move(progress));
        qCInfo(driveLog) << "File uploaded successfully!";
        co_return uploaded;
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        qCCritical(driveLog).noquote() << "The upload failed:" << failure.message();
        co_return failure;
    }
}

// Opens a resumable session, then sends one chunk per request until the drive answers 200 or 201
// with the file's id. The size is read once at the start, and the ranges sent and confirmed are
// both measured against it.
QCoro::Task<ClipboardItem> DriveService::upload(DriveAuthClient &client, ClipboardItem item,
                                                std::function<void(qint64, qint64)> progress) {
    if (!item.localPath || item.localPath->isEmpty()) throw ArgumentError(QStringLiteral("The item has no local file"));
    const QString path = *item.localPath;
    const QFileInfo info(path);
    if (!info.isFile()) throw Error(QStringLiteral("The file to upload is missing: %1").arg(info.fileName()));
    const qint64 total = info.size();
    // Recorded also without a listener: the drive may confirm no byte beyond the file.
    DriveProgressStream *stream = client.uploadProgressStream(total);
    // The client is the context object, so the connection ends with it and progress is not called
    // afterwards.
    if (progress) connect(stream, &DriveProgressStream::progressed, &client, progress);
    const QString contentType = item.fileMimeType.value_or(QStringLiteral("application/octet-stream"));

    JsonObject metadata;
    metadata.insert(QStringLiteral("name"), info.fileName());
    metadata.insert(QStringLiteral("mimeType"), item.fileMimeType);
    metadata.insert(QStringLiteral("originalFilename"), item.fileName);
    metadata.insert(QStringLiteral("parents"), JsonArray{QStringLiteral("appDataFolder")});
    QNetworkRequest open(apiUrl(QStringLiteral("resumable/upload/drive/v3/files?uploadType=resumable")));
    open.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=UTF-8"));
    open.setRawHeader("X-Upload-Content-Type", contentType.toUtf8());
    open.setRawHeader("X-Upload-Content-Length", QByteArray::number(total));
    const DriveAuthClient::Reply opened = co_await client.send(open, "POST", metadata.toJson());
    if (opened.status != 200) throw Error(replyMessage(opened));
    const QUrl session = QUrl::fromEncoded(opened.header("location"), QUrl::StrictMode);
    // A relative address is refused because it is not resolved against the opening request. The
    // check below matters since the client sends its token to this address as well.
    if (!session.isValid() || session.isRelative()) throw Error(QStringLiteral("The drive gave no upload address"));
    if (!BackendClient::mayCarrySecrets(session))
        throw Error(QStringLiteral("Refusing an upload address without encryption at %1").arg(session.host()));

    qint64 offset = 0;
    int failures = 0;
    // Answers in a row that took the upload no further.
    int stalled = 0;
    for (;;) {
        // Zero for an empty file, and also when the drive has confirmed all bytes but not yet
        // finished the upload. The request then has no body.
        const qint64 length = std::min(kChunkSize, total - offset);
        QByteArray chunk;
        if (length > 0) {
            // Captures copies because it runs in the background. The file is opened anew for each
            // chunk, so no handle stays open between requests.
            auto read = [path, offset, length] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
                    throw Error(QStringLiteral("The file to upload could not be read"));
                QByteArray bytes = file.read(length);
                // A short read means the file shrank after its size was taken; sending it would
                // contradict the Content-Range header.
                if (bytes.size() != length) throw Error(QStringLiteral("The file to upload changed while it was read"));
                return bytes;
            };
            QCoro::Task<QByteArray> reading = runInBackground(std::move(read));
            chunk = co_await std::move(reading);
        }
        QNetworkRequest put(session);
        put.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        put.setHeader(QNetworkRequest::ContentLengthHeader, length);
        put.setRawHeader("Content-Range", length > 0 ? "bytes " + QByteArray::number(offset) + '-' +
                                                           QByteArray::number(offset + length - 1) + '/' +
                                                           QByteArray::number(total)
                                                     : "bytes */" + QByteArray::number(total));
        DriveAuthClient::Reply reply = co_await client.send(put, "PUT", std::move(chunk));
        if (reply.status == 308) {
            // The drive holds the bytes up to its "Range", none without one: the upload goes on
            // from there, also when that is before what was sent.
            const qint64 next = confirmedEnd(reply.header("range"), total);
            // Compared with where this chunk began. If 1000 bytes went out from offset 0 and the
            // drive confirms "bytes=0-499", next is 500 and the rest is sent again. An equal or
            // lower value counts as stalled, so an upload that gets nowhere ends.
            if (next > offset) {
                stalled = 0;
            } else if (++stalled >= kMaxServerErrors) {
                throw Error(QStringLiteral("The drive did not take the upload's bytes"));
            }
            offset = next;
            // Server errors are counted in a row, and an answer of 308 ends the row.
            failures = 0;
            continue;
        }
        if (isServerError(reply.status)) {
            if (++failures >= kMaxServerErrors) throw Error(replyMessage(reply));
            // The offset is unchanged, so the same chunk is read and sent again. If the client is
            // closed during the pause, the next send throws.
            co_await client.pause(m_retryWait(nominalWait(failures)));
            continue;
        }
        if (reply.status != 200 && reply.status != 201) throw Error(replyMessage(reply));
        const QString id = QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("id")).toString();
        if (id.isEmpty()) throw Error(QStringLiteral("The drive's answer carries no file id"));
        ClipboardItem uploaded = item.copyWith({.driveFileId = id});
        // Set again after the copy, so the result surely refers to the same item.
        uploaded.id = item.id;
        co_return uploaded;
    }
}

QCoro::Task<Result<ClipboardItem>> DriveService::downloadDriveFile(ClipboardItem item) {
    const Opt<QString> storage = item.storageFolder();
    // Checked before a client is made, so an item without a drive file or a storage folder needs
    // no token to get this answer.
    if (!item.driveFileId || item.driveFileId->isEmpty() || !storage) co_return Failure::driveNotAvailable();
    std::unique_ptr<DriveAuthClient> client(makeClient());
    const qint64 key = item.id;
    m_downloads.insert(key, client.get());
    QPointer<DriveService> self(this);
    const QString folder = QDir(m_offlineFolder).filePath(*storage);
    // Lies in the final folder, so the later rename stays within one directory. The fresh id keeps
    // parallel downloads of one item apart.
    const QString partPath = QDir(folder).filePath(newItemId() + QStringLiteral(".part"));
    auto cleanUp = qScopeGuard([&] {
        client->close();
        if (self && m_downloads.value(key) == client.get()) m_downloads.remove(key);
    });
    try {
        co_return co_await download(*client, item, partPath);
    } catch (...) {
        // Clears away a partial file. When none was made yet, the removal just fails, and its
        // result is ignored.
        QFile::remove(partPath);
        const Failure failure = Failure::fromCurrentException();
        qCCritical(driveLog).noquote() << "The download failed:" << failure.message();
        co_return failure;
    }
}

// Appends one range after another to partPath, checks each answer against the bytes written, and
// gives the file its final name at the end. The wrapper removes partPath when this throws.
QCoro::Task<ClipboardItem> DriveService::download(DriveAuthClient &client, ClipboardItem item, QString partPath) {
    const QString folder = QFileInfo(partPath).absolutePath();
    if (!Paths::makePrivateFolder(folder)) throw Error(QStringLiteral("The offline folder could not be made"));
    QNetworkRequest get(apiUrl(QStringLiteral("drive/v3/files/") +
                               QString::fromLatin1(QUrl::toPercentEncoding(*item.driveFileId)) +
                               QStringLiteral("?alt=media")));
    // Shared with the sink, whose copies are handed to send, so the file and the counter live as
    // long as any copy does.
    auto file = std::make_shared<QFile>(partPath);
    // NewOnly refuses an existing file, and Unbuffered makes a failed write show up in the sink at
    // once instead of at the flush.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("The downloaded file could not be written"));
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The bytes of the current answer that reached the file.
    auto written = std::make_shared<qint64>(0);
    DriveAuthClient::Sink sink = [file, written](const QByteArray &bytes) -> QString {
        if (file->write(bytes) != bytes.size()) return QStringLiteral("The downloaded file could not be written");
        *written += bytes.size();
        return {};
    };
    // The ranges count the bytes as stored, so none may come compressed.
    get.setRawHeader("Accept-Encoding", "identity");
    const Error cutShort(QStringLiteral("The download ended before the whole file arrived"));
    const Error otherPart(QStringLiteral("The drive answered another part of the file than was asked for"));
    // In ranges of one chunk: the network client buffers a body ahead of its reader, so a
    // whole file asked for at once would be held in memory.
    qint64 offset = 0;
    // Taken from the first partial answer; a later answer with another total means the file
    // changed in between and is refused.
    Opt<qint64> fileSize;
    QByteArray contentType;
    for (;;) {
        // Both ends are inclusive, hence the - 1. The last range may reach past the end of the
        // file, and the answer then stops at its last byte.
        get.setRawHeader("Range",
                         "bytes=" + QByteArray::number(offset) + '-' + QByteArray::number(offset + kChunkSize - 1));
        // Copied because send takes the sink over, and the next range needs it again.
        DriveAuthClient::Sink writing = sink;
        *written = 0;
        const DriveAuthClient::Reply reply = co_await client.send(get, "GET", {}, std::move(writing));
        // Taken from the first answer, and used for the extension when the item has no usable one.
        if (offset == 0) contentType = reply.header("content-type");
        const QByteArray encoding = reply.header("content-encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity")
            throw Error(QStringLiteral("The drive sent the file compressed"));
        if (reply.status == 200) {
            // The whole file at once, which only the first answer may bring.
            if (offset != 0) throw otherPart;
            const QByteArray length = reply.header("content-length").trimmed();
            bool known = false;
            qint64 expected = length.toLongLong(&known);
            // Without a length, a body that ends when its connection closes looks whole
            // however early it closed: only the size the item recorded can tell.
            if (!known && item.fileSize) {
                known = true;
                expected = *item.fileSize;
            }
            // With neither a length header nor a recorded size there is nothing to compare, and
            // the body is taken as it came.
            if (known && expected != *written) throw cutShort;
            break;
        }
        const Opt<ContentRange> range = parseContentRange(reply.header("content-range"));
        // An empty file has no first byte to ask for.
        if (reply.status == 416 && offset == 0 && range && !range->first && range->total == 0) break;
        if (reply.status != 206) throw Error(replyMessage(reply));
        if (!range || range->first != offset || (fileSize && range->total != *fileSize)) throw otherPart;
        // The range must match what reached the file: "bytes 1000-1499/2500" calls for exactly 500
        // bytes.
        if (*written != range->last - *range->first + 1) throw cutShort;
        fileSize = range->total;
        // last < total, so the next offset cannot overflow.
        offset = range->last + 1;
        if (offset >= range->total) break;
    }
    if (!file->flush()) throw Error(QStringLiteral("The downloaded file could not be written"));
    file->close();

    const QString name = downloadFileName(item.fileName, item.fileExtension, QString::fromLatin1(contentType));
    // Checks the finished path once more, so the rename below depends on the path itself and not
    // just on how the name was built.
    const Opt<QString> target = inside(folder, name);
    if (!target) throw Error(QStringLiteral("The downloaded file's name is not usable"));
    // The file is closed by now, which some systems require for a rename. QFile::rename does not
    // overwrite, so an existing target makes it fail.
    if (!QFile::rename(partPath, *target)) throw Error(QStringLiteral("The downloaded file could not be stored"));
    ClipboardItem downloaded = item.copyWith({.localPath = *target});
    downloaded.id = item.id;
    co_return downloaded;
}

// A failed request is logged and not reported to the caller. The client is made first, so a
// missing token throws even for an item without a drive file.
QCoro::Task<void> DriveService::deleteDriveFile(ClipboardItem item) {
    std::unique_ptr<DriveAuthClient> client(makeClient());
    auto cleanUp = qScopeGuard([&] { client->close(); });
    if (!item.driveFileId || item.driveFileId->isEmpty()) co_return;
    try {
        const DriveAuthClient::Reply reply = co_await client->send(
            QNetworkRequest(apiUrl(QStringLiteral("drive/v3/files/") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(*item.driveFileId)))),
            "DELETE");
        // Any 2xx counts as deleted; a file that is already gone and answers 404 is logged as a
        // failure.
        if (reply.status < 200 || reply.status >= 300) throw Error(replyMessage(reply));
    } catch (...) {
        qCCritical(driveLog).noquote() << "The drive file could not be deleted:"
                                       << Failure::fromCurrentException().message();
    }
}

} // namespace quillet
