/*
 * Runs pull passes of the sync manager against the test backend and checks the requests sent, the
 * rows stored, the states announced and the time saved as lastSync. A test seeds or breaks the
 * backend, moves the fixture's clock and calls pass(), which runs one pass to its end; or it
 * starts syncNow itself and holds an answer or the database lock to catch the pass midway.
 * Clearing states and requests beforehand limits the checks to one pass, and moving the clock 15 s
 * or more gets past the minimum interval between unforced passes. The last tests call the merge
 * directly.
 */
#include "SyncFixture.h"

#include "clipboard/ItemFiles.h"
#include "cloud/sync/SyncWorker.h"
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/VaultSecret.h"
#include "support/LogCapture.h"

#include "store/worker/Completion.h"

#include <QFile>
#include <QSet>

#include <atomic>
#include <thread>

using namespace quillet;
using namespace quillet::synctest;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using S = SyncManagerState;

// 1001 rows are one more than a page holds, so the pass needs two reads. The second, from offset
// 950, brings back the last 50 rows of the first page plus the one that is new, and the total of
// 1001 shows that the repeated ones are counted once.
TEST_F(SyncFixture, AFirstPassPagesEveryDeviceWithinTheWindowAndSavesItsStart) {
    seedTexts(1001);
    // The first clock reading returns exactly this value and later ones are at least a millisecond
    // on, so lastSync equals it only if the pass saves its start and not its end.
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
        // The lower bound lies 60 days (1440 h) and 5 s before the start. The upper one leaves 100
        // ms, room for about a hundred clock readings of 1 ms each.
        EXPECT_GE(since->microsecondsSinceEpoch(), windowStart);
        EXPECT_LT(since->microsecondsSinceEpoch(), windowStart + 100000);
        // Without a device filter, rows this device wrote earlier come back in a first pass too.
        EXPECT_FALSE(page.query.contains("deviceId"));
        EXPECT_TRUE(query.contains("limit=1000"));
    }
    EXPECT_TRUE(pages[0].query.split('&').contains("offset=0"));
    // The second read starts 50 rows back: pages overlap, so a row that moves up is not lost.
    EXPECT_TRUE(pages[1].query.split('&').contains("offset=950"));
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

// Three rows are pulled first, one of them this device's own. In the later pass "kept" is too old
// to be read again, "new" is pulled as a change, and "gone" comes back through the separate read
// of deletions.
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
    // The id is kept aside and set again after copyWith, so that put writes over the record just
    // found.
    const qint64 localId = local.id;
    local = local.copyWith({.localPath = file});
    local.id = localId;
    database->clipboardItems().put(local);

    // 30 s is past the minimum interval. The deletion and the new row are both dated 1 s before
    // the new clock, hence after the first pass, which is what the two time filters look for.
    advance(30);
    softDelete(kItemsTable, gone);
    seedText("new", 1);
    // softDelete sends a request of its own, so the log is cleared once the seeding is over.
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
    // Applying a deletion removes the item's file from the disk along with its record.
    EXPECT_FALSE(QFile::exists(file));
    // One row merged and one deletion applied.
    EXPECT_TRUE(states.contains(S(S::ClipboardSynced{1, 0, 1, false})));
    Q_UNUSED(kept);
}

// The item row is 60 s older than the first pass, so the second pass does not read it again: the
// link has to come from the server's collection id kept with the local item. Until the collection
// arrives the item shows no collection.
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
    // The backend row takes the id that the item already names, while the local record gets an id
    // of its own.
    collectionRow["id"] = 77;
    backend.insertRow(kCollectionsTable, collectionRow);
    states.clear();
    EXPECT_FALSE(pass());

    const QList<ClipCollection> collections = localCollections();
    ASSERT_EQ(collections.size(), 1);
    EXPECT_EQ(collections.first().serverId, 77);
    // The item is linked by the collection's local id, not by the server's 77.
    EXPECT_EQ(localItems().first().collectionId, collections.first().id);
    EXPECT_TRUE(states.contains(S(S::CollectionSynced{1, 0, 0, false})));
    EXPECT_TRUE(states.contains(S(S::PartlySynced{false, true})));
}

// A pass with a failed page must not move lastSync forward, or rows on that page could fall behind
// the next pass's filter and be lost. The rows of the good page stay merged, and the next pass
// simply reads them again.
TEST_F(SyncFixture, AFailedPageKeepsTheLastSyncSoTheNextPassAsksFromTheOldTime) {
    seedTexts(3);
    const DateTime first = clock;
    EXPECT_FALSE(pass());
    ASSERT_TRUE(sync->readSyncStatus());

    advance(30);
    seedTexts(1001, 1);
    backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 500, R"({"message":"boom"})")
                            .withQuery({"offset=950"}));
    states.clear();
    // The failed page is shown at once; the pass announces what it merged and then ends on
    // that failure, which it answers.
    const Opt<Failure> failed = pass();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message(), "boom");
    EXPECT_EQ(localItems().size(), 1003); // the first page was merged
    EXPECT_EQ(sync->readSyncStatus()->lastSync, first);
    // Guards the index size() - 2 used below.
    ASSERT_GE(states.size(), 3);
    EXPECT_EQ(states.first(), S(S::Checking{false}));
    EXPECT_TRUE(states.contains(S(S::Failed{*failed})));
    // Synced carries the old time here, as this pass saved none of its own.
    EXPECT_EQ(states[states.size() - 2], S(S::Synced{first, true, false}));
    EXPECT_EQ(states.last(), S(S::Failed{*failed}));

    backend.clearFaults();
    backend.clearRequests();
    advance(30);
    const DateTime third = clock;
    EXPECT_FALSE(pass());
    const auto pages = reads(kItemsTable);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].query.split('&').contains("modified=gt." + filterValue(first)));
    // The thousand rows merged by the failed pass arrive once more and are matched with their
    // records, so the total is 1004 and not 2004.
    EXPECT_EQ(localItems().size(), 3 + 1001);
    EXPECT_EQ(sync->readSyncStatus()->lastSync, third);
}

