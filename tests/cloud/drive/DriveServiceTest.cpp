/*
 * Runs the upload, download and delete paths of DriveService against a TestDrive started for each
 * fixture test, and checks both the results handed back and the requests the drive recorded. The
 * fixture points the service at that drive and at a temporary folder, then replaces the retry wait
 * so that waits are noted rather than slept. Tests arm a fault on the drive, await a transfer, and
 * compare bytes, headers, leftover files and pending state. Further tests drive DriveAuthClient
 * directly, and one feeds the range parsers headers without any server.
 */
#include "cloud/drive/DriveService.h"
#include "cloud/drive/DriveAuthClient.h"
#include "cloud/drive/DriveFileNames.h"
#include "cloud/drive/DriveRanges.h"
#include "model/Errors.h"
#include "servers/drive/TestDrive.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <limits>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testdrive::DriveRequest;
using quillet::testdrive::TestDrive;

namespace {

// The literal ranges in the tests are written for a chunk of 10485760 bytes, whose last byte is
// 10485759; another chunk size means rewriting them.
constexpr qint64 kChunk = DriveService::kChunkSize;
// A limit of one minute for awaiting transfers of several megabytes or ones that have to run into
// a timeout.
constexpr std::chrono::milliseconds kLongTransfer{60000};

// Bytes in a cycle of 251, which no chunk boundary divides, so a chunk out of place shows.
QByteArray patterned(qint64 size, int seed = 7) {
    // 31 is odd, so the 251 values of a cycle are all different: with seed 7 it starts 7, 38, 69.
    // 10485760 leaves a remainder of 235 by 251, so the second chunk starts at place 235 of the
    // cycle and cannot pass for the first. Another seed gives other content of the same length.
    QByteArray cycle(251, Qt::Uninitialized);
    for (int i = 0; i < cycle.size(); ++i) cycle[i] = char((i * 31 + seed) & 0xff);
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size) bytes.append(cycle.constData(), std::min<qint64>(cycle.size(), size - bytes.size()));
    return bytes;
}

// Holds one drive, one service and one folder per test. GoogleTest builds a new fixture for each
// test, so armed faults, recorded requests and stored files do not carry over between tests,
// though they do between the cases inside one test.
class DriveServiceTest : public ::testing::Test {
protected:
    // The drive has to be up before the service is built with its address. A failed start is fatal
    // here, and GoogleTest then skips the test's body.
    void SetUp() override {
        ASSERT_TRUE(drive.start());
        service = std::make_unique<DriveService>(drive.url(), dir.filePath("offline"));
        service->setAccessToken(QStringLiteral("drive-token"));
        // The wait asked for is recorded and zero is returned in its place, so a test can check a
        // back-off of 31 seconds in total without sleeping through it.
        service->setRetryWait([this](std::chrono::milliseconds nominal) {
            waits << nominal;
            return std::chrono::milliseconds(0);
        });
    }

