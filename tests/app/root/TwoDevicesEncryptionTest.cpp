// Two devices of one account against the same test backend, each with its own data folder,
// session, database, settings, vault, encryptor, cloud persistence, sync manager and root
// listeners, as the program wires them. What one device copies with "Encrypt Clipboard" on
// reaches the account encrypted and shows in the clear on the other once its key is imported.

#include "app/root/RootListeners.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveService.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/tables/ClipboardItemRemoteDataSource.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "cloud/vault/EncryptorService.h"
#include "servers/backend/TestBackend.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/CloudClipboardRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/worker/WorkerRegistry.h"
#include "support/AwaitTask.h"
#include "support/FakeClipboardPort.h"
#include "ui/vault/VaultHolder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::TestBackend;

namespace {

// The test runs both devices in one process and drives them by awaiting tasks and polling for what
// the listeners do afterwards. startDevice builds a device from its client upwards and loads the
// settings last, once the root listeners are there to react to them. Device a makes a key, exports
// it, switches encryption on and saves a text; the test then reads the raw row from the backend.
// Device b pulls that row, imports the key from the same file and has to end up with the clear
// text. TearDown takes the devices apart and waits until no worker is left.
const QString kEmail = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("pw");
// The digits are searched for on their own later, so a row that leaked just part of the text would
// fail too.
const QString kSecretText = QStringLiteral("the door code is 4711");

// The pointers stay null until startDevice fills them. Members are destroyed in reverse order, so
// the folder is removed after the database and cache that keep their files in it. The dialog
// callbacks hold a reference to the device, so it has to stay where it is.
struct Device {
    QString name;
    QTemporaryDir dir;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<EncryptorService> encryptor;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<CloudPersistanceHolder> cloud;
    std::shared_ptr<SyncManagerHolder> sync;
    std::shared_ptr<VaultHolder> vault;
    std::unique_ptr<RootListeners> root;
    Opt<QString> keyFile; // what the save and open dialogs answer

    // Reads the database anew on each call, so a polling condition sees rows change. The list may
    // be empty: check its size before calling first().
    QList<ClipboardItem> items() const { return db->clipboardItems().query().findAll(); }
};

class TwoDevicesEncryptionTest : public ::testing::Test {
protected:
    // The account has to exist before startDevice, which signs in with these credentials.
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        backend.addUser(kEmail, kPassword, QJsonObject{{"display_name", "Ann"}});
    }
    // The root listeners go first, since they hold the other services and react to them. The
    // encryptor follows the offline and cloud holders, whose shared item source knows it by raw
    // pointer. A device that was never started has null pointers, on which reset does nothing. The
    // client, database and settings stay until the fixture is destroyed.
    void TearDown() override {
        for (Device *device : {&a, &b}) {
            device->root.reset();
            device->vault.reset();
            device->sync.reset();
            device->cloud.reset();
            device->offline.reset();
            device->encryptor.reset();
            // The cache is null if the test stopped before this device was started. Otherwise its
            // pending work finishes while the cache is still held.
            if (device->cache && !device->cache->isClosed()) awaitTask(device->cache->whenIdle());
            device->auth.reset();
            device->cache.reset();
        }
        // The count covers the whole process, so it is checked after both devices are down, and
        // polled because workers may need a moment to end. A failure prints the names of those
        // still alive.
        EXPECT_TRUE(waitUntil([] { return WorkerRegistry::instance().liveCount() == 0; }))
            << WorkerRegistry::instance().liveNames().join(", ").toStdString();
    }