// The refusal counts from the last attempt: 15 s less the 5 s gone by leaves the 10 in the
// message. It is decided before anything is sent.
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
    // 5 s and 10 s make 15 since the first attempt, enough for a new pass. Had the refusal or the
    // forced pass moved the attempt, only 10 s would have gone by and this pass would be refused.
    advance(10);
    EXPECT_FALSE(pass());
}

// The steps share one holder and run in order, so a clean pass after a failed one shows that no
// failure is carried over. In a failing step the Failed state has to come last, even where Synced
// was announced on the way.
TEST_F(SyncFixture, APassEndsOnItsOutcomeAndAnswersItsFailure) {
    struct Step {
        const char *name;
        std::function<void()> fault; // set up before the pass
        bool fails;
        bool syncedInThePass; // whether a synced state comes in the pass
        // A table whose changes failed asks for no deletions in the pass.
        const char *noDeletionsOf = nullptr;
    };
    const Step steps[] = {
        {"every request dropped", [&] { backend.injectFault(BackendFault::drop("GET", "/rest/v1/")); }, true, false},
        {"a clean pass after the failed one", [] {}, false, true},
        {"the collections refused, an item pulled",
         [&] {
             // Seeded before the clock moves on, so the row is dated about 1 s before the start of
             // the previous pass. It is found because reads reach back 5 s further than the last
             // sync.
             seedText("new", 1);
             backend.injectFault(BackendFault::respond("GET", "/rest/v1/clip_collections", 503));
         },
         true, true, "clip_collections"},
        {"the backend answers garbage",
         [&] { backend.injectFault(BackendFault::malformedJson("GET", "/rest/v1/clipboard_items")); }, true, false,
         "clipboard_items"},
        {"a success clears it again", [] {}, false, true},
    };
    for (const Step &step : steps) {
        backend.clearFaults();
        backend.clearRequests();
        step.fault();
        states.clear();
        // More than the minimum interval, so that the step meets its own fault and not a refusal.
        advance(20);
        const Opt<Failure> answer = pass();
        ASSERT_FALSE(states.isEmpty()) << step.name;
        EXPECT_EQ(answer.has_value(), step.fails) << step.name;
        EXPECT_EQ(count<S::Synced>() > 0, step.syncedInThePass) << step.name;
        if (step.fails) {
            ASSERT_TRUE(answer) << step.name;
            EXPECT_EQ(states.last(), S(S::Failed{*answer})) << step.name;
        } else {
            EXPECT_TRUE(states.last().is<S::Synced>()) << step.name << ": " << states.last().toString().toStdString();
        }
        EXPECT_FALSE(sync->isSyncing()) << step.name;
        if (step.noDeletionsOf) {
            for (const auto &read : reads(QString::fromLatin1(step.noDeletionsOf)))
                EXPECT_FALSE(read.query.contains("deletedAt=gte.")) << step.name << ": " << read.query.toStdString();
        }
    }
}

// Whether sync is enabled is decided after the clock check has finished, not when syncNow is
// called. That is why the second part starts enabled, switches off while the check is pending and
// still ends in a refusal.
TEST_F(SyncFixture, SwitchedOffOrWaitingForTheClockNoPassGoesOut) {
    bool enabled = false;
    Completion<> clockCheck;
    clockCheck.complete();
    SyncManagerHolder::Options options;
    options.isEnabled = [&] { return enabled; };
    options.clockChecked = [&]() -> QCoro::Task<void> {
        // Copies the handle before waiting: the test assigns a new Completion to clockCheck, and a
        // wait must stay with the one it started on.
        const Completion<> running = clockCheck;
        co_await running;
    };
    sync = std::make_unique<SyncManagerHolder>(database, auth, repository, kThisDevice, options);
    listening = sync->listen([this](const SyncManagerState &, const SyncManagerState &now) { states << now; });

    // Switched off: unknown, and the refusal is the answer.
    const Opt<Failure> off = pass();
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->hasCode("sync-not-enabled"));
    EXPECT_EQ(states.last(), S(S::Unknown{}));
    EXPECT_TRUE(backend.requests().isEmpty());

    // A check under way is waited for; its finding decides.
    enabled = true;
    clockCheck = Completion<>();
    QCoro::Task<Opt<Failure>> waiting = sync->syncNow();
    // Gives a request that must not come 200 ms to show up while the pass is still at the clock
    // check.
    EXPECT_FALSE(waitUntil([&] { return !backend.requests().isEmpty(); }, std::chrono::milliseconds(200)));
    enabled = false; // the check found the clock off
    // Completed after the switch, so the pass resumes with sync already off.
    clockCheck.complete();
    const Opt<Failure> flagged = awaitTask(std::move(waiting));
    ASSERT_TRUE(flagged);
    EXPECT_TRUE(flagged->hasCode("sync-not-enabled"));
    EXPECT_TRUE(backend.requests().isEmpty());

    enabled = true;
    // No time has to pass first: a refusal for being switched off does not count as an attempt.
    EXPECT_FALSE(pass());
    EXPECT_FALSE(reads(kItemsTable).isEmpty());
    EXPECT_TRUE(states.last().is<S::Synced>());
}