    // The file is named by its size alone, so a second call with the same size writes the same
    // path again, while localId tells the items apart. The content is patterned(size) with the
    // default seed, which lets a test rebuild the expected bytes from the size.
    ClipboardItem mediaFile(qint64 size, qint64 localId = 7) {
        const QString path = dir.filePath(QStringLiteral("source-%1.png").arg(size));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(patterned(size));
        file.close();
        ClipboardItem item = ClipboardItem::fromMedia(path, ".png", "image/png", QStringLiteral("Screenshot"), size,
                                                      QStringLiteral("user-1"));
        item.id = localId;
        return item;
    }
    // Builds an item that exists on the drive but has no local file yet. The size given is 3
    // whatever the drive really holds; tests in which the recorded size matters set fileSize
    // themselves afterwards.
    ClipboardItem onDrive(const QString &fileId, ClipItemType type, Opt<QString> name, Opt<QString> extension,
                          qint64 localId = 9) {
        ClipboardItem item = type == ClipItemType::media
                                 ? ClipboardItem::fromMedia(QString(), QString(), "image/png", name, 3)
                                 : ClipboardItem::fromFile(QString(), QString(), "application/pdf", name, 3);
        // The factory was given an empty path, which is not the same as none. The name and
        // extension are set again below for the same reason, so that a test's std::nullopt reaches
        // the service as a missing value.
        item.localPath = std::nullopt;
        item.fileName = name;
        item.fileExtension = extension;
        item.driveFileId = fileId;
        item.id = localId;
        return item;
    }
    // Leaves out the POST that opens an upload, so the count is the number of chunk attempts,
    // repeats included. A request that is still unanswered is in the list too, with status 0.
    QList<DriveRequest> puts() const {
        QList<DriveRequest> out;
        for (const DriveRequest &r : drive.requests())
            if (r.method == "PUT") out << r;
        return out;
    }
    // Hidden and system entries are listed as well, so a partial file left under a dotted name
    // would be seen. A folder that was never created gives an empty list, like one that was
    // emptied.
    QStringList entries(const QString &sub) const {
        return QDir(dir.filePath("offline/" + sub)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
    TestDrive drive;
    // Declared after the folder and the drive, so it is destroyed before them and does not outlive
    // what it works on.
    std::unique_ptr<DriveService> service;
    // The waits the service asked for, in order; empty means that nothing was retried.
    QList<std::chrono::milliseconds> waits;
};

} // namespace

TEST_F(DriveServiceTest, UploadsInChunksWithTheExactRequests) {
    // The sizes sit on the chunk edges: nothing, one byte, exactly one chunk, one byte more, and
    // two and a half chunks.
    struct Case {
        qint64 size;
        QStringList ranges;
    };
    // Ranges name their last byte, not the one after it: one chunk plus one byte ends in the
    // single-byte range 10485760-10485760. 25 MiB is 26214400 bytes, two full chunks and a rest of
    // 5242880. An empty file has no byte to name and sends a star in place of the range.
    const QList<Case> cases = {
        {0, {"bytes */0"}},
        {1, {"bytes 0-0/1"}},
        {kChunk, {"bytes 0-10485759/10485760"}},
        {kChunk + 1, {"bytes 0-10485759/10485761", "bytes 10485760-10485760/10485761"}},
        {25 * 1024 * 1024,
         {"bytes 0-10485759/26214400", "bytes 10485760-20971519/26214400", "bytes 20971520-26214399/26214400"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // The request counts below are per case, so the previous case's requests must go first.
        drive.clearRequests();
        const ClipboardItem item = mediaFile(c.size);
        QList<QPair<qint64, qint64>> progress;
        const Result<ClipboardItem> result = awaitTask(
            service->uploadDriveFile(item, [&](qint64 sent, qint64 total) { progress << qMakePair(sent, total); }),
            kLongTransfer);
        ASSERT_TRUE(result.isValue()) << result.failure().message().toStdString();
        const ClipboardItem &uploaded = result.value();
        EXPECT_EQ(uploaded.id, item.id);
        ASSERT_TRUE(uploaded.driveFileId);
        const auto stored = drive.file(*uploaded.driveFileId);
        ASSERT_TRUE(stored);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of both sides on a
        // mismatch.
        EXPECT_TRUE(stored->bytes == patterned(c.size));
        EXPECT_EQ(stored->contentType, "image/png");
        // The metadata is compared as text, so the order of the keys and the absence of spaces
        // count. The name is that of the local file, while originalFilename is the item's own
        // name.
        EXPECT_EQ(stored->metadata, QByteArray("{\"name\":\"") + QFileInfo(*item.localPath).fileName().toUtf8() +
                                        "\",\"mimeType\":\"image/png\",\"originalFilename\":\"Screenshot\","
                                        "\"parents\":[\"appDataFolder\"]}");

        const QList<DriveRequest> requests = drive.requests();
        // One request more than there are ranges: the POST that opens the upload comes before the
        // chunks.
        ASSERT_EQ(requests.size(), c.ranges.size() + 1);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/resumable/upload/drive/v3/files");
        EXPECT_EQ(requests[0].query, "uploadType=resumable");
        QStringList ranges;
        for (qsizetype i = 1; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].method, "PUT");
            EXPECT_EQ(requests[i].header("Content-Length").toLongLong(), requests[i].bodySize);
            ranges << QString::fromLatin1(requests[i].header("Content-Range"));
            // 308 tells the sender to go on, so it answers each chunk but the last, and 200 closes
            // the upload. The empty file and the one-chunk file get 200 at once.
            EXPECT_EQ(requests[i].status, i + 1 == requests.size() ? 200 : 308);
        }
        for (const DriveRequest &r : requests) EXPECT_EQ(r.header("Authorization"), "Bearer drive-token");
        EXPECT_EQ(ranges, c.ranges);

        // Progress is reported once per request, the opening POST included, which is why index i
        // here belongs to request i.
        ASSERT_EQ(progress.size(), requests.size());
        for (qsizetype i = 0; i < progress.size(); ++i) {
            EXPECT_EQ(progress[i].second, c.size);
            if (i > 0) {
                EXPECT_GE(progress[i].first, progress[i - 1].first);
            }
        }
        if (c.size == 25 * 1024 * 1024) {
            // Index 2 is the answer to the second chunk. The figure is the last confirmed byte,
            // not a count: two chunks confirmed read 20971519, not 20971520.
            EXPECT_EQ(progress[2].first, 2 * kChunk - 1);
        }
        // A finished upload must drop its pending entry, or the item would still look as if it
        // were in transfer.
        EXPECT_FALSE(service->pendingUploadOf(item));
    }
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(DriveServiceTest, ServerErrorsResendTheChunkAfterGrowingWaits) {
    // Two 503 answers to the first chunk, after which the drive takes it.
    drive.failChunk(1, 503, 2);
    const Result<ClipboardItem> result = awaitTask(service->uploadDriveFile(mediaFile(kChunk + 1)), kLongTransfer);
    ASSERT_TRUE(result.isValue()) << result.failure().message().toStdString();
    // The wait doubles from one second with each further error on the same chunk.
    EXPECT_EQ(waits, (QList<std::chrono::milliseconds>{std::chrono::seconds(1), std::chrono::seconds(2)}));
    QStringList ranges;
    for (const DriveRequest &r : puts())
        ranges << QString::fromLatin1(r.header("Content-Range")) + " " + QString::number(r.status);
    EXPECT_EQ(ranges, (QStringList{"bytes 0-10485759/10485761 503", "bytes 0-10485759/10485761 503",
                                   "bytes 0-10485759/10485761 308", "bytes 10485760-10485760/10485761 200"}));

    // The sixth such answer to one chunk ends the upload; 500 and 502 count the same.
    waits.clear();
    drive.clearRequests();
    // The two faults line up behind each other: three answers of 500, then three of 502. Both are
    // for the second chunk, so the first one passes.
    drive.failChunk(2, 500, 3);
    drive.failChunk(2, 502, 3);
    // A different size and local id keep this upload's file and item apart from those of the first
    // upload.
    const Result<ClipboardItem> failed = awaitTask(service->uploadDriveFile(mediaFile(kChunk + 2, 8)), kLongTransfer);
    ASSERT_TRUE(failed.isFailure());
    // The failure names the status of the last answer, and the sixth was a 502.
    EXPECT_TRUE(failed.failure().message().contains("502")) << failed.failure().message().toStdString();
    // Six attempts have five waits between them, as the last error ends the upload without another
    // wait.
    EXPECT_EQ(waits, (QList<std::chrono::milliseconds>{std::chrono::seconds(1), std::chrono::seconds(2),
                                                       std::chrono::seconds(4), std::chrono::seconds(8),
                                                       std::chrono::seconds(16)}));
    // One accepted PUT for the first chunk and six refused ones for the second.
    EXPECT_EQ(puts().size(), 7);
    EXPECT_EQ(drive.files().size(), 1); // only the first upload's file
}

TEST_F(DriveServiceTest, AStopDuringAStalledChunkEndsAtOnce) {
    drive.stallChunk(2);
    const ClipboardItem item = mediaFile(kChunk + 5);
    // The outcome is shared between the test and the coroutine, so a write stays valid even if a
    // failed assertion has already left the test. It has no value until the upload ends.
    auto outcome = std::make_shared<Opt<Result<ClipboardItem>>>();
    // Everything comes in as a parameter and nothing is captured: parameters are copied into the
    // coroutine's frame, whereas captures live in the lambda object and could be gone when the
    // coroutine resumes.
    auto run = [](DriveService *s, ClipboardItem i,
                  std::shared_ptr<Opt<Result<ClipboardItem>>> out) -> QCoro::Task<void> {
        *out = co_await s->uploadDriveFile(i);
    };
    // A QCoro task starts running when it is called, so the upload is already under way here. The
    // task is kept in a variable while waitUntil lets it progress.
    QCoro::Task<void> running = run(service.get(), item, outcome);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<DriveRequest> p = puts();
            // The second chunk has reached the drive and has no answer yet. Stopping earlier would
            // not test a stop in the middle of a chunk.
            return p.size() == 2 && p[1].status == 0;
        },
        kLongTransfer));
    EXPECT_TRUE(service->pendingUploadOf(item));
    service->forgetItemTransfers(item);
    // The chunk stays stalled, so the upload can only end because it was stopped.
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    ASSERT_TRUE((*outcome)->isFailure());
    EXPECT_EQ((*outcome)->failure().message(), "Already stopped");
    EXPECT_FALSE(service->pendingUploadOf(item));
    EXPECT_TRUE(drive.files().isEmpty());
}

