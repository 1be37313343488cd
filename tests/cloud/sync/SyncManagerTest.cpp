#include "SyncFixture.h"

#include "clipboard/ItemFiles.h"
#include "cloud/sync/SyncWorker.h"
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/VaultSecret.h"

#include <QFile>

#include <atomic>
#include <thread>

using namespace quillet;
using namespace quillet::synctest;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using S = SyncManagerState;

TEST_F(SyncFixture, AFirstPassPagesEveryDeviceWithinTheWindowAndSavesItsStart) {
    seedTexts(1001);
    const DateTime start = clock;
    EXPECT_FALSE(pass());

    const auto pages = reads(kItemsTable);
    ASSERT_EQ(pages.size(), 2);
    // The window is worked out at each page, from a clock that has moved a few milliseconds.
    const qint64 windowStart = start.addSeconds(-1440LL * 3600 - 5).microsecondsSinceEpoch();
    for (const auto &page : pages) {
        const QStringList query = page.query.split('&');
        EXPECT_TRUE(query.contains("userId=eq." + userId)) << page.query.toStdString();
        EXPECT_TRUE(query.contains("deletedAt=is.null"));
        const Opt<DateTime> since = filterTimeIn(page.query, "modified=gt.");
        ASSERT_TRUE(since) << page.query.toStdString();
        EXPECT_GE(since->microsecondsSinceEpoch(), windowStart);
        EXPECT_LT(since->microsecondsSinceEpoch(), windowStart + 100000);
        EXPECT_FALSE(page.query.contains("deviceId"));
        EXPECT_TRUE(query.contains("limit=1000"));
    }
    EXPECT_TRUE(pages[0].query.split('&').contains("offset=0"));
    EXPECT_TRUE(pages[1].query.split('&').contains("offset=1000"));
    // No deletions before a first pass has been saved.
    for (const auto &r : backend.requests()) EXPECT_FALSE(r.query.contains("deletedAt=gte")) << r.query.toStdString();

    const QList<ClipboardItem> items = localItems();
    EXPECT_EQ(items.size(), 1001);
    for (const ClipboardItem &item : items) {
        EXPECT_TRUE(item.serverId);
        EXPECT_FALSE(item.localOnly);
    }
    const Opt<SyncStatus> status = sync->readSyncStatus();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->lastSync, start);

    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), S(S::Checking{true}));
    EXPECT_EQ(count<S::PartlySynced>(), 1);
    EXPECT_TRUE(states.contains(S(S::ClipboardSynced{1001, 0, 0, false})));
    EXPECT_EQ(states.last(), S(S::Synced{start, true, true}));
    EXPECT_FALSE(sync->isSyncing());
}