// A pass asked for while another runs, or while both wait for the same device-time check,
// starts none of its own: it waits for the running pass and answers its outcome.
TEST_F(SyncFixture, ASyncAskedForDuringAPassAnswersThatPasssOutcome) {
    seedTexts(2);
    Completion<> clockCheck;
    clockCheck.complete();
    SyncManagerHolder::Options options;
    options.clock = [this] { return clock; };
    options.clockChecked = [&]() -> QCoro::Task<void> {
        const Completion<> running = clockCheck;
        co_await running;
    };
    sync = std::make_unique<SyncManagerHolder>(database, auth, repository, kThisDevice, options);
    // The second call can meet the first at two points: while the pass waits for the backend, or
    // earlier, when both are still at the clock check and no request has gone out.
    const struct {
        const char *while_;
        bool atTheClockCheck;
    } cases[] = {{"a pass waits for its item page", false}, {"both wait for the clock check", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.while_);
        advance(20);
        backend.clearFaults();
        backend.clearRequests();
        // The collection failure gives the pass a recognisable outcome, which the second call must
        // return as well. The held item page keeps the pass open until the test has looked.
        backend.injectFault(BackendFault::respond("GET", "/rest/v1/clip_collections", 503, R"({"message":"boom"})"));
        backend.injectFault(BackendFault::hold("GET", "/rest/v1/clipboard_items").forTimes(1));
        // A fresh Completion makes both calls below wait; it is completed after the second one has
        // been made, so neither gets ahead.
        if (c.atTheClockCheck) clockCheck = Completion<>();
        // The one after sign-in or the timer's, then the user's.
        QCoro::Task<Opt<Failure>> running = sync->syncNow({.silent = true, .force = true});
        QCoro::Task<Opt<Failure>> asked = sync->syncNow();
        if (c.atTheClockCheck) clockCheck.complete();
        ASSERT_TRUE(waitUntil([&] { return !reads(kItemsTable).isEmpty(); }));
        EXPECT_FALSE(waitUntil([&] { return asked.isReady(); }, std::chrono::milliseconds(200)))
            << "the answer waits for the pass";
        backend.releaseHeld();
        const Opt<Failure> outcome = awaitTask(std::move(running));
        const Opt<Failure> answer = awaitTask(std::move(asked));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->message(), "boom");
        EXPECT_EQ(answer, outcome);
        EXPECT_EQ(reads(kItemsTable).size(), 1) << "one pass, not two";
        EXPECT_FALSE(sync->lastSyncAttempt()) << "the waiting call made no attempt";
    }
    // A pass asked for within the minimum interval of one that ran is still refused.
    backend.clearFaults();
    // Needs no advance, since neither call in the loop left an attempt. This pass makes the first
    // one, against which the next is refused 5 s later.
    EXPECT_FALSE(pass());
    advance(5);
    const Opt<Failure> refused = pass();
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->hasCode("frequent-sync-request"));
}

// Unlike a pass that is switched off, this one answers no failure; the state alone tells that
// nothing was synced.
TEST_F(SyncFixture, APassWithoutAnAccountIsUnknownAndSendsNothing) {
    auth->emitUnauthenticated();
    EXPECT_FALSE(pass());
    EXPECT_EQ(states.last(), S(S::Unknown{}));
    EXPECT_TRUE(backend.requests().isEmpty());
}

// A trigger belongs to the database itself, so it stops inserts from whichever connection the
// worker writes through. The error travels back from the merge to the pass, which ends with it and
// saves no lastSync.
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
    // With the trigger gone and no last sync saved, the next pass is a first pass again and pulls
    // both rows.
    advance(20);
    EXPECT_FALSE(pass());
    EXPECT_EQ(localItems().size(), 2);
}

// NoVault hands the item back unchanged, so the row is stored with its flag and its text as sent
// instead of being dropped or failing the pass.
TEST_F(SyncFixture, AnEncryptedRowStaysAnEncryptedCardWithoutAVault) {
    QJsonObject row = textRow("c2VjcmV0");
    row["encrypted"] = true;
    backend.insertRow(kItemsTable, row);
    EXPECT_FALSE(pass());
    ASSERT_EQ(localItems().size(), 1);
    EXPECT_TRUE(localItems().first().encrypted);
    EXPECT_EQ(localItems().first().text, "c2VjcmV0");
}