TEST_F(DriveServiceTest, UploadFailuresAreFailures) {
    // A final answer without a file id is no upload.
    drive.setOmitFileId(true);
    // Most errors come back as a failed Result, and this variable is reused for them; the missing
    // token further down is thrown instead.
    Result<ClipboardItem> result = awaitTask(service->uploadDriveFile(mediaFile(3)));
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.failure().message(), "The drive's answer carries no file id");
    drive.setOmitFileId(false);

    // A refused token.
    service->setAccessToken(QStringLiteral("stale"));
    result = awaitTask(service->uploadDriveFile(mediaFile(3)));
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.failure().message().contains("401"));

    // No local file.
    service->setAccessToken(QStringLiteral("drive-token"));
    // The file is deleted after the item was built, so the item still names a path with nothing
    // behind it.
    ClipboardItem missing = mediaFile(3);
    QFile::remove(*missing.localPath);
    EXPECT_TRUE(awaitTask(service->uploadDriveFile(missing)).isFailure());
    // An upload that fails before its first chunk must not leave a pending entry either.
    EXPECT_FALSE(service->pendingUploadOf(missing));

    // Without a token nothing is sent and the caller gets the error itself.
    service->setAccessToken(std::nullopt);
    // Emptied here so that the check at the end covers both the upload and the delete that were
    // tried without a token.
    drive.clearRequests();
    // The missing token arrives as a thrown Error, not as a failed Result, so the line after the
    // call is reached only if nothing was thrown.
    try {
        awaitTask(service->uploadDriveFile(mediaFile(3)));
        ADD_FAILURE() << "uploaded without a token";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "No access token provided");
    }
    EXPECT_THROW(awaitTask(service->deleteDriveFile(onDrive("x", ClipItemType::file, "a", ".pdf"))), Error);
    EXPECT_TRUE(drive.requests().isEmpty());
}