TEST_F(SyncFixture, ALaterPassReadsOtherDevicesSinceTheLastSyncAndAppliesTheirDeletions) {
    const qint64 kept = seedText("kept");
    const qint64 gone = seedText("gone");
    seedText("mine", 60, kThisDevice);
    const DateTime first = clock;
    EXPECT_FALSE(pass());
    ASSERT_EQ(localItems().size(), 3);

    // The deleted item had a file on this device.
    const QString file = dir.filePath("gone.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ClipboardItem local = *database->clipboardItems()
                               .query()
                               .where(Condition::compare(Condition::Kind::Equal, "serverId", SqlValue(gone)))
                               .findFirst();
    const qint64 localId = local.id;
    local = local.copyWith({.localPath = file});
    local.id = localId;
    database->clipboardItems().put(local);

    advance(30);
    softDelete(kItemsTable, gone);
    seedText("new", 1);
    backend.clearRequests();
    states.clear();
    const DateTime second = clock;
    EXPECT_FALSE(pass());
    EXPECT_EQ(sync->readSyncStatus()->lastSync, second);

    const auto changed = reads(kItemsTable);
    ASSERT_EQ(changed.size(), 2); // changed rows, then deleted rows
    EXPECT_TRUE(changed[0].query.split('&').contains("deviceId=neq." + kThisDevice));
    EXPECT_TRUE(changed[0].query.split('&').contains("modified=gt." + filterValue(first)));
    EXPECT_TRUE(changed[1].query.split('&').contains("deletedAt=gte." + filterValue(first)));
    EXPECT_TRUE(changed[1].query.split('&').contains("deviceId=neq." + kThisDevice));

    QStringList texts;
    for (const ClipboardItem &item : localItems()) texts << item.text.value_or("");
    texts.sort();
    EXPECT_EQ(texts, QStringList({"kept", "mine", "new"}));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(states.contains(S(S::ClipboardSynced{1, 0, 1, false})));
    Q_UNUSED(kept);
}

TEST_F(SyncFixture, ACollectionPulledAfterItsItemsGetsThemLinked) {
    // The item names a collection this device has not seen yet.
    QJsonObject row = textRow("in a collection");
    row["collectionId"] = 77;
    backend.insertRow(kItemsTable, row);
    EXPECT_FALSE(pass());
    ASSERT_EQ(localItems().size(), 1);
    EXPECT_FALSE(localItems().first().collectionId);

    advance(20);
    ClipCollection c;
    c.title = QStringLiteral("Work");
    c.emoji = QStringLiteral("💼");
    c.userId = userId;
    c.deviceId = kOtherDevice;
    c.created = c.modified = clock.addSeconds(-1).toUtc();
    QJsonObject collectionRow = c.toJson().toQJsonObject();
    collectionRow["id"] = 77;
    backend.insertRow(kCollectionsTable, collectionRow);
    states.clear();
    EXPECT_FALSE(pass());

    const QList<ClipCollection> collections = localCollections();
    ASSERT_EQ(collections.size(), 1);
    EXPECT_EQ(collections.first().serverId, 77);
    EXPECT_EQ(localItems().first().collectionId, collections.first().id);
    EXPECT_TRUE(states.contains(S(S::CollectionSynced{1, 0, 0, false})));
    EXPECT_TRUE(states.contains(S(S::PartlySynced{false, true})));
}

TEST_F(SyncFixture, AFailedPageKeepsTheLastSyncSoTheNextPassAsksFromTheOldTime) {
    seedTexts(3);
    const DateTime first = clock;
    EXPECT_FALSE(pass());
    ASSERT_TRUE(sync->readSyncStatus());

    advance(30);
    seedTexts(1001, 1);
    backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 500, R"({"message":"boom"})")
                            .withQuery({"offset=1000"}));
    states.clear();
    // Page failures are states, not the pass's answer.
    EXPECT_FALSE(pass());
    EXPECT_EQ(count<S::Failed>(), 1);
    EXPECT_EQ(localItems().size(), 1003); // the first page was merged
    EXPECT_EQ(sync->readSyncStatus()->lastSync, first);
    EXPECT_EQ(states.last(), S(S::Synced{first, true, false}));

    backend.clearFaults();
    backend.clearRequests();
    advance(30);
    const DateTime third = clock;
    EXPECT_FALSE(pass());
    const auto pages = reads(kItemsTable);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].query.split('&').contains("modified=gt." + filterValue(first)));
    EXPECT_EQ(localItems().size(), 3 + 1001);
    EXPECT_EQ(sync->readSyncStatus()->lastSync, third);
}

TEST_F(SyncFixture, APassWithinFifteenSecondsOfTheLastIsRefusedWithoutARequest) {
    EXPECT_FALSE(pass());
    advance(5);
    backend.clearRequests();
    const Opt<Failure> refused = pass();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), "Too frequent request. Try after 10 seconds");
    EXPECT_TRUE(refused->hasCode("frequent-sync-request"));
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(states.last(), S(S::Failed{*refused}));

    // A forced pass (the timer's) runs and leaves the attempt where it was.
    const Opt<DateTime> attempt = sync->lastSyncAttempt();
    EXPECT_FALSE(pass({.silent = true, .force = true}));
    EXPECT_FALSE(backend.requests().isEmpty());
    EXPECT_EQ(sync->lastSyncAttempt(), attempt);
    advance(10);
    EXPECT_FALSE(pass());
}

TEST_F(SyncFixture, APassWithoutAnAccountIsUnknownAndSendsNothing) {
    auth->emitUnauthenticated();
    EXPECT_FALSE(pass());
    EXPECT_EQ(states.last(), S(S::Unknown{}));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SyncFixture, AMergeThatFailsEndsThePassWithItsFailure) {
    seedTexts(2);
    // Every write of an item row is refused by the database itself.
    database->sql().exec(QStringLiteral("CREATE TRIGGER refuse_items BEFORE INSERT ON \"ClipboardItem\" BEGIN SELECT "
                                        "RAISE(ABORT, 'disk says no'); END"));
    const Opt<Failure> failure = pass();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->message().contains("disk says no")) << failure->message().toStdString();
    EXPECT_EQ(states.last(), S(S::Failed{*failure}));
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_FALSE(sync->readSyncStatus());
    EXPECT_TRUE(localItems().isEmpty());

    // The worker is still there for the next pass.
    database->sql().exec(QStringLiteral("DROP TRIGGER refuse_items"));
    advance(20);
    EXPECT_FALSE(pass());
    EXPECT_EQ(localItems().size(), 2);
}

