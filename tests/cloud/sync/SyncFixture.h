#pragma once

// A signed-in app against the test backend for the pull sync: a real backend client and auth
// holder, a real database in a temporary folder, the sync repository over the backend's
// tables and a sync manager whose clock the test moves. Rows of "other-device" are seeded
// straight into the backend.

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/tables/BackendTables.h"
#include "cloud/tables/SyncRemoteDataSource.h"
#include "servers/backend/TestBackend.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace quillet::synctest {

inline const QString kThisDevice = QStringLiteral("this-device");
inline const QString kOtherDevice = QStringLiteral("other-device");

// Texts travel as they are: no vault on this device.
class NoVault : public ItemEncryption {
public:
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override { co_return item; }
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override { co_return item; }
};

class SyncFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(backend.start());
        userId = backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("pw"));
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()},
                                                 QStringLiteral("Quillet/test"), dir.filePath("session.json"));
        testsupport::awaitTask(client->signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("pw")));
        cache = testsupport::awaitTask(createLocalCache(dir.filePath("cache")));
        auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*client), cache,
                                            std::make_shared<EventHook>());
        auth->checkSession();
        ASSERT_TRUE(auth->state().is<AuthState::Authenticated>());
        database = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.filePath("db")));
        repository = makeRepository(std::make_shared<NoVault>());
        clock = DateTime::now();
        sync = makeHolder();
        backend.clearRequests();
    }
    void TearDown() override {
        listening = {};
        sync.reset();
        if (cache && !cache->isClosed()) testsupport::awaitTask(cache->whenIdle());
    }

    std::shared_ptr<SyncRepository> makeRepository(std::shared_ptr<ItemEncryption> encryption) {
        return std::make_shared<SyncRepository>(std::make_shared<SyncRemoteDataSource>(*client), std::move(encryption));
    }
    std::unique_ptr<SyncManagerHolder> makeHolder() {
        SyncManagerHolder::Options options;
        // The clock moves a millisecond with every reading, so the pass's start differs from
        // any later time it takes.
        options.clock = [this] {
            const DateTime now = clock;
            clock = clock.addMicroseconds(1000);
            return now;
        };
        auto holder = std::make_unique<SyncManagerHolder>(database, auth, repository, kThisDevice, options);
        listening = holder->listen([this](const SyncManagerState &, const SyncManagerState &now) { states << now; });
        return holder;
    }

    // A text row of another device, modified `ago` seconds before the test's clock.
    QJsonObject textRow(const QString &text, qint64 ago = 60, const QString &device = kOtherDevice) {
        ClipboardItem item = ClipboardItem::fromText(text, std::nullopt, userId);
        item.deviceId = device;
        item.modified = clock.addSeconds(-ago).toUtc();
        return item.toJson().toQJsonObject();
    }
    qint64 seedText(const QString &text, qint64 ago = 60, const QString &device = kOtherDevice) {
        return backend.insertRow(kItemsTable, textRow(text, ago, device));
    }
    void seedTexts(int n, qint64 ago = 60) {
        for (int i = 0; i < n; ++i) seedText(QStringLiteral("remote %1").arg(i), ago);
    }
    qint64 seedCollection(const QString &title, qint64 ago = 60) {
        ClipCollection c;
        c.title = title;
        c.emoji = QStringLiteral("📁");
        c.userId = userId;
        c.deviceId = kOtherDevice;
        c.created = clock.addSeconds(-ago).toUtc();
        c.modified = clock.addSeconds(-ago).toUtc();
        return backend.insertRow(kCollectionsTable, c.toJson().toQJsonObject());
    }
    // Marks a row deleted `ago` seconds before the clock, as another device does.
    void softDelete(const QString &table, qint64 id, qint64 ago = 1) {
        const QString when = clock.addSeconds(-ago).toUtc().toIso8601();
        testsupport::awaitTask(
            client->updateById(table, id, JsonObject{{"deletedAt", when}, {"modified", when}, {"text", ""}}));
    }

    Opt<Failure> pass(SyncFlags flags = {}) { return testsupport::awaitTask(sync->syncNow(flags)); }
    void advance(qint64 seconds) { clock = clock.addSeconds(seconds); }
    // The time in a "modified=gt." or "deletedAt=gte." filter of `query`.
    static Opt<DateTime> filterTimeIn(const QString &query, const QString &filter) {
        for (const QString &part : query.split('&'))
            if (part.startsWith(filter))
                return DateTime::parseIso8601(QUrl::fromPercentEncoding(part.mid(filter.size()).toUtf8()));
        return std::nullopt;
    }

    QList<ClipboardItem> localItems() { return database->clipboardItems().query().findAll(); }
    QList<ClipCollection> localCollections() { return database->clipCollections().query().findAll(); }
    QList<testbackend::LoggedRequest> reads(const QString &table) {
        QList<testbackend::LoggedRequest> out;
        for (const auto &r : backend.requests())
            if (r.method == "GET" && r.path == QStringLiteral("/rest/v1/") + table) out << r;
        return out;
    }
    // The filter text the backend gets for `time`.
    static QString filterValue(const DateTime &time) { return encodeQueryPart(filterTime(time)); }
    template <class V> int count() const {
        int n = 0;
        for (const SyncManagerState &s : states) n += s.is<V>() ? 1 : 0;
        return n;
    }

    QTemporaryDir dir;
    testbackend::TestBackend backend;
    QString userId;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<ObjectDatabase> database;
    std::shared_ptr<SyncRepository> repository;
    DateTime clock;
    QList<SyncManagerState> states;
    Subscription listening;
    std::unique_ptr<SyncManagerHolder> sync;
};

} // namespace quillet::synctest