TEST_F(DriveServiceTest, DownloadsLandByteForByteInTheirFolder) {
    // The two files have different seeds as well as sizes, so content delivered to the wrong item
    // would not match.
    const QByteArray image = patterned(3 * 1024 * 1024 + 17, 3);
    const QByteArray pdf = patterned(1000, 5);
    const QString imageId = drive.addFile(image, "image/png");
    const QString pdfId = drive.addFile(pdf, "application/pdf");

    // No extension of its own: the content type's.
    const Result<ClipboardItem> media =
        awaitTask(service->downloadDriveFile(onDrive(imageId, ClipItemType::media, "Shot", std::nullopt)));
    ASSERT_TRUE(media.isValue()) << media.failure().message().toStdString();
    ASSERT_TRUE(media.value().localPath);
    const QFileInfo mediaFile(*media.value().localPath);
    // Media and other files go to separate folders, medias and files, chosen by the item's type.
    EXPECT_EQ(mediaFile.absolutePath(), QFileInfo(dir.filePath("offline/medias")).absoluteFilePath());
    // Only the end is compared, because the stored name starts with a prefix the test does not
    // know in advance.
    EXPECT_TRUE(mediaFile.fileName().endsWith("_Shot.png")) << mediaFile.fileName().toStdString();
    QFile read(mediaFile.filePath());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_TRUE(read.readAll() == image);
    // The returned item is still the one asked for: 9 is the default local id of onDrive.
    EXPECT_EQ(media.value().id, 9);

    const Result<ClipboardItem> file =
        awaitTask(service->downloadDriveFile(onDrive(pdfId, ClipItemType::file, "Report", ".pdf")));
    ASSERT_TRUE(file.isValue());
    EXPECT_EQ(QFileInfo(*file.value().localPath).absolutePath(),
              QFileInfo(dir.filePath("offline/files")).absoluteFilePath());
    EXPECT_TRUE(file.value().localPath->endsWith("_Report.pdf"));
    QFile readPdf(*file.value().localPath);
    ASSERT_TRUE(readPdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(readPdf.readAll() == pdf);
    const DriveRequest get = drive.requests().last();
    EXPECT_EQ(get.path, "/drive/v3/files/" + pdfId);
    EXPECT_EQ(get.query, "alt=media");
    EXPECT_FALSE(service->pendingDownloadOf(file.value()));

    // A large file comes in parts of one chunk each, so no more than a chunk is held; an empty
    // one has no part to ask for.
    struct Case {
        qint64 size;
        QStringList ranges;
    };
    // The end asked for is not cut to the file's size: for 20971525 bytes the third part holds 5
    // bytes but is still asked for as 20971520-31457279. The empty file takes one request, whose
    // answer shows that there is nothing to fetch.
    const QList<Case> cases = {
        {2 * kChunk + 5, {"bytes=0-10485759", "bytes=10485760-20971519", "bytes=20971520-31457279"}},
        {0, {"bytes=0-10485759"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = patterned(c.size, 11);
        const QString id = drive.addFile(bytes, "application/octet-stream");
        drive.clearRequests();
        const Result<ClipboardItem> big =
            awaitTask(service->downloadDriveFile(onDrive(id, ClipItemType::file, "big", ".bin")), kLongTransfer);
        ASSERT_TRUE(big.isValue()) << big.failure().message().toStdString();
        QStringList ranges;
        for (const DriveRequest &r : drive.requests()) ranges << QString::fromLatin1(r.header("Range"));
        EXPECT_EQ(ranges, c.ranges);
        QFile stored(*big.value().localPath);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_TRUE(stored.readAll() == bytes);
    }
}

TEST_F(DriveServiceTest, HostileNamesStayInsideTheFolder) {
    const QString id = drive.addFile("abc", "image/png");
    struct Case {
        Opt<QString> name;
        Opt<QString> extension;
        QString endsWith;
    };
    // Slashes and line breaks become underscores, so a name cannot lead to another folder. An
    // extension that holds a slash, or runs to 41 characters with its dot, gives way to the
    // content type's .png. A missing name leaves nothing between the prefix's underscore and the
    // extension.
    const QList<Case> cases = {
        {"../../.config/autostart/x", ".desktop", "_____.config_autostart_x.desktop"},
        {"line\nbreak", ".png", "_line_break.png"},
        {"long", "." + QString(40, 'e'), "_long.png"},
        {"dots", "./../x", "_dots.png"},
        {"..", std::nullopt, "_.png"},
        {std::nullopt, ".txt", "_.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)").toStdString());
        const Result<ClipboardItem> r =
            awaitTask(service->downloadDriveFile(onDrive(id, ClipItemType::media, c.name, c.extension)));
        ASSERT_TRUE(r.isValue()) << r.failure().message().toStdString();
        const QFileInfo info(*r.value().localPath);
        // The folder is worked out from the stored path, so a name that climbed out of medias
        // would show here.
        EXPECT_EQ(info.absolutePath(), QFileInfo(dir.filePath("offline/medias")).absoluteFilePath());
        EXPECT_FALSE(info.fileName().contains('\n'));
        EXPECT_TRUE(info.fileName().endsWith(c.endsWith)) << info.fileName().toStdString();
        EXPECT_TRUE(info.exists());
    }
    // Two steps up from offline/medias is the temporary folder itself, which is where the first
    // case's name would have led.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(".config")));
    // The parameter after the semicolon does not keep the type from being recognised, and a type
    // without a known extension gives none rather than a made-up one.
    EXPECT_EQ(extensionForContentType("image/png; charset=binary"), ".png");
    EXPECT_EQ(extensionForContentType("application/x-unknown-thing"), std::nullopt);
}

TEST_F(DriveServiceTest, AFailedOrStoppedDownloadLeavesNoFile) {
    // Not on the drive.
    const Result<ClipboardItem> missing =
        awaitTask(service->downloadDriveFile(onDrive("gone", ClipItemType::file, "a", ".pdf")));
    ASSERT_TRUE(missing.isFailure());
    EXPECT_TRUE(missing.failure().message().contains("404"));
    EXPECT_TRUE(entries("files").isEmpty());

    // Nothing to download for a text, or without a drive file.
    EXPECT_EQ(awaitTask(service->downloadDriveFile(ClipboardItem::fromText("t"))).failure(),
              Failure::driveNotAvailable());
    ClipboardItem noId = onDrive("x", ClipItemType::file, "a", ".pdf");
    noId.driveFileId = std::nullopt;
    EXPECT_EQ(awaitTask(service->downloadDriveFile(noId)).failure(), Failure::driveNotAvailable());

    // Two downloads run side by side until each is stopped.
    drive.stallDownloadsAfter(1024);
    // One drive file serves both downloads. The items differ in their local id, 21 and 22, and the
    // checks below show that transfers are told apart by item and not by drive file.
    const QString id = drive.addFile(patterned(4 * 1024 * 1024), "image/png");
    const ClipboardItem first = onDrive(id, ClipItemType::media, "one", ".png", 21);
    const ClipboardItem second = onDrive(id, ClipItemType::media, "two", ".png", 22);
    // Results are appended as the downloads end, so index 0 belongs to the one stopped first.
    auto outcomes = std::make_shared<QList<Result<ClipboardItem>>>();
    auto run = [](DriveService *s, ClipboardItem i,
                  std::shared_ptr<QList<Result<ClipboardItem>>> out) -> QCoro::Task<void> {
        out->append(co_await s->downloadDriveFile(i));
    };
    QCoro::Task<void> a = run(service.get(), first, outcomes);
    QCoro::Task<void> b = run(service.get(), second, outcomes);
    // Waits until both downloads have bytes on disk. Without this the empty folder at the end
    // would prove nothing, as no file might have been created yet.
    ASSERT_TRUE(waitUntil([&] {
        int partial = 0;
        for (const QFileInfo &f : QDir(dir.filePath("offline/medias")).entryInfoList(QDir::Files))
            if (f.size() > 0) ++partial;
        return partial == 2;
    }));
    EXPECT_TRUE(service->pendingDownloadOf(first));
    EXPECT_TRUE(service->pendingDownloadOf(second));
    service->forgetItemTransfers(first);
    ASSERT_TRUE(waitUntil([&] { return outcomes->size() == 1; }));
    EXPECT_FALSE(service->pendingDownloadOf(first));
    // Stopping one item must leave the other one's transfer running.
    EXPECT_TRUE(service->pendingDownloadOf(second));
    EXPECT_EQ(outcomes->at(0).failure().message(), "Already stopped");
    service->forgetItemTransfers(second);
    ASSERT_TRUE(waitUntil([&] { return outcomes->size() == 2; }));
    EXPECT_TRUE(entries("medias").isEmpty());
}

TEST_F(DriveServiceTest, DeletesAndLogsWithoutSecrets) {
    // Set up before the first call, so the token check at the end covers the messages of both
    // deletes.
    LogCapture log(QStringLiteral("quillet.drive"));
    const QString id = drive.addFile("x", "text/plain");
    awaitTask(service->deleteDriveFile(onDrive(id, ClipItemType::file, "a", ".txt")));
    EXPECT_FALSE(drive.file(id));
    EXPECT_EQ(drive.requests().last().method, "DELETE");
    EXPECT_EQ(drive.requests().last().path, "/drive/v3/files/" + id);
    // Gone already: only logged.
    awaitTask(service->deleteDriveFile(onDrive(id, ClipItemType::file, "a", ".txt")));
    EXPECT_TRUE(log.joined().contains("404"));
    // A request without a recorded total reports 0 of 1.
    EXPECT_TRUE(log.all().contains("Transfered: 0 / 1 bytes"));
    EXPECT_FALSE(log.joined().contains("drive-token"));
}

TEST_F(DriveServiceTest, TheClientCountsConfirmedBytesAndStops) {
    QNetworkAccessManager network;
    DriveAuthClient client(network, QStringLiteral("drive-token"));
    // Records the total, 4 MiB, of which only the first MiB is sent below.
    client.uploadProgressStream(4 * 1024 * 1024);
    QNetworkRequest open(drive.url().resolved(QUrl("resumable/upload/drive/v3/files?uploadType=resumable")));
    open.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const auto opened = awaitTask(client.send(open, "POST", "{\"name\":\"n\"}"));
    ASSERT_EQ(opened.status, 200);
    // The answer to the POST names the upload's own address in its Location header, and the chunks
    // go there.
    const QUrl session(QString::fromLatin1(opened.header("location")));
    QNetworkRequest put(session);
    put.setRawHeader("Content-Range", "bytes 0-1048575/4194304");
    const auto first = awaitTask(client.send(put, "PUT", patterned(1048576)));
    EXPECT_EQ(first.status, 308);
    EXPECT_EQ(first.header("range"), "bytes=0-1048575");
    // As with the service's progress, this is the last confirmed byte: 1048576 bytes sent read as
    // 1048575.
    EXPECT_EQ(client.sent(), 1048575);
    // A reply without a range leaves the count.
    const auto other =
        awaitTask(client.send(QNetworkRequest(drive.url().resolved(QUrl("drive/v3/files/none"))), "GET"));
    EXPECT_EQ(other.status, 404);
    EXPECT_EQ(client.sent(), 1048575);
    // Closing is final for the client: a later send throws the same message that a stopped
    // transfer reports.
    client.close();
    try {
        awaitTask(client.send(put, "PUT", patterned(1)));
        ADD_FAILURE() << "sent through a closed client";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "Already stopped");
    }
}

TEST_F(DriveServiceTest, LongNamesAreCutToTheStoresByteLimitAtWholeCharacters) {
    const QString cjk = QString::fromUtf8("漢");     // 3 bytes in UTF-8
    const QString emoji = QString::fromUtf8("😀");    // a surrogate pair, 4 bytes
    const QString accented = QString::fromUtf8("é"); // 2 bytes
    struct Case {
        QString name;
        Opt<QString> extension;
    };
    // The leading a, ab and abc shift where the wide characters begin, so the limit falls at
    // different places inside a character. The cases also mix widths of one to four bytes, a
    // missing extension and a long one of 17 characters that must survive the cut.
    const QList<Case> cases = {
        {cjk.repeated(72), ".png"},
        {cjk.repeated(100), ".png"},
        {QStringLiteral("a") + cjk.repeated(100), ".png"},
        {QStringLiteral("ab") + emoji.repeated(80), ".png"},
        {QStringLiteral("abc") + emoji.repeated(80), std::nullopt},
        {accented.repeated(200), ".abcdefghijklmnop"},
        {QString(300, 'n'), ".txt"},
        {emoji.repeated(3) + QChar(0xd800) + cjk.repeated(90), ".png"}, // an unpaired surrogate
    };
    const QString id = drive.addFile("abc", "image/png");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.left(8).toStdString());
        const QString name = downloadFileName(c.name, c.extension, QStringLiteral("image/png"));
        const QByteArray utf8 = name.toUtf8();
        // The widest character takes 4 bytes, so after a correct cut at most 3 bytes can stay
        // unused; a fourth free byte would have held one more.
        EXPECT_LE(utf8.size(), kMaxStoredNameBytes);
        // Cut no shorter than needed: one more character would not fit.
        EXPECT_GT(utf8.size(), kMaxStoredNameBytes - 4);
        // Half of a surrogate pair has no UTF-8 form and would come back as a replacement
        // character, so the round trip fails if a cut split a pair.
        EXPECT_EQ(QString::fromUtf8(utf8), name) << "not whole characters";
        const QString extension = c.extension.value_or(QStringLiteral(".png"));
        ASSERT_TRUE(name.endsWith(extension));
        // Skips the 37 characters of the prefix and takes off the extension, which leaves what was
        // kept of the given name.
        const QString kept = name.mid(37).chopped(extension.size());
        // The kept part must be an unchanged beginning of the name. The case with the unpaired
        // surrogate is exempt, because that character cannot be stored as it is.
        EXPECT_TRUE(c.name.startsWith(kept) || c.name.contains(QChar(0xd800)));
        EXPECT_FALSE(kept.isEmpty());
        // An emoji is itself made of surrogates, so names that hold one are left to the round trip
        // above.
        for (const QChar ch : name) EXPECT_FALSE(ch.isSurrogate() && !name.contains(emoji)) << "a lone surrogate";

        // And the file can be stored under it.
        const Result<ClipboardItem> r =
            awaitTask(service->downloadDriveFile(onDrive(id, ClipItemType::media, c.name, c.extension)));
        ASSERT_TRUE(r.isValue()) << r.failure().message().toStdString();
        EXPECT_TRUE(QFileInfo(*r.value().localPath).isFile());
        EXPECT_LE(QFileInfo(*r.value().localPath).fileName().toUtf8().size(), kMaxStoredNameBytes);
    }
    // A name that fits is kept whole.
    EXPECT_EQ(safeFileNamePart(cjk.repeated(5), 15), cjk.repeated(5));
    // 14 bytes hold four characters of 3 bytes; the fifth would need 15.
    EXPECT_EQ(safeFileNamePart(cjk.repeated(5), 14), cjk.repeated(4));
    // One emoji uses 4 of the 7 bytes, and the 3 left over are too few for half of the next to be
    // worth keeping.
    EXPECT_EQ(safeFileNamePart(emoji.repeated(2), 7), emoji);
}