TEST_F(SyncFixture, AnEncryptedRowStaysAnEncryptedCardWithoutAVault) {
    QJsonObject row = textRow("c2VjcmV0");
    row["encrypted"] = true;
    backend.insertRow(kItemsTable, row);
    EXPECT_FALSE(pass());
    ASSERT_EQ(localItems().size(), 1);
    EXPECT_TRUE(localItems().first().encrypted);
    EXPECT_EQ(localItems().first().text, "c2VjcmV0");
}

TEST_F(SyncFixture, RowsEncryptedByAnotherDeviceArriveInTheClearWithTheVault) {
    // The other device's encryptor and this one's share the account's data secret.
    const QString dataSecret = serializeVaultSecret(generateVaultSecret());
    EncryptorService elsewhere;
    elsewhere.setActive(true);
    awaitTask(elsewhere.startEncryptor(dataSecret));
    QJsonObject text = textRow(awaitTask(elsewhere.encryptText("a text from the other device")));
    text["encrypted"] = true;
    ClipboardItem link = ClipboardItem::fromUrl("https://example.org/from/elsewhere", userId);
    link.deviceId = kOtherDevice;
    link.modified = clock.addSeconds(-30).toUtc();
    QJsonObject linkRow = link.toJson().toQJsonObject();
    linkRow["url"] = awaitTask(elsewhere.encryptText("https://example.org/from/elsewhere"));
    linkRow["encrypted"] = true;
    backend.insertRow(kItemsTable, text);
    backend.insertRow(kItemsTable, linkRow);

    auto here = std::make_shared<EncryptorService>();
    awaitTask(here->startEncryptor(dataSecret));
    sync.reset();
    repository = makeRepository(here);
    sync = makeHolder();
    EXPECT_EQ(pass(), std::nullopt);

    QStringList shown;
    for (const ClipboardItem &item : localItems()) {
        EXPECT_FALSE(item.encrypted);
        shown << (item.type == ClipItemType::url ? item.url : item.text).value_or(QString());
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a text from the other device", "https://example.org/from/elsewhere"}));
}

TEST_F(SyncFixture, TheAutoSyncTimerRunsSilentForcedPassesUntilStopped) {
    EXPECT_FALSE(pass());
    const Opt<DateTime> attempt = sync->lastSyncAttempt();
    seedText("from the timer", 1);
    states.clear();
    sync->startAutoSync(std::chrono::milliseconds(20));
    ASSERT_TRUE(waitUntil([&] { return localItems().size() == 1 && !sync->isSyncing(); }));
    EXPECT_EQ(sync->lastSyncAttempt(), attempt);
    EXPECT_EQ(count<S::PartlySynced>(), 0);
    EXPECT_TRUE(states.contains(S(S::ClipboardSynced{1, 0, 0, true})));
    sync->stopAutoSync();
    EXPECT_FALSE(sync->isAutoSyncRunning());
    ASSERT_TRUE(waitUntil([&] { return !sync->isSyncing(); }));
    sync->startAutoSync(std::chrono::milliseconds(0));
    EXPECT_FALSE(sync->isAutoSyncRunning());
}

TEST_F(SyncFixture, ResettingForgetsTheLastSync) {
    EXPECT_FALSE(pass());
    ASSERT_TRUE(sync->readSyncStatus());
    sync->resetSyncManager();
    EXPECT_FALSE(sync->readSyncStatus());
    EXPECT_EQ(states.last(), S(S::Unknown{}));
}

TEST_F(SyncFixture, AStoppedPassWritesNothingOfWhatItStillFetches) {
    seedTexts(3);
    seedCollection("Work");
    // Both tables' first pages are answered only once the stop is done.
    backend.injectFault(BackendFault::hold("GET", "/rest/v1/clip"));
    QCoro::Task<Opt<Failure>> passing = sync->syncNow();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 2; }));
    sync->startAutoSync(std::chrono::minutes(1));

    awaitTask(sync->stopSyncing());
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_FALSE(sync->isAutoSyncRunning());
    states.clear();
    backend.releaseHeld();
    EXPECT_EQ(awaitTask(std::move(passing)), std::nullopt);
    EXPECT_TRUE(localItems().isEmpty());
    EXPECT_TRUE(localCollections().isEmpty());
    EXPECT_FALSE(sync->readSyncStatus());
    EXPECT_TRUE(states.isEmpty()) << states.first().toString().toStdString();

    // The next pass is a pass of its own.
    backend.clearFaults();
    advance(20);
    EXPECT_EQ(pass(), std::nullopt);
    EXPECT_EQ(localItems().size(), 3);
    EXPECT_EQ(localCollections().size(), 1);
}