// Follows encrypted rows the whole way: one encryptor seals the text of one row and the url of the
// other, the backend keeps them with encrypted set, and the repository here opens them with the
// same data secret.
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
    // setActive is not called on this encryptor; opening pulled rows works without it.
    awaitTask(here->startEncryptor(dataSecret));
    // The holder is given its repository when it is made, so it is dropped and built anew around
    // the one with the vault. makeHolder also renews the subscription that fills states.
    sync.reset();
    repository = makeRepository(here);
    sync = makeHolder();
    EXPECT_EQ(pass(), std::nullopt);

    QStringList shown;
    for (const ClipboardItem &item : localItems()) {
        EXPECT_FALSE(item.encrypted);
        // Compares the field that was encrypted above: the url of the link, the text of the other
        // item.
        shown << (item.type == ClipItemType::url ? item.url : item.text).value_or(QString());
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a text from the other device", "https://example.org/from/elsewhere"}));
}

// A timer of 20 ms stays far inside the 15 s interval, so its passes run only because they are
// forced. Being silent, they announce no PartlySynced and put true in the last field of
// ClipboardSynced.
TEST_F(SyncFixture, TheAutoSyncTimerRunsSilentForcedPassesUntilStopped) {
    EXPECT_FALSE(pass());
    const Opt<DateTime> attempt = sync->lastSyncAttempt();
    seedText("from the timer", 1);
    states.clear();
    sync->startAutoSync(std::chrono::milliseconds(20));
    // Waits for the end of the pass as well as for the row, since the row can be in the database
    // before the pass has announced its result.
    ASSERT_TRUE(waitUntil([&] { return localItems().size() == 1 && !sync->isSyncing(); }));
    EXPECT_EQ(sync->lastSyncAttempt(), attempt);
    EXPECT_EQ(count<S::PartlySynced>(), 0);
    EXPECT_TRUE(states.contains(S(S::ClipboardSynced{1, 0, 0, true})));
    sync->stopAutoSync();
    EXPECT_FALSE(sync->isAutoSyncRunning());
    // A pass the timer started may still be running after the stop, so its end is waited for
    // before the next step.
    ASSERT_TRUE(waitUntil([&] { return !sync->isSyncing(); }));
    // An interval of zero leaves the timer off.
    sync->startAutoSync(std::chrono::milliseconds(0));
    EXPECT_FALSE(sync->isAutoSyncRunning());
}

// Dropping the saved status makes the next pass a first one; the test of rows moving between pages
// relies on that.
TEST_F(SyncFixture, ResettingForgetsTheLastSync) {
    EXPECT_FALSE(pass());
    ASSERT_TRUE(sync->readSyncStatus());
    sync->resetSyncManager();
    EXPECT_FALSE(sync->readSyncStatus());
    EXPECT_EQ(states.last(), S(S::Unknown{}));
}

// A stop does not wait for requests still out: it returns while both answers are held back. When
// they do arrive, the stopped pass writes nothing, announces nothing and ends without a failure.
TEST_F(SyncFixture, AStoppedPassWritesNothingOfWhatItStillFetches) {
    seedTexts(3);
    seedCollection("Work");
    // Both tables' first pages are answered only once the stop is done.
    backend.injectFault(BackendFault::hold("GET", "/rest/v1/clip"));
    QCoro::Task<Opt<Failure>> passing = sync->syncNow();
    // Two held answers mean that the reads of both tables are out at the same time.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 2; }));
    sync->startAutoSync(std::chrono::minutes(1));

    awaitTask(sync->stopSyncing());
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_FALSE(sync->isAutoSyncRunning());
    // Cleared after the stop, so that what shows up from here on was caused by the late answers.
    states.clear();
    backend.releaseHeld();
    EXPECT_EQ(awaitTask(std::move(passing)), std::nullopt);
    EXPECT_TRUE(localItems().isEmpty());
    EXPECT_TRUE(localCollections().isEmpty());
    EXPECT_FALSE(sync->readSyncStatus());
    // states.first() is evaluated only when the expectation fails, which is when the list has an
    // element.
    EXPECT_TRUE(states.isEmpty()) << states.first().toString().toStdString();

    // The next pass is a pass of its own.
    backend.clearFaults();
    advance(20);
    EXPECT_EQ(pass(), std::nullopt);
    EXPECT_EQ(localItems().size(), 3);
    EXPECT_EQ(localCollections().size(), 1);
}

// Holds the database's write lock from a connection of its own, so a merge of the worker waits
// for it, until released.
class WriteLockHolder {
public:
    // The thread opens its own connection, enters write and stays inside until release() is
    // called. A test must wait for locked() before it starts a pass, or the worker could get to
    // the database first.
    explicit WriteLockHolder(const QString &path)
        : m_thread([this, path] {
              std::unique_ptr<ObjectDatabase> own = ObjectDatabase::open({&ClipboardItemSchema()}, path);
              own->write([&] {
                  own->clipboardItems().count();
                  m_locked = true;
                  while (!m_release) std::this_thread::yield();
              });
          }) {}
    // Also covers a test that returns at a failed ASSERT: the lock is let go before TearDown, and
    // the thread is joined, as destroying a joinable std::thread ends the program.
    ~WriteLockHolder() { release(); }
    bool locked() const { return m_locked; }
    void release() {
        // The flag comes before the join, or the thread would spin for ever. After the first call
        // the thread is no longer joinable, so the second one from the destructor does nothing.
        m_release = true;
        if (m_thread.joinable()) m_thread.join();
    }

private:
    // Both flags are declared before m_thread: members are initialised in this order, and the
    // thread uses them as soon as it starts.
    std::atomic<bool> m_locked{false};
    std::atomic<bool> m_release{false};
    std::thread m_thread;
};

