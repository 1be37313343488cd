#pragma once

#include "model/ClipboardItem.h"
#include "model/Result.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>

namespace quillet {

class DriveAuthClient;

// Moves the files of file and media items between this device and the drive's application-data
// folder: resumable uploads in chunks of 10,485,760 bytes, downloads streamed into the offline
// folders, deletes. The caller sets the access token before each operation; a running transfer
// keeps the token it started with. All calls come from the main thread.
class DriveService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kChunkSize = 10485760;
    // How many 500, 502 or 503 answers to one chunk end the upload.
    static constexpr int kMaxServerErrors = 6;

    // `apiRoot` is the drive API's root address ("https://…/"); `offlineFolder` the folder whose
    // "files" and "medias" sub-folders downloads land in.
    DriveService(QUrl apiRoot, QString offlineFolder, QObject *parent = nullptr);
    ~DriveService() override;

    void setAccessToken(Opt<QString> token) { m_accessToken = std::move(token); }
    const Opt<QString> &accessToken() const { return m_accessToken; }

    // Uploads the item's local file and answers the item with its new `driveFileId`, or the
    // failure. `progress` gets (sent, total) after every request. A chunk's answer that confirms
    // fewer bytes than were sent (none without a "Range") sends again from there. Throws "No
    // access token provided" when no token is set.
    QCoro::Task<Result<ClipboardItem>> uploadDriveFile(ClipboardItem item,
                                                       std::function<void(qint64, qint64)> progress = {});
    // Downloads the item's drive file and answers the item with its new `localPath`, or the
    // failure. The file is written as "<name>.part" and renamed once complete: every part the
    // drive answered arrived whole, with as many bytes as its range (or, for a whole file, its
    // length) announces; a whole file without a length has the item's `fileSize`, when it has
    // one. A download that fails, is cut short or is stopped leaves no file.
    QCoro::Task<Result<ClipboardItem>> downloadDriveFile(ClipboardItem item);
    // Deletes the item's drive file; errors are only logged. Throws "No access token provided"
    // when no token is set.
    QCoro::Task<void> deleteDriveFile(ClipboardItem item);

    bool pendingDownloadOf(const ClipboardItem &item) const { return m_downloads.contains(item.id); }
    bool pendingUploadOf(const ClipboardItem &item) const { return m_uploads.contains(item.id); }
    // Stops the item's running upload and download at once; each ends with "Already stopped".
    void forgetItemTransfers(const ClipboardItem &item);
    // Stops every running upload and download at once, as forgetItemTransfers does.
    void forgetAllTransfers();

    // How long to wait before sending a chunk again after the `failures`-th server error
    // (1, 2, 4, 8, 16 s); tests shorten the waits and see which were asked for.
    using RetryWait = std::function<std::chrono::milliseconds(std::chrono::milliseconds nominal)>;
    void setRetryWait(RetryWait wait) { m_retryWait = std::move(wait); }
    // A request that moves no byte for this long fails its transfer (60 s); tests shorten it.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

private:
    DriveAuthClient *makeClient();
    QUrl apiUrl(const QString &path) const;
    QCoro::Task<ClipboardItem> upload(DriveAuthClient &client, ClipboardItem item,
                                      std::function<void(qint64, qint64)> progress);
    QCoro::Task<ClipboardItem> download(DriveAuthClient &client, ClipboardItem item, QString partPath);

    QUrl m_apiRoot;
    QString m_offlineFolder;
    QHash<qint64, QPointer<DriveAuthClient>> m_uploads;
    QHash<qint64, QPointer<DriveAuthClient>> m_downloads;
    Opt<QString> m_accessToken;
    RetryWait m_retryWait;
    std::chrono::milliseconds m_transferTimeout{60000};
    QNetworkAccessManager m_network;
};

} // namespace quillet