TEST_F(SyncFixture, AStopWaitsForThePageTheWorkerIsWriting) {
    seedTexts(3);
    // Another connection holds the database's write lock, so the worker's merge waits for it.
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        std::unique_ptr<ObjectDatabase> own = ObjectDatabase::open({&ClipboardItemSchema()}, dir.filePath("db"));
        own->write([&] {
            own->clipboardItems().count();
            locked = true;
            while (!release) std::this_thread::yield();
        });
    });
    ASSERT_TRUE(waitUntil([&] { return locked.load(); }));
    QCoro::Task<Opt<Failure>> passing = sync->syncNow();
    ASSERT_TRUE(waitUntil([&] { return sync->worker().pendingCount() == 1; }));

    bool stopped = false;
    auto stop = [&]() -> QCoro::Task<void> {
        co_await sync->stopSyncing();
        stopped = true;
    };
    QCoro::Task<void> stopping = stop();
    ASSERT_TRUE(runQueuedWork());
    EXPECT_FALSE(stopped) << "the page on its way into the database is waited for";
    EXPECT_FALSE(sync->isSyncing());
    release = true;
    awaitTask(std::move(stopping));
    holder.join();
    EXPECT_EQ(localItems().size(), 3) << "the page is written once the stop is done, so a wipe after it finds it";
    EXPECT_EQ(awaitTask(std::move(passing)), std::nullopt);
    EXPECT_FALSE(sync->readSyncStatus()) << "the stopped pass records nothing";
}

// ---- the merge itself ----

TEST_F(SyncFixture, AMergeKeepsTheStoredIdentityAndTakesTheRowsValues) {
    ClipboardItem stored = ClipboardItem::fromText("old", std::nullopt, userId);
    stored.serverId = 5;
    stored.localPath = QStringLiteral("/files/a.png");
    stored.lastSynced = DateTime::fromMillisecondsSinceEpoch(1000);
    stored.collectionId = 9;
    stored.localOnly = true;
    database->clipboardItems().put(stored);

    auto row = [&](const QString &text, qint64 serverId) {
        ClipboardItem item = ClipboardItem::fromText(text, std::nullopt, userId);
        item.serverId = serverId;
        item.lastSynced = clock;
        return item;
    };
    // Two rows with one serverId: the later one is kept.
    const qint64 matched = awaitTask(sync->worker().merge({row("new", 5), row("a", 6), row("b", 7), row("b2", 7)}));
    EXPECT_EQ(matched, 2);
    const QList<ClipboardItem> items = localItems();
    ASSERT_EQ(items.size(), 3);
    const ClipboardItem merged = *database->clipboardItems().get(stored.id);
    EXPECT_EQ(merged.text, "new");
    EXPECT_EQ(merged.localPath, stored.localPath);
    EXPECT_EQ(merged.lastSynced, stored.lastSynced);
    EXPECT_FALSE(merged.collectionId);
    EXPECT_FALSE(merged.localOnly);
    QStringList texts;
    for (const ClipboardItem &item : items) texts << item.text.value_or("");
    texts.sort();
    EXPECT_EQ(texts, QStringList({"a", "b2", "new"}));
}

TEST_F(SyncFixture, ALocalSaveWhileTheWorkerWritesAPageSucceeds) {
    QList<ClipboardItem> page;
    for (int i = 0; i < 1000; ++i) {
        ClipboardItem item = ClipboardItem::fromText(QStringLiteral("page %1").arg(i), std::nullopt, userId);
        item.serverId = 1000 + i;
        page << item;
    }
    const QString folder = dir.filePath("db");
    std::atomic<bool> writing{false};
    std::atomic<bool> saving{false};
    std::thread worker([&] {
        std::unique_ptr<ObjectDatabase> own = ObjectDatabase::open({&ClipboardItemSchema()}, folder);
        own->write([&] {
            mergePulledItems(*own, page);
            writing = true;
            // Holds the write open until the main thread is on its way to its own.
            while (!saving) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
    });
    while (!writing) std::this_thread::yield();
    ClipboardItem mine = ClipboardItem::fromText("captured meanwhile", std::nullopt, userId);
    saving = true;
    EXPECT_NO_THROW(database->clipboardItems().put(mine));
    worker.join();
    EXPECT_EQ(localItems().size(), 1001);
}
