/*
 * Follows clipboard items to and from a backend and checks where they turn into cipher text and
 * back. A create or update goes through CloudClipboardRepository, which has the shared
 * EncryptorService encrypt the item before the data source sends it; SyncRepository decrypts the
 * rows it fetches with the same service. The tests look at both ends, the result handed to the
 * caller and the rows or requests the backend saw. The fixture only signs a user in: each test
 * decides when the encryptor is started, and that order is what most expectations depend on.
 */
#include "cloud/backend/BackendClient.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "cloud/vault/EncryptorService.h"
#include "servers/backend/TestBackend.h"
#include "store/repository/CloudClipboardRepository.h"
#include "store/worker/WorkerRegistry.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::TestBackend;

namespace {

// The cipher texts expected below hold for this secret alone. The same text gives the same cipher
// text each time, which is why they can be compared as fixed strings.
const QString kDataSecret = QStringLiteral("Zy0(aB1)cD2_eF3=gH4?iJ5:kL6;mN7~-+-//79/Pv6+fj39vX08/Lx8A==");

// The backend side of the encryption: what a push sends and what a pull reads back, through
// the real repositories, the real encryptor worker and the backend stand-in on 127.0.0.1.
class EncryptedPushTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        userId = backend.addUser("ann@example.org", "pw");
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "ua",
                                                 dir.filePath("s.json"));
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        encryptor = std::make_shared<EncryptorService>();
        repository = std::make_unique<CloudClipboardRepository>(
            std::make_shared<ClipboardItemRemoteDataSource>(*client), encryptor);
    }
    void TearDown() override {
        // The repository shares ownership of the encryptor and has to go first; otherwise the
        // reset after it would leave the service and its worker alive and the wait for zero
        // workers would fail.
        repository.reset();
        encryptor.reset();
        EXPECT_TRUE(waitUntil([] { return WorkerRegistry::instance().liveCount() == 0; }));
    }
    ClipboardItem item(const QString &text) {
        ClipboardItem i = ClipboardItem::fromText(text, std::nullopt, userId);
        i.deviceId = QStringLiteral("this-device");
        i.id = 42;
        return i;
    }
    QJsonArray itemRows() { return backend.rows(QStringLiteral("clipboard_items")); }

    QTemporaryDir dir;
    TestBackend backend;
    QString userId;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<EncryptorService> encryptor;
    std::unique_ptr<CloudClipboardRepository> repository;
};

} // namespace

TEST_F(EncryptedPushTest, APushWhileTheEncryptorStartsWaitsAndSendsTheTextEncrypted) {
    encryptor->setActive(true);
    // The task is kept, not awaited. The start has begun but needs the event loop to finish, and
    // the next assertion makes sure the push really falls into that gap.
    auto starting = encryptor->startEncryptor(kDataSecret);
    ASSERT_FALSE(encryptor->isRunning());
    const Result<ClipboardItem> pushed = awaitTask(repository->create(item(QStringLiteral("abc"))));
    // The streamed message is evaluated only when the assertion fails, so failure() is not called
    // on a successful result.
    ASSERT_TRUE(pushed.isValue()) << pushed.failure().message().toStdString();
    awaitTask(std::move(starting));

    const QJsonArray rows = itemRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value("text").toString(), QStringLiteral("YMrLlQB0NFc="));
    EXPECT_TRUE(rows[0].toObject().value("encrypted").toBool());
    // The local copy keeps its text in the clear.
    EXPECT_EQ(pushed.value().text, QStringLiteral("abc"));
    EXPECT_FALSE(pushed.value().encrypted);
    EXPECT_TRUE(pushed.value().serverId);
}

TEST_F(EncryptedPushTest, WithoutARunningEncryptorNothingIsPushed) {
    // Active without a start: encryption is wanted, but there is no worker to do it. Create and
    // update must then fail rather than fall back to the plain text.
    encryptor->setActive(true);
    const Result<ClipboardItem> refused = awaitTask(repository->create(item(QStringLiteral("secret text"))));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().message(), QStringLiteral("Encryptor is not running"));
    const Result<ClipboardItem> update = awaitTask(repository->update(item(QStringLiteral("secret text"))));
    ASSERT_TRUE(update.isFailure());
    EXPECT_TRUE(itemRows().isEmpty());
    // Looking at the stored rows is not enough, as a request the backend turned down would leave
    // none. The text must not be in the body of any request.
    for (const auto &request : backend.requests())
        EXPECT_FALSE(request.body.contains("secret text")) << request.path.toStdString();

    // Started and stopped again: still nothing goes out.
    awaitTask(encryptor->startEncryptor(kDataSecret));
    encryptor->stopEncryptor();
    EXPECT_TRUE(awaitTask(repository->create(item(QStringLiteral("secret text")))).isFailure());
    EXPECT_TRUE(itemRows().isEmpty());
}

TEST_F(EncryptedPushTest, PulledRowsAreDecryptedOnTheWayIn) {
    // Encryption is not switched on here: reading encrypted rows needs a running worker, not the
    // active setting.
    awaitTask(encryptor->startEncryptor(kDataSecret));
    ClipboardItem row = ClipboardItem::fromUrl(QStringLiteral("https://example.org"), userId);
    row.deviceId = QStringLiteral("other-device");
    QJsonObject json = row.toJson().toQJsonObject();
    // Has to be later than the since value of the fetch below, or the row would not count as
    // changed.
    json["modified"] = QStringLiteral("2024-03-02T10:00:00.000Z");
    // The cipher text of another link than the one the row was built with, so the expected address
    // can only come from decrypting this field.
    json["url"] = QStringLiteral("adzc4HZLHn3Vag5P7UuxOY47wSrbt+LSEF5wk+vqWOQ=");
    json["encrypted"] = true;
    backend.insertRow(QStringLiteral("clipboard_items"), json);

    SyncRepository sync(std::make_shared<SyncRemoteDataSource>(*client), encryptor);
    const auto pulled = awaitTask(
        sync.fetchChangedItems({.since = *DateTime::parseIso8601("2024-01-01T00:00:00.000Z"), .userId = userId}));
    ASSERT_TRUE(pulled.isValue()) << pulled.failure().message().toStdString();
    ASSERT_EQ(pulled.value().items.size(), 1);
    EXPECT_EQ(pulled.value().items[0].url, QStringLiteral("https://example.org/a?b=c"));
    // The flag must be cleared together with the decryption. An item marked as encrypted is
    // uploaded unchanged, so a stale flag would let the plain link out on the next push.
    EXPECT_FALSE(pulled.value().items[0].encrypted);
}