// The counterpart to a stop with the answers still out: here the page has already been handed to
// the worker. That write can no longer be called back, so the stop has to last until it is done.
TEST_F(SyncFixture, AStopWaitsForThePageTheWorkerIsWriting) {
    seedTexts(3);
    // Another connection holds the database's write lock, so the worker's merge waits for it.
    WriteLockHolder lock(dir.filePath("db"));
    ASSERT_TRUE(waitUntil([&] { return lock.locked(); }));
    QCoro::Task<Opt<Failure>> passing = sync->syncNow();
    // One pending job means that the merge has been handed over and cannot finish while the lock
    // is held.
    ASSERT_TRUE(waitUntil([&] { return sync->worker().pendingCount() == 1; }));

    bool stopped = false;
    // Wraps the stop so that its end can be seen from outside. The lambda is kept in a variable
    // because the coroutine still uses its captures after it has been suspended.
    auto stop = [&]() -> QCoro::Task<void> {
        co_await sync->stopSyncing();
        stopped = true;
    };
    QCoro::Task<void> stopping = stop();
    // Gives a stop that did not wait the chance to finish, so that the check after it means
    // something.
    ASSERT_TRUE(runQueuedWork());
    EXPECT_FALSE(stopped) << "the page on its way into the database is waited for";
    // The holder counts as idle from the moment of the stop, although the write is still to come.
    EXPECT_FALSE(sync->isSyncing());
    lock.release();
    awaitTask(std::move(stopping));
    EXPECT_EQ(localItems().size(), 3) << "the page is written once the stop is done, so a wipe after it finds it";
    EXPECT_EQ(awaitTask(std::move(passing)), std::nullopt);
    EXPECT_FALSE(sync->readSyncStatus()) << "the stopped pass records nothing";
}

// Linking items to collections is a write of its own on the worker, and a stop must wait for it in
// the same way. The data is arranged so that the next pass has no rows to merge and the one
// pending job is the linking.
TEST_F(SyncFixture, AStopWaitsForTheLinksTheWorkerIsWriting) {
    QJsonObject row = textRow("in a collection");
    row["collectionId"] = 77;
    backend.insertRow(kItemsTable, row);
    EXPECT_FALSE(pass());
    ASSERT_FALSE(localItems().first().collectionId);
    const Opt<DateTime> saved = sync->readSyncStatus()->lastSync;
    // The collection reaches this device some other way; the next pass only links the item.
    ClipCollection c;
    c.title = QStringLiteral("Work");
    c.serverId = 77;
    // Stored directly, without a pass, so the item stays unlinked until the next pass looks for
    // it.
    database->write([&] { database->clipCollections().put(c); });
    advance(20);

    WriteLockHolder lock(dir.filePath("db"));
    ASSERT_TRUE(waitUntil([&] { return lock.locked(); }));
    QCoro::Task<Opt<Failure>> passing = sync->syncNow();
    ASSERT_TRUE(waitUntil([&] { return sync->worker().pendingCount() == 1; }));

    bool stopped = false;
    auto stop = [&]() -> QCoro::Task<void> {
        co_await sync->stopSyncing();
        stopped = true;
    };
    QCoro::Task<void> stopping = stop();
    ASSERT_TRUE(runQueuedWork());
    EXPECT_FALSE(stopped) << "the links on their way into the database are waited for";
    lock.release();
    awaitTask(std::move(stopping));
    EXPECT_EQ(localItems().first().collectionId, localCollections().first().id);
    EXPECT_EQ(awaitTask(std::move(passing)), std::nullopt);
    EXPECT_EQ(sync->readSyncStatus()->lastSync, saved) << "the stopped pass records nothing";
}

// ---- rows that cannot be read, rows that move between pages ----