TEST_F(DriveServiceTest, ADownloadCutShortFailsAndLeavesNoFile) {
    // 307200 bytes, far less than a chunk, so the first part already covers the whole file and a
    // cut at 100 KiB falls inside it.
    constexpr qint64 kSize = 300 * 1024;
    const QString id = drive.addFile(patterned(kSize, 13), "application/pdf");
    // The body that stops after its head is ended by this timeout alone, so it is kept short.
    service->setTransferTimeout(std::chrono::milliseconds(1500));
    struct Case {
        const char *what;
        std::function<void()> fault;
        // Whether the answer itself shows it is short (else only the range can tell).
        bool clientSees;
    };
    // The second argument false leaves the length out of the answer. With a length, a closed
    // connection shows as too few bytes; without one it looks like a normal end, and the service
    // must compare with the part's range or the item's size.
    const QList<Case> cases = {
        {"the connection closes in the middle of a part", [&] { drive.cutDownloadsAfter(100 * 1024); }, true},
        {"a part without a length ends early", [&] { drive.cutDownloadsAfter(100 * 1024, false); }, false},
        {"a part ends at once after its head", [&] { drive.cutDownloadsAfter(0, false); }, false},
        {"the whole file cut in the middle",
         [&] {
             // The drive now answers with the whole file instead of the part asked for, so no part
             // range describes what should arrive.
             drive.setIgnoreDownloadRanges(true);
             drive.cutDownloadsAfter(100 * 1024);
         },
         true},
        {"the whole file without a length cut in the middle",
         [&] {
             drive.setIgnoreDownloadRanges(true);
             drive.cutDownloadsAfter(100 * 1024, false);
         },
         false},
        {"the body stops after the head", [&] { drive.stallDownloadsAfter(1024); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.fault();
        if (c.clientSees) {
            // The client's own answer is an error, not a reply with a status.
            QNetworkAccessManager network;
            DriveAuthClient client(network, QStringLiteral("drive-token"));
            client.setTransferTimeout(std::chrono::milliseconds(1500));
            QNetworkRequest get(drive.url().resolved(QUrl("drive/v3/files/" + id + "?alt=media")));
            get.setRawHeader("Range", "bytes=0-10485759");
            qint64 sunk = 0;
            // Counts the bytes handed over before the error; the content does not matter here.
            const auto counting = [&sunk](const QByteArray &bytes) {
                sunk += bytes.size();
                return QString();
            };
            EXPECT_THROW(awaitTask(client.send(get, "GET", {}, counting), kLongTransfer), Error);
            // Some bytes may have come through before the error, but not the full file.
            EXPECT_LT(sunk, kSize);
        }
        ClipboardItem item = onDrive(id, ClipItemType::file, "Report", ".pdf");
        // Replaces the 3 from onDrive with the true size. For a whole file sent without a length
        // it is what shows that the end came early.
        item.fileSize = kSize;
        const Result<ClipboardItem> r = awaitTask(service->downloadDriveFile(item), kLongTransfer);
        // The text after the check is evaluated only when the check fails, so value() is not
        // called on a failed result.
        EXPECT_TRUE(r.isFailure()) << "stored " << QFileInfo(r.value().localPath.value_or("")).size() << " bytes";
        EXPECT_TRUE(entries("files").isEmpty()) << entries("files").join(", ").toStdString();
        EXPECT_FALSE(service->pendingDownloadOf(item));
        // Faults stay armed on the drive until they are reset, so each case has to hand the next
        // one a drive that answers in full.
        drive.cutDownloadsAfter(-1);
        drive.setIgnoreDownloadRanges(false);
    }
    // Whole again, the same file downloads.
    const Result<ClipboardItem> whole =
        awaitTask(service->downloadDriveFile(onDrive(id, ClipItemType::file, "R", ".pdf")));
    ASSERT_TRUE(whole.isValue()) << whole.failure().message().toStdString();
    QFile stored(*whole.value().localPath);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll() == patterned(kSize, 13));
}

// A whole file answered without a length ends when its connection closes, early or not: it is
// kept only with the size its item recorded, or when the item recorded none.
TEST_F(DriveServiceTest, AWholeFileWithoutALengthIsHeldToTheItemsSize) {
    constexpr qint64 kSize = 200 * 1024;
    const QString id = drive.addFile(patterned(kSize, 5), "application/pdf");
    drive.setIgnoreDownloadRanges(true);
    // -1 means no cut, and false leaves out the length: the answer is complete but does not say
    // so.
    drive.cutDownloadsAfter(-1, false);
    struct Case {
        const char *what;
        Opt<qint64> fileSize;
        bool kept;
    };
    // The recorded size must match exactly: for 204800 bytes received, both 204801 and 204799 are
    // refused.
    const QList<Case> cases = {
        {"the recorded size", kSize, true},
        {"no recorded size", std::nullopt, true},
        {"a recorded size one byte larger", kSize + 1, false},
        {"a recorded size one byte smaller", kSize - 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardItem item = onDrive(id, ClipItemType::file, "Whole", ".pdf");
        item.fileSize = c.fileSize;
        const Result<ClipboardItem> r = awaitTask(service->downloadDriveFile(item), kLongTransfer);
        ASSERT_EQ(r.isValue(), c.kept) << (r.isFailure() ? r.failure().message().toStdString() : "kept");
        // A part would be answered with 206, so this makes sure the case ran along the intended
        // path.
        EXPECT_EQ(drive.requests().last().status, 200) << "the whole file, not a part";
        if (!c.kept) {
            EXPECT_TRUE(entries("files").isEmpty()) << entries("files").join(", ").toStdString();
            continue;
        }
        QFile stored(*r.value().localPath);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_TRUE(stored.readAll() == patterned(kSize, 5));
        // Removed so that the empty-folder check of a later case sees that case's leftovers alone.
        stored.remove();
    }
}

TEST_F(DriveServiceTest, ADownloadPartOutsideItsFileFails) {
    const QString id = drive.addFile(patterned(1000), "application/pdf");
    // The answers carry 1000 bytes for a request from byte 0. 0-999/999 ends past its own total,
    // 0-1999/2000 promises twice what arrives, 5-999/1000 starts at the wrong byte, and the last
    // two carry signs that a range may not have.
    const QList<QByteArray> ranges = {
        "bytes 0-9223372036854775807/9223372036854775807", // its last byte + 1 does not fit
        "bytes 0-9223372036854775806/9223372036854775807", // more than was sent
        "bytes 0-99999999999999999999/100000000000000000000",
        "bytes 0-999/999",
        "bytes 0-1999/2000",
        "bytes 5-999/1000",
        "bytes -0-999/1000",
        "bytes 0-999/-1000",
    };
    for (const QByteArray &range : ranges) {
        SCOPED_TRACE(range.toStdString());
        drive.setDownloadContentRange(range);
        const Result<ClipboardItem> r =
            awaitTask(service->downloadDriveFile(onDrive(id, ClipItemType::file, "a", ".pdf")));
        EXPECT_TRUE(r.isFailure());
        EXPECT_TRUE(entries("files").isEmpty());
    }
}

TEST_F(DriveServiceTest, AChunkAnswerWithoutARangeSendsTheUploadAgainFromItsStart) {
    // The second chunk is answered with 308 and no range, which means that the drive confirms
    // nothing of the upload.
    drive.loseChunk(2);
    const ClipboardItem item = mediaFile(kChunk + 1);
    const Result<ClipboardItem> result = awaitTask(service->uploadDriveFile(item), kLongTransfer);
    ASSERT_TRUE(result.isValue()) << result.failure().message().toStdString();
    // The repeated chunks must replace the lost ones: if they had been added to them, the stored
    // file would be longer than the source.
    EXPECT_TRUE(drive.file(*result.value().driveFileId)->bytes == patterned(kChunk + 1));
    QStringList ranges;
    for (const DriveRequest &r : puts())
        ranges << QString::fromLatin1(r.header("Content-Range")) + " " + QString::number(r.status);
    // The lost second chunk sends the upload back to byte 0, not just to that chunk, so the first
    // chunk goes out twice.
    EXPECT_EQ(ranges, (QStringList{"bytes 0-10485759/10485761 308", "bytes 10485760-10485760/10485761 308",
                                   "bytes 0-10485759/10485761 308", "bytes 10485760-10485760/10485761 200"}));

    // A drive that keeps losing the upload ends it after six answers that took it no further.
    drive.clearRequests();
    // One call arms one loss, so the loop arms as many as the service puts up with.
    for (int i = 0; i < DriveService::kMaxServerErrors; ++i) drive.loseChunk(1);
    // Five bytes fit in one chunk, so each attempt is a single PUT and the number of PUTs equals
    // the number of attempts.
    const Result<ClipboardItem> lost = awaitTask(service->uploadDriveFile(mediaFile(5, 8)), kLongTransfer);
    ASSERT_TRUE(lost.isFailure());
    EXPECT_EQ(lost.failure().message(), "The drive did not take the upload's bytes");
    EXPECT_EQ(puts().size(), DriveService::kMaxServerErrors);
}

TEST_F(DriveServiceTest, AChunkAnswerWithARangeOutsideTheUploadFails) {
    // The upload is 10485761 bytes long, so its last byte is 10485760 and 0-10485761 is one too
    // far. The others overflow 64 bits, start at a byte other than 0, run backwards, or hold a
    // sign or hex digits where plain digits belong.
    const QList<QByteArray> ranges = {
        "bytes=0-9223372036854775807",
        "bytes=5-9223372036854775807",
        "bytes=0-99999999999999999999",
        "bytes=0-10485761",
        "bytes=0--1",
        "bytes=9-3",
        "bytes=-1-5",
        "bytes=+0-5",
        "bytes=0-0x10",
    };
    for (const QByteArray &range : ranges) {
        SCOPED_TRACE(range.toStdString());
        drive.answerChunkWithRange(1, range);
        const Result<ClipboardItem> r = awaitTask(service->uploadDriveFile(mediaFile(kChunk + 1)), kLongTransfer);
        ASSERT_TRUE(r.isFailure());
        EXPECT_TRUE(r.failure().message().startsWith("The drive's range")) << r.failure().message().toStdString();
    }
}

// Every header built from numbers at and beyond the 64-bit limits and from malformed pieces:
// what is taken is a range inside its file, everything else is refused, and nothing overflows
// (run under the sanitizers).
TEST(DriveRangesTest, HeadersFromTheEdgesOfSixtyFourBitsAreReadOrRefused) {
    // The middle values stand around the largest signed 64-bit number, 9223372036854775807: one
    // below, itself, and one above, followed by 2 to the power of 64 and a longer number. The rest
    // are forms a lenient number parser might accept, such as a sign, a space, hex or an exponent.
    const QList<QByteArray> numbers = {"0",
                                       "1",
                                       "9",
                                       "10485759",
                                       "9223372036854775806",
                                       "9223372036854775807",
                                       "9223372036854775808",
                                       "18446744073709551616",
                                       "99999999999999999999999",
                                       "-1",
                                       "+1",
                                       " 1",
                                       "0x10",
                                       "1e3",
                                       "",
                                       "*"};
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // With a total of 0 no confirmed byte can lie inside the file, so a range that was accepted
    // would fail the check below.
    const QList<qint64> totals = {0, 1, 10, 10485760, kMax};
    // Counts the headers that were accepted; a parser that refused everything would otherwise pass
    // this test.
    int taken = 0;
    for (const QByteArray &a : numbers) {
        for (const QByteArray &b : numbers) {
            const QByteArray confirmed = "bytes=" + a + '-' + b;
            try {
                const ConfirmedRange r = parseConfirmedRange(confirmed);
                EXPECT_TRUE(r.first >= 0 && r.first <= r.last) << confirmed.toStdString();
                // Writing the numbers back must give the same text, so a header like bytes=+1-9
                // may not be quietly read as 1-9.
                EXPECT_EQ(confirmed, "bytes=" + QByteArray::number(r.first) + '-' + QByteArray::number(r.last));
                ++taken;
            } catch (const FormatError &) {
            }
            for (const qint64 total : totals) {
                try {
                    // The result is the byte to send next, one after the last confirmed. It
                    // therefore lies between 1 and the total, and the range has to begin at 0,
                    // since a later start would leave a gap.
                    const qint64 next = confirmedEnd(confirmed, total);
                    EXPECT_TRUE(next >= 1 && next <= total && a == "0") << confirmed.toStdString();
                } catch (const FormatError &) {
                }
            }
            for (const QByteArray &c : numbers) {
                const QByteArray content = "bytes " + a + '-' + b + '/' + c;
                if (const Opt<ContentRange> r = parseContentRange(content)) {
                    // The first byte is optional because the star form has none. The headers built
                    // here have a dash between two pieces, so one that is accepted must have it.
                    ASSERT_TRUE(r->first) << content.toStdString();
                    EXPECT_TRUE(*r->first >= 0 && *r->first <= r->last && r->last < r->total) << content.toStdString();
                    ++taken;
                }
            }
        }
    }
    EXPECT_GT(taken, 0);

    // Named cases, with what they are read as.
    struct Confirmed {
        QByteArray header;
        qint64 total;
        Opt<qint64> next; // none: refused
    };
    // No header at all means nothing is confirmed, so sending starts at 0. For a total of 10, the
    // last byte 9 gives 10 and is the end, while 10 is refused. 9223372036854775806 is the highest
    // last byte whose successor still fits in 64 bits.
    const QList<Confirmed> confirmedCases = {
        {"", 10, 0},
        {"bytes=0-0", 10, 1},
        {"bytes=0-9", 10, 10},
        {"bytes=0-10", 10, std::nullopt},
        {"bytes=0-9223372036854775806", kMax, kMax},
        {"bytes=0-9223372036854775807", kMax, std::nullopt},
        {"bytes=1-5", 10, std::nullopt},
        {"bytes=0-", 10, std::nullopt},
        {"bytes 0-5", 10, std::nullopt},
        {"bytes=0-5-6", 10, std::nullopt},
    };
    for (const Confirmed &c : confirmedCases) {
        SCOPED_TRACE(c.header.toStdString());
        // Stays empty when the parser throws, which is how a refusal is compared with the expected
        // none.
        Opt<qint64> next;
        try {
            next = confirmedEnd(c.header, c.total);
        } catch (const FormatError &) {
        }
        EXPECT_EQ(next, c.next);
    }
    struct Content {
        QByteArray header;
        bool taken;
    };
    // The star form is taken with any total, as it names no bytes. Otherwise the last byte must be
    // below the total and not before the first, and a space, not an equals sign, must follow the
    // unit.
    const QList<Content> contentCases = {
        {"bytes 0-9/10", true},
        {"bytes */0", true},
        {"bytes */10", true},
        {"bytes 0-9223372036854775806/9223372036854775807", true},
        {"bytes 0-9223372036854775807/9223372036854775807", false},
        {"bytes 9-0/10", false},
        {"bytes 0-10/10", false},
        {"bytes 0-9/", false},
        {"bytes 0-9", false},
        {"bytes=0-9/10", false},
    };
    for (const Content &c : contentCases)
        EXPECT_EQ(parseContentRange(c.header).has_value(), c.taken) << c.header.toStdString();
}

TEST_F(DriveServiceTest, TheClientRefusesAConfirmedCountBeyondSixtyFourBits) {
    QNetworkAccessManager network;
    DriveAuthClient client(network, QStringLiteral("drive-token"));
    QNetworkRequest open(drive.url().resolved(QUrl("resumable/upload/drive/v3/files?uploadType=resumable")));
    const auto opened = awaitTask(client.send(open, "POST", "{\"name\":\"n\"}"));
    ASSERT_EQ(opened.status, 200);
    QNetworkRequest put(QUrl(QString::fromLatin1(opened.header("location"))));
    put.setRawHeader("Content-Range", "bytes 0-1048575/4194304");
    awaitTask(client.send(put, "PUT", patterned(1048576)));
    // The overflow below depends on this count: it has to be above zero before the second answer
    // comes.
    ASSERT_EQ(client.sent(), 1048575);
    // No total is recorded, so only the sum itself can tell.
    drive.answerChunkWithRange(2, "bytes=2-9223372036854775807");
    // The second MiB, bytes 1048576 to 2097151. Its answer names the largest 64-bit number as its
    // last byte, so adding it to the count already held would overflow.
    put.setRawHeader("Content-Range", "bytes 1048576-2097151/4194304");
    try {
        awaitTask(client.send(put, "PUT", patterned(1048576)));
        ADD_FAILURE() << "took a count beyond 64 bits";
    } catch (const FormatError &e) {
        EXPECT_EQ(e.message(), "The drive's range lies outside the file");
    }
    // The refused answer must leave the count as it was, with no part of the bad range added.
    EXPECT_EQ(client.sent(), 1048575);
}
