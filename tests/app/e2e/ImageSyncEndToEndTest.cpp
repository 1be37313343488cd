// An image copied on the desktop reaches the account with the real program signed in against
// the test backend and the test drive: xclip offers a PNG, the program records it, uploads its
// file to the drive and creates the row with the drive's file id, and the card is synced.

#include "AppProcess.h"
#include "cloud/backend/BackendClient.h"
#include "servers/backend/TestBackend.h"
#include "servers/drive/TestDrive.h"
#include "servers/ntp/TestNtpServer.h"
#include "support/AwaitTask.h"
#include "support/X11TestSupport.h"
#include "ui/browser/list/ClipCardLayout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

using ImageSyncEndToEndTest = WindowManagedAppTest;

QByteArray pngBytes() {
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 90));
    for (int x = 0; x < 48; ++x) picture.setPixelColor(x, x % 32, QColor(240, 240, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The stored image once its row exists, or none.
std::optional<ClipboardItem> syncedImageIn(const QString &dataFolder) {
    for (const ClipboardItem &item : storedItemsIn(dataFolder))
        if (item.type == ClipItemType::media && item.serverId && item.driveFileId && item.lastSynced) return item;
    return std::nullopt;
}

TEST_F(ImageSyncEndToEndTest, ACopiedImageIsUploadedToTheDriveAndItsRowCarriesTheFileId) {
    testbackend::TestBackend backend;
    ASSERT_TRUE(backend.start());
    testdrive::TestDrive drive;
    ASSERT_TRUE(drive.start());
    testntp::TestNtpServer ntp;
    ASSERT_TRUE(ntp.start());
    const QString userId = backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("correct horse"));
    // The drive was connected earlier: the account holds its credentials.
    const QJsonObject token = backend.seedDriveToken(userId, DateTime::nowUtc().toIso8601(), 3600);
    drive.setAccessToken(token.value(QStringLiteral("access_token")).toString());
    // Signed in before the start, as a user who signed in last time.
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    {
        BackendClient client(BackendSettings{backend.url(), backend.apiKey()}, QStringLiteral("Quillet/test"),
                             QDir(dataFolder()).filePath(QStringLiteral("session.json")));
        awaitTask(client.signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("correct horse")));
    }
    environment = withBackend(environment, backend.url(), backend.apiKey(), ntp.hostSetting());
    environment.insert(QStringLiteral("QUILLET_DRIVE_API_ROOT"), drive.url().toString());

    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("Auth State Authenticated")) << app.log().toStdString();
    ASSERT_FALSE(visibleWindow().isEmpty()) << "without a tray the window is shown";

    OwnerProcess copier;
    ASSERT_TRUE(copier.startXclip(pngBytes(), QStringLiteral("image/png")));
    std::optional<ClipboardItem> image;
    ASSERT_TRUE(waitUntil(
        [&] {
            image = syncedImageIn(dataFolder());
            return image.has_value();
        },
        std::chrono::milliseconds(30000)))
        << app.log().toStdString();
    copier.stop();

    // The drive holds the recorded file, byte for byte, under the id the row carries.
    ASSERT_TRUE(image->localPath);
    QFile recorded(*image->localPath);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const std::optional<testdrive::DriveFile> uploaded = drive.file(*image->driveFileId);
    ASSERT_TRUE(uploaded);
    EXPECT_TRUE(uploaded->bytes == recorded.readAll());
    EXPECT_EQ(drive.files().size(), 1);
    const QJsonArray rows = backend.rows(QStringLiteral("clipboard_items"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value("driveFileId").toString(), *image->driveFileId);
    EXPECT_EQ(qint64(rows[0].toObject().value("id").toInteger()), *image->serverId);
    EXPECT_EQ(rows[0].toObject().value("type").toString(), "media");
    // The card of the stored item is drawn synced: no sync strip, nothing in transfer.
    EXPECT_FALSE(showsSyncStrip(*image, true));
    EXPECT_FALSE(image->uploading);
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
}

} // namespace