TEST_F(SyncFixture, RowsThatCannotBeReadAreSkippedCountedAndThePassIsStillSaved) {
    // Each one of these fails its own row only.
    const struct {
        const char *what;
        const char *key;
        QJsonValue value;
    } unreadable[] = {
        {"a date that is not a date", "created", QStringLiteral("yesterday")},
        {"a type of the wrong kind", "type", 5},
        {"an enumeration name that is not a value", "type", QStringLiteral("hologram")},
        {"an unknown system", "os", QStringLiteral("amiga")},
    };
    QList<qint64> badIds;
    for (const auto &row : unreadable) {
        QJsonObject json = textRow(QString::fromUtf8(row.what));
        json[QString::fromLatin1(row.key)] = row.value;
        badIds << backend.insertRow(kItemsTable, json);
    }
    // A text that does not decrypt with this device's vault.
    QJsonObject sealed = textRow(QStringLiteral("not a cipher text!"));
    sealed["encrypted"] = true;
    badIds << backend.insertRow(kItemsTable, sealed);
    seedTexts(3);
    // A collection row without its "created".
    const qint64 badCollection = seedCollection("Broken");
    backend.changeRows(kCollectionsTable, {badCollection}, QJsonObject{{"created", QJsonValue::Null}});
    seedCollection("Work");

    // A vault with a secret made just now takes the place of NoVault, which would let the sealed
    // row through unchanged.
    auto vault = std::make_shared<EncryptorService>();
    awaitTask(vault->startEncryptor(serializeVaultSecret(generateVaultSecret())));
    sync.reset();
    repository = makeRepository(vault);
    sync = makeHolder();

    LogCapture log(QStringLiteral("quillet.sync"));
    const DateTime start = clock;
    // Rows that cannot be read do not fail the pass: its answer is empty, even though a Failed
    // state is announced on the way.
    EXPECT_EQ(pass(), std::nullopt);
    EXPECT_EQ(localItems().size(), 3);
    EXPECT_EQ(localCollections().size(), 1);
    ASSERT_TRUE(sync->readSyncStatus()) << "the pass is saved";
    EXPECT_EQ(sync->readSyncStatus()->lastSync, start);
    // The user hears of them once, by their number.
    QList<Failure> told;
    for (const SyncManagerState &state : states)
        if (const auto *failed = state.as<S::Failed>()) told << failed->failure;
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().hasCode("sync-unreadable-rows"));
    // Four rows with a bad value, one that does not decrypt and one collection without its date
    // make 4 + 1 + 1 = 6, told in one message for both tables.
    EXPECT_TRUE(told.first().message().endsWith(": 6")) << told.first().message().toStdString();
    // The notice about the rows comes before the end, so the last state is still a success.
    EXPECT_TRUE(states.last().is<S::Synced>());
    // Each row is logged once, with its id.
    for (const qint64 id : badIds)
        EXPECT_EQ(log.warnings()
                      .filter(QStringLiteral("clipboard_items cannot be read and is skipped (id %1)").arg(id))
                      .size(),
                  1)
            << id;
    EXPECT_EQ(log.warnings()
                  .filter(QStringLiteral("clip_collections cannot be read and is skipped (id %1)").arg(badCollection))
                  .size(),
              1);

    // The next pass asks from the saved start, so the rows are not read again.
    advance(20);
    states.clear();
    backend.clearRequests();
    EXPECT_EQ(pass(), std::nullopt);
    EXPECT_EQ(count<S::Failed>(), 0);
    EXPECT_TRUE(reads(kItemsTable).first().query.split('&').contains("modified=gt." + filterValue(start)));
}

// What has been logged and told is remembered from one pass to the next. The second pass asks from
// the same time and gets the broken row again, yet log and message stay at one.
TEST_F(SyncFixture, RowsReadAgainInALaterPassAreLoggedAndToldOnce) {
    QJsonObject row = textRow("broken");
    row["type"] = QStringLiteral("hologram");
    const qint64 bad = backend.insertRow(kItemsTable, row);
    seedText("fine");
    // The collection read fails, so the first pass is not saved and the next one reads the
    // same rows again.
    backend.injectFault(BackendFault::failTimes("GET", "/rest/v1/clip_collections", 1, 500, R"({"message":"boom"})"));
    LogCapture log(QStringLiteral("quillet.sync"));
    EXPECT_TRUE(pass().has_value()); // the collection read's failure
    EXPECT_FALSE(sync->readSyncStatus());
    advance(20);
    EXPECT_EQ(pass(), std::nullopt);
    ASSERT_TRUE(sync->readSyncStatus());
    EXPECT_EQ(localItems().size(), 1);
    // states is not cleared between the two passes, so this counts over both.
    int told = 0;
    for (const SyncManagerState &state : states)
        if (const auto *failed = state.as<S::Failed>()) told += failed->failure.hasCode("sync-unreadable-rows");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.warnings().filter(QStringLiteral("(id %1)").arg(bad)).size(), 1);
}