    // The device signed in with its settings loaded, as after the program's sign-in.
    void startDevice(Device &device, const QString &name, bool pulls) {
        ASSERT_TRUE(device.dir.isValid());
        device.name = name;
        device.client =
            std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()},
                                            QStringLiteral("Quillet/test"), device.dir.filePath("session.json"));
        // Signing in comes before the auth holder is built, so checkSession finds a session and
        // the state can be asserted straight away.
        awaitTask(device.client->signInWithPassword(kEmail, kPassword));
        device.cache = awaitTask(createLocalCache(device.dir.filePath("cache")));
        device.auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*device.client), device.cache,
                                                   std::make_shared<EventHook>());
        device.auth->checkSession();
        ASSERT_TRUE(device.auth->state().is<AuthState::Authenticated>());
        // The sync worker merges into the database of the program's own name, which one thread
        // opens once: the device that pulls has it, the other one a name of its own.
        device.db = std::shared_ptr<ObjectDatabase>(
            ObjectDatabase::open(allSchemas(), device.dir.path(), pulls ? kDatabaseInstanceName : name));
        device.config =
            std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(device.db), nullptr);
        // One encryptor serves the local source, the cloud repository, the sync repository and the
        // root listeners, so a key set on it counts for saving, uploading and pulling alike.
        device.encryptor = std::make_shared<EncryptorService>();
        auto local = std::make_shared<ClipboardItemLocalDataSource>(device.db);
        local->setEncryption(device.encryptor.get());
        auto localItems = std::make_shared<OfflineClipboardRepository>(local);
        device.offline = std::make_shared<OfflinePersistanceHolder>(
            device.auth, localItems, std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>()),
            device.config, name);
        device.offline->setDecryptDelay(std::chrono::milliseconds(0));
        // The cloud holder gets the same localItems as the offline holder, so both work on one set
        // of stored rows. The token source and drive address are left empty, as the test copies
        // only text.
        device.cloud = std::make_shared<CloudPersistanceHolder>(
            device.auth, DriveTokenSource{},
            std::make_shared<CloudClipboardRepository>(std::make_shared<ClipboardItemRemoteDataSource>(*device.client),
                                                       device.encryptor),
            std::make_shared<DriveService>(QUrl(), device.dir.filePath("offline")), device.config, name, nullptr,
            localItems);
        device.sync = std::make_shared<SyncManagerHolder>(
            device.db, device.auth,
            std::make_shared<SyncRepository>(std::make_shared<SyncRemoteDataSource>(*device.client), device.encryptor),
            name);
        VaultHolder::Services vault;
        vault.auth = device.auth;
        vault.config = device.config;
        vault.offline = device.offline;
        // The path is read when the dialog is asked for, not when the device is built, so the test
        // can set keyFile after startDevice.
        vault.saveFile = [&device](QString, QString) -> QCoro::Task<Opt<QString>> {
            const Opt<QString> path = device.keyFile;
            co_return path;
        };
        vault.openFile = [&device](QString) -> QCoro::Task<Opt<QString>> {
            const Opt<QString> path = device.keyFile;
            co_return path;
        };
        vault.showWindow = [] {};
        device.vault = std::make_shared<VaultHolder>(std::move(vault));
        RootListeners::Services services;
        services.config = device.config;
        services.offline = device.offline;
        services.encryptor = device.encryptor;
        services.auth = device.auth;
        services.sync = device.sync;
        services.cloud = device.cloud;
        // Built before loadConfig below, so the listeners are in place when the settings arrive.
        device.root = std::make_unique<RootListeners>(std::move(services));
        awaitTask(device.config->loadConfig());
    }

    // Declared before the devices, so it is destroyed after their clients.
    TestBackend backend;
    Device a;
    Device b;
};

} // namespace

TEST_F(TwoDevicesEncryptionTest, ATextCopiedEncryptedOnOneDeviceShowsInTheClearOnTheOther) {
    startDevice(a, QStringLiteral("device-a"), false);
    awaitTask(a.vault->generate());
    // Set before exportKey, which asks the save dialog for its path. The file lies in a's folder,
    // which lasts until the fixture ends, so b can still read it.
    a.keyFile = a.dir.filePath("quillet-e2ee-vault-key.enc2");
    ASSERT_TRUE(awaitTask(a.vault->exportKey()));
    awaitTask(a.config->setAutoEncrypt(true));
    // The encryptor starts in reaction to the setting. Saving before it is active could send the
    // text unencrypted.
    ASSERT_TRUE(waitUntil([&] { return a.encryptor->isRunning() && a.encryptor->isActive(); }));
    awaitTask(a.offline->saveItem(ClipboardItem::fromText(kSecretText)));
    // The server id shows that the upload has been recorded locally; until then the backend may
    // have no row to look at.
    ASSERT_TRUE(waitUntil([&] {
        const QList<ClipboardItem> items = a.items();
        return items.size() == 1 && items.first().serverId;
    }));
    const QJsonArray rows = backend.rows(kItemsTable);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].toObject().value("encrypted").toBool());
    EXPECT_NE(rows[0].toObject().value("text").toString(), kSecretText);
    EXPECT_FALSE(rows[0].toObject().value("text").toString().contains("4711"));
    EXPECT_EQ(a.items().first().text, kSecretText) << "the copying device keeps its text in the clear";

    // A fresh sign-in elsewhere: its first pass brings the row, which stays encrypted until the
    // key file is imported; then the stored row opens.
    startDevice(b, QStringLiteral("device-b"), true);
    EXPECT_EQ(awaitTask(b.sync->syncNow()), std::nullopt);
    ASSERT_EQ(b.items().size(), 1);
    EXPECT_TRUE(b.items().first().encrypted);
    b.keyFile = a.keyFile;
    ASSERT_TRUE(awaitTask(b.vault->importKey()));
    // Polled, because the stored row may be opened only after importKey has returned.
    ASSERT_TRUE(waitUntil([&] { return b.encryptor->isRunning() && !b.items().first().encrypted; }));
    EXPECT_EQ(b.items().first().text, kSecretText);
    // The row keeps the name of the device that copied it, even after b has pulled and decrypted
    // it.
    EXPECT_EQ(b.items().first().deviceId, QStringLiteral("device-a"));

    // What device A copies from now on arrives in the clear with the next pass.
    awaitTask(a.offline->saveItem(ClipboardItem::fromText(QStringLiteral("and the alarm code is 0815"))));
    // saveItem does not promise that the upload is done, and a pass begun too early would miss the
    // second row.
    ASSERT_TRUE(waitUntil([&] { return backend.rows(kItemsTable).size() == 2; }));
    EXPECT_EQ(awaitTask(b.sync->syncNow(SyncFlags{.force = true})), std::nullopt);
    QStringList shown;
    for (const ClipboardItem &item : b.items()) {
        EXPECT_FALSE(item.encrypted);
        shown << item.text.value_or(QString());
    }
    // Sorted so the check does not depend on the query's order: "and the..." comes before "the
    // door...". An item without text would appear as an empty string and fail the comparison.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"and the alarm code is 0815", kSecretText}));
}