// The timer's passes, when the only rows changed elsewhere are some that cannot be read.
TEST_F(SyncFixture, APassThatReadOnlyUnreadableRowsIsSavedAndTellsOfEachWriteOnce) {
    seedText("fine");
    EXPECT_FALSE(pass());
    ASSERT_TRUE(sync->readSyncStatus());
    const auto toldOf = [&] {
        QList<QString> told;
        for (const SyncManagerState &state : states)
            if (const auto *failed = state.as<S::Failed>())
                if (failed->failure.hasCode("sync-unreadable-rows")) told << failed->failure.message();
        return told;
    };
    advance(60);
    // Written 2 s before the next pass: within the 5 s that every read reaches back, so the pass
    // after that one reads it again.
    QJsonObject row = textRow("broken", 2);
    row["type"] = QStringLiteral("hologram");
    const qint64 bad = backend.insertRow(kItemsTable, row);
    // Four passes 60 s apart. The first meets a row dated 2 s before its start; the second asks
    // from 5 s before that start, so it reads the row again but does not tell. The third asks from
    // 5 s before the second, finds nothing and saves no new time. The fourth sees a new modified
    // time, which counts as another write and is told again.
    const struct {
        const char *pass;
        std::function<void()> before;
        int told;
        bool saved;
    } steps[] = {
        {"the pass that meets the row", [] {}, 1, true},
        {"the next pass, which reads it again", [] {}, 0, true},
        {"a pass a while later, which reads nothing", [] {}, 0, false},
        {"the row written again, still broken",
         [&] {
             backend.changeRows(kItemsTable, {bad},
                                QJsonObject{{"modified", clock.addSeconds(-1).toUtc().toIso8601()}});
         },
         1, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.pass);
        step.before();
        states.clear();
        const DateTime start = clock;
        // Read before the pass, as this is the value that must still stand when nothing is saved.
        const Opt<DateTime> before = sync->readSyncStatus()->lastSync;
        EXPECT_EQ(pass({.silent = true, .force = true}), std::nullopt);
        EXPECT_EQ(toldOf().size(), step.told) << toldOf().join(", ").toStdString();
        if (step.told > 0) {
            EXPECT_TRUE(toldOf().first().endsWith(": 1")) << toldOf().first().toStdString();
        }
        ASSERT_TRUE(sync->readSyncStatus());
        EXPECT_EQ(sync->readSyncStatus()->lastSync, step.saved ? start : before);
        EXPECT_EQ(localItems().size(), 1);
        advance(60);
    }
}

// Two answers with status 200 that cannot be used: valid JSON that is no list, and a list cut off
// in the middle. The cut one holds a complete first row, which must not be merged either.
TEST_F(SyncFixture, AnAnswerThatIsNotAListOfRowsStillFailsThePage) {
    seedTexts(2);
    for (const QByteArray &body : {QByteArray(R"({"rows":[]})"), QByteArray(R"([{"id":1},{"id":2)")}) {
        SCOPED_TRACE(body.toStdString());
        backend.injectFault(BackendFault::respond("GET", "/rest/v1/clipboard_items", 200, body).forTimes(1));
        states.clear();
        // Forced, since the loop does not move the clock.
        const Opt<Failure> failed = pass({.force = true});
        ASSERT_TRUE(failed);
        // The page's one failure, shown when it came and again as the pass's end.
        for (const SyncManagerState &state : states)
            if (const auto *f = state.as<S::Failed>()) {
                EXPECT_EQ(f->failure, *failed);
            }
        EXPECT_EQ(states.last(), S(S::Failed{*failed}));
        EXPECT_TRUE(localItems().isEmpty());
        EXPECT_FALSE(sync->readSyncStatus());
    }
}

// A page that holds no row of the table (no object with an id) is no answer of the table's,
// on the first page as on any later one: the table fails at once, and is not read again.
TEST_F(SyncFixture, APageOfNoRowsFailsItsTableWithTheAnswersError) {
    seedTexts(1001);
    const struct {
        const char *page;
        const char *offset;
        qsizetype reads;
    } pages[] = {{"the first", "offset=0", 1}, {"the second", "offset=950", 2}};
    for (const auto &page : pages) {
        // An id has to be a number on an object directly in the list. In these bodies it is
        // missing, sits one list deeper, or is the text "9".
        for (const QByteArray &body : {QByteArray("[1,2,3]"), QByteArray(R"(["a",null,[{"id":4}]])"),
                                       QByteArray(R"([{"type":"text"},{"id":"9"}])")}) {
            SCOPED_TRACE(std::string(page.page) + ": " + body.toStdString());
            backend.clearFaults();
            backend.clearRequests();
            backend.injectFault(
                BackendFault::respond("GET", "/rest/v1/clipboard_items", 200, body).withQuery({page.offset}));
            states.clear();
            const Opt<Failure> failed = pass({.force = true});
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->message(), "The backend's answer is not a list of rows");
            EXPECT_EQ(states.last(), S(S::Failed{*failed}));
            // One read when the first page is bad and two when the second is, so the failing page
            // is not asked for again.
            EXPECT_EQ(reads(kItemsTable).size(), page.reads);
            // Nothing is saved, so the following round is a first pass again and starts from the
            // same pages.
            EXPECT_FALSE(sync->readSyncStatus());
        }
    }
}

// A first pass pages through 2,500 rows; between the first and the second read, rows of the
// first page leave the result set, which moves every later row up by as many.
TEST_F(SyncFixture, RowsLeavingTheResultBetweenTwoPageReadsMoveNoRowPastThePass) {
    const struct {
        const char *what;
        int leaving;
        bool laterPass; // a later pass, with the device filter
    } cases[] = {
        {"fewer rows deleted elsewhere than the pages overlap", 30, false},
        {"more rows deleted elsewhere than the pages overlap", 300, false},
        {"rows this device pushed, which the device filter then leaves out", 40, true},
    };
    // Pages hold 1000 rows and start 950 apart. With 30 rows gone, offset 950 begins at the old
    // row 980, which the first page had, and nothing is missed. With 300 gone it begins at the old
    // row 1250, so rows 1000 to 1249 would be lost unless the pass notices that the two pages no
    // longer overlap.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the table and forgets the last sync, so that a case without laterPass really is
        // a first pass.
        database->clipboardItems().clear();
        sync->resetSyncManager();
        // A saved pass beforehand is what brings the device filter into the next one.
        if (c.laterPass) {
            EXPECT_EQ(pass({.force = true}), std::nullopt);
            ASSERT_TRUE(sync->readSyncStatus());
        }
        // Every row is newer than the last pass.
        advance(3000);
        // Row k is the k-th newest.
        QList<qint64> ids;
        // The oldest row is 10 + 2499 = 2509 s old, less than the 3000 s the clock has just moved,
        // so all of them are newer than the earlier pass. Different ages leave no ties in the
        // order by time.
        for (int k = 0; k < 2500; ++k) ids << seedText(QStringLiteral("row %1").arg(k), 10 + k);
        const QString when = clock.toUtc().toIso8601();
        // For a later pass the rows become this device's own and drop out through the device
        // filter; for a first pass they are marked deleted and drop out through deletedAt=is.null.
        const QJsonObject patch = c.laterPass ? QJsonObject{{"deviceId", kThisDevice}, {"modified", when}}
                                              : QJsonObject{{"deletedAt", when}, {"modified", when}};
        // Lets the first read through and changes the rows once, at the second.
        backend.injectFault(
            BackendFault::changeRows("GET", "/rest/v1/clipboard_items", kItemsTable, ids.mid(0, c.leaving), patch)
                .afterRequests(1)
                .forTimes(1));
        states.clear();
        EXPECT_EQ(pass({.force = true}), std::nullopt);
        backend.clearFaults();

        QSet<qint64> pulled;
        for (const ClipboardItem &item : localItems())
            if (item.serverId) pulled.insert(*item.serverId);
        int missing = 0;
        for (const qint64 id : ids) missing += pulled.contains(id) ? 0 : 1;
        EXPECT_EQ(missing, 0);
        // The rows that left had come with the first page and stay in the database, as no deletion
        // is applied in these passes.
        EXPECT_EQ(localItems().size(), 2500) << "no row is merged twice";
        EXPECT_TRUE(states.contains(S(S::ClipboardSynced{2500, 0, 0, false})));

        // Every row the pass saw left the set: none stays for the next pass to find.
        backend.changeRows(kItemsTable, ids, QJsonObject{{"deletedAt", when}});
        advance(20);
    }
}

// ---- the merge itself ----

TEST_F(SyncFixture, AMergeKeepsTheStoredIdentityAndTakesTheRowsValues) {
    ClipboardItem stored = ClipboardItem::fromText("old", std::nullopt, userId);
    stored.serverId = 5;
    stored.localPath = QStringLiteral("/files/a.png");
    stored.lastSynced = DateTime::fromMillisecondsSinceEpoch(1000);
    stored.collectionId = 9;
    stored.localOnly = true;
    // Gives stored the id by which the merged record is looked up below.
    database->clipboardItems().put(stored);

    auto row = [&](const QString &text, qint64 serverId) {
        ClipboardItem item = ClipboardItem::fromText(text, std::nullopt, userId);
        item.serverId = serverId;
        item.lastSynced = clock;
        return item;
    };
    // Two rows with one serverId: the later one is kept.
    const qint64 matched = awaitTask(sync->worker().merge({row("new", 5), row("a", 6), row("b", 7), row("b2", 7)}));
    // Two matches: serverId 5 with the stored item, and the second 7 with the first 7 of the same
    // page.
    EXPECT_EQ(matched, 2);
    const QList<ClipboardItem> items = localItems();
    ASSERT_EQ(items.size(), 3);
    const ClipboardItem merged = *database->clipboardItems().get(stored.id);
    EXPECT_EQ(merged.text, "new");
    // The file path and lastSynced stay as stored, although the row brings a lastSynced of its
    // own. collectionId and localOnly follow the row and are cleared.
    EXPECT_EQ(merged.localPath, stored.localPath);
    EXPECT_EQ(merged.lastSynced, stored.lastSynced);
    EXPECT_FALSE(merged.collectionId);
    EXPECT_FALSE(merged.localOnly);
    QStringList texts;
    for (const ClipboardItem &item : items) texts << item.text.value_or("");
    texts.sort();
    EXPECT_EQ(texts, QStringList({"a", "b2", "new"}));
}

// Two connections write to one database: the thread keeps its write open with a page of 1000 items
// while the main thread saves one. The save has to wait for the lock instead of failing, and both
// writes must be there in the end.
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
            // The flag is raised just before the put, so the extra 100 ms keep the lock held until
            // the put has reached it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
    });
    while (!writing) std::this_thread::yield();
    ClipboardItem mine = ClipboardItem::fromText("captured meanwhile", std::nullopt, userId);
    // Raised after the item has been made, so that nothing but the put falls into the time the
    // thread still waits.
    saving = true;
    EXPECT_NO_THROW(database->clipboardItems().put(mine));
    // The thread's write is complete only once it has ended, so the join comes before the count.
    worker.join();
    EXPECT_EQ(localItems().size(), 1001);
}
