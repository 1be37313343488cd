/*
 * Follows captured contents into a real database in the temporary folder and checks the stored
 * items, the files on disk and the states that are reported. A copy goes from the fake port
 * through the monitor to the holder, which applies pause, size limits and the signed-in user
 * before it saves. Tests that need no clipboard hand contents to the holder directly. The holder,
 * the configuration and the repository share one database, so all of them have to go before it can
 * be opened anew.
 */
#include "EngineFixture.h"

#include "clipboard/ContentFileStore.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/LogCapture.h"

#include <QFileSystemWatcher>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

using namespace quillet;
using namespace quillet::testsupport;
using F = ClipboardFormat;

namespace {

// Signed in as nobody until a test sets the id; items then belong to "local_user".
class SignedIn : public CurrentUser {
public:
    Opt<QString> id;
    Opt<QString> signedInUserId() const override { return id; }
};

class PersistenceHolderTest : public EngineTest {
protected:
    // The base comes first, since the database lives in its folder and the holder needs its
    // monitor. The configuration is loaded before the holder is made.
    void SetUp() override {
        EngineTest::SetUp();
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path()));
        auto repo = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        awaitTask(config->loadConfig());
        user = std::make_shared<SignedIn>();
        holder = std::make_unique<OfflinePersistanceHolder>(user, repo, monitor, config, "device-1");
        // Each new state is kept as text, so the tests can check both the order and the wording of
        // what listeners are told.
        listening = holder->listen(
            [this](const OfflinePersistanceState &, const OfflinePersistanceState &s) { states << s.toString(); });
    }
    // The holder goes while the data folder and the environment variable still stand.
    void TearDown() override {
        holder.reset();
        EngineTest::TearDown();
    }
    // Asks the database itself and not the holder, so it shows what was really saved. The tests
    // take the last entry as the newest.
    QList<ClipboardItem> stored() { return db->clipboardItems().query().findAll(); }
    // Writes a real file of exactly this many bytes, so tests can check size limits and whether
    // the file survives. The bytes are no image; the type is given by hand.
    ClipContent storedImage(qint64 bytes) {
        const auto s = awaitTask(
            contentfiles::storeContentFile("png", std::nullopt, contentfiles::kMedias, QByteArray(int(bytes), 'x')));
        return ClipContent::media(*s.file, "", s.size, "image/png");
    }
    // Cuts each state at its first bracket, for tests where the order of states matters and not
    // their details.
    QStringList stateNames() const {
        QStringList out;
        for (const QString &s : states) out << s.left(s.indexOf('('));
        return out;
    }

    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<SignedIn> user;
    std::unique_ptr<OfflinePersistanceHolder> holder;
    QStringList states;
    Subscription listening;
};

} // namespace

TEST_F(PersistenceHolderTest, ACopyBecomesAStoredItem) {
    awaitTask(holder->startWatchingClipboard());
    port->copy({FakeClipboardItem().text(F::plainText, "me@example.org")});
    ASSERT_TRUE(waitUntil([&] { return stored().size() == 1; }));
    const ClipboardItem item = stored().first();
    EXPECT_EQ(item.text, "me@example.org");
    EXPECT_EQ(item.textCategory, TextCategory::email);
    EXPECT_EQ(item.deviceId, "device-1");
    // Nobody is signed in at this point.
    EXPECT_EQ(item.userId, "local_user");
    EXPECT_EQ(stateNames(), QStringList({"OfflinePersistanceState.initial", "OfflinePersistanceState.creatingItem",
                                         "OfflinePersistanceState.saved"}));
    // A new item counts as created and not synced, and has no list of updated fields.
    EXPECT_TRUE(states.last().endsWith("created: true, synced: false, updatedFields: null)"));

    // The id is asked for when an item is made: the change takes effect on the next copy, without
    // a new holder.
    user->id = "user-42";
    port->copy({FakeClipboardItem().text(F::plainText, "second")});
    ASSERT_TRUE(waitUntil([&] { return stored().size() == 2; }));
    EXPECT_EQ(stored().last().userId, "user-42");

    holder->stopWatchingClipboard();
    port->copy({FakeClipboardItem().text(F::plainText, "not watched")});
    // Lets events that are already queued run, so that a capture still under way could show before
    // the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(stored().size(), 2);
}

// A text that is too large is refused by itself and does not stop the list, unlike a content over
// the user's copy limit. The message follows the installed translation while the log line stays
// the same in both rounds.
TEST_F(PersistenceHolderTest, ATextTooLargeToKeepIsToldInTheUsersLanguage) {
    const QString huge(17 * 1000 * 1000, QLatin1Char('a'));
    // Formatted with the default locale, so the test does not depend on how a machine writes 17
    // MB.
    const QString size = QLocale().formattedDataSize(17 * 1000 * 1000);
    struct Case {
        QString language;
        QString message;
    } cases[] = {
        {"", "This text is too large to keep (" + size + ")"},
        {"de", "Dieser Text ist zu groß, um ihn aufzubewahren (" + size + ")"},
    };
    for (const Case &c : cases) {
        QTranslator translator;
        if (!c.language.isEmpty()) {
            ASSERT_TRUE(translator.load(QStringLiteral(QUILLET_TEST_QM_DIR "/quillet_%1.qm").arg(c.language)));
            QCoreApplication::installTranslator(&translator);
        }
        // The first state left after this is the refusal of the large text, which comes before the
        // states of the small one.
        states.clear();
        LogCapture log("quillet.clipboard");
        const CapturedContents contents{ClipContent::text(huge), ClipContent::text("small")};
        awaitTask(holder->addCapturedContents(contents));
        // Removed before the checks, since a failed ASSERT leaves the function at once. In the
        // round without a language nothing was installed and the call does nothing.
        QCoreApplication::removeTranslator(&translator);
        ASSERT_FALSE(states.isEmpty());
        EXPECT_TRUE(states.first().contains("message: " + c.message + ", code: textTooLarge"))
            << states.first().toStdString();
        EXPECT_TRUE(log.warnings().join('\n').contains("17000000 bytes is too large to keep"))
            << log.all().join("\n").toStdString();
    }
    // The text after it is kept; the large one nowhere.
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[0].text, "small");
}

TEST_F(PersistenceHolderTest, NothingIsReadWhilePaused) {
    awaitTask(config->setPausedTill(DateTime::now().addSeconds(600)));
    awaitTask(holder->startWatchingClipboard());
    port->copy({FakeClipboardItem().text(F::plainText, "secret")});
    // Two states are expected: the initial one and the error.
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 2; }));
    EXPECT_EQ(states, QStringList({"OfflinePersistanceState.initial()",
                                   "OfflinePersistanceState.error(failure: Failure(message: Copying is paused!, code: "
                                   "copy-paused), item: null)"}));
    // The pause is checked before the clipboard is opened, so the copied text does not even reach
    // the program.
    EXPECT_EQ(port->readersOpened, 0);
    EXPECT_TRUE(stored().isEmpty());
}

// The limit is inclusive: with 1000 set, 1000 bytes are stored and 1001 are refused.
TEST_F(PersistenceHolderTest, TheCopyLimit) {
    awaitTask(config->setDontCopyOver(1000));
    awaitTask(holder->addCapturedContents({storedImage(1000)}));
    EXPECT_EQ(stored().size(), 1);

    // [text, oversized, image]: the text is stored; the list stops at the oversized content and
    // the files of what was not stored are gone.
    const ClipContent big = storedImage(1001);
    const ClipContent after = storedImage(10);
    awaitTask(holder->addCapturedContents({ClipContent::text("kept"), big, after}));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(stored().last().text, "kept");
    EXPECT_FALSE(QFile::exists(*big.file()));
    // This one has 10 bytes and would pass by itself; it goes because the list stopped before it.
    EXPECT_FALSE(QFile::exists(*after.file()));
    EXPECT_TRUE(states.last().contains("Auto copy is disabled for files over the limit, code: auto-copy-restrictions"));
    // The file of the first image is the one that is left.
    EXPECT_EQ(storedFiles().size(), 1);

    // What the user adds on purpose passes the limit.
    awaitTask(holder->addCapturedContents({storedImage(5000)}, true));
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(PersistenceHolderTest, BuildingItems) {
    // The paths name no real files: an item is built from the content's own values alone.
    const ClipContent withText = ClipContent::file("/f/x.txt", "x", 3000, "text/plain", QString(3000, 'y'));
    EXPECT_EQ(holder->buildItemFromContent(withText).text->size(), 1024);
    const ClipboardItem link = holder->buildItemFromContent(ClipContent::url(QUrl("https://x.org/a%20b")));
    // Links are stored in a readable form, so "%20" becomes a space.
    EXPECT_EQ(link.url, "https://x.org/a b");
    const ClipboardItem media = holder->buildItemFromContent(ClipContent::media("/m/a.png", "a", 5, "image/png"));
    EXPECT_EQ(media.localPath, "/m/a.png");
    EXPECT_EQ(media.fileExtension, ".png");
}

TEST_F(PersistenceHolderTest, SaveUpdateLookupAndNeverSyncedDelete) {
    awaitTask(holder->saveItem(ClipboardItem::fromText("v1")));
    // Taken from the database, so it carries an id, and saving it again updates the row instead of
    // adding one.
    ClipboardItem item = stored().first();
    item.text = QStringLiteral("v2");
    states.clear();
    // The two further arguments come back in the final state as "synced: true" and "updatedFields:
    // [text]".
    awaitTask(holder->saveItem(item, true, QStringList{"text"}));
    EXPECT_EQ(stateNames(), QStringList({"OfflinePersistanceState.updatingItem", "OfflinePersistanceState.saved"}));
    EXPECT_TRUE(states.last().endsWith("created: false, synced: true, updatedFields: [text])"));
    EXPECT_EQ(awaitTask(holder->getItemById(item.id))->text, "v2");
    EXPECT_FALSE(awaitTask(holder->getItemById(item.id + 99)));

    ClipboardItem synced = *awaitTask(holder->getItemById(item.id));
    // Set on this copy only and not saved: whether an item was synced is judged by the item passed
    // in.
    synced.lastSynced = DateTime::now();
    states.clear();
    awaitTask(holder->deleteIfNeverSynced(synced));
    // A synced item is skipped without any state, so listeners see no attempt at deleting.
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(stored().size(), 1);

    const ClipContent image = storedImage(20);
    awaitTask(holder->addCapturedContents({image}));
    const ClipboardItem local = stored().last();
    awaitTask(holder->deleteIfNeverSynced(local));
    EXPECT_EQ(stored().size(), 1);
    // Deleting an item that was never synced takes its stored file along.
    EXPECT_FALSE(QFile::exists(*image.file()));
    // Looks at the last two states only, because adding the image has reported some of its own.
    EXPECT_EQ(stateNames().mid(stateNames().size() - 2),
              QStringList({"OfflinePersistanceState.deletingItem", "OfflinePersistanceState.deletedItem"}));
}

TEST_F(PersistenceHolderTest, ACopiedFileOverTheLimitIsNeverCopiedIntoTheFolder) {
    awaitTask(config->setDontCopyOver(4096));
    // The sources lie outside the data folder, as a user's files would, and so cannot be mistaken
    // for stored copies.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString big = outside.filePath("Holiday Video.mp4");
    const QString small = outside.filePath("notes.pdf");
    // One byte over the limit and exactly at it.
    for (const auto &[path, size] : {std::pair{big, 4097}, std::pair{small, 4096}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'v'));
    }
    awaitTask(holder->startWatchingClipboard());
    // A copy made and removed again leaves the folder as it was, yet the watcher sees it.
    QFileSystemWatcher watcher({contentfiles::offlineStorageDirectory(contentfiles::kFiles)});
    int folderChanges = 0;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] { ++folderChanges; });

    port->copy({FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(big))});
    // Searches all states so far, since others come before the refusal.
    ASSERT_TRUE(waitUntil([&] { return states.join('\n').contains("auto-copy-restrictions"); }));
    EXPECT_TRUE(states.last().contains("Auto copy is disabled for files over the limit, code: auto-copy-restrictions"))
        << states.last().toStdString();
    // Here the timeout is the good result: for 300 ms nothing in the folder changed.
    EXPECT_FALSE(waitUntil([&] { return folderChanges > 0; }, std::chrono::milliseconds(300)))
        << "the file was copied into the folder before it was refused";
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(storedFiles().isEmpty()) << storedFiles().join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(big)); // the user's own file is left alone

    // At the limit it is copied and stored.
    port->copy({FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(small))});
    ASSERT_TRUE(waitUntil([&] { return stored().size() == 1; }));
    EXPECT_EQ(storedFiles().size(), 1);
    // Also proves that the watcher works, without which the silence above would mean little.
    EXPECT_TRUE(waitUntil([&] { return folderChanges > 0; }));

    // What the user adds on purpose has no limit.
    port->items = {FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(big))};
    awaitTask(holder->captureFromClipboard());
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(storedFiles().size(), 2);
}

TEST_F(PersistenceHolderTest, AReadOnlyHistoryRecordsNothingAndSaysSoOnce) {
    // All three go because each holds the database or something built on it; the folder is then
    // opened again as read-only. The new holder has no listener, so this test looks at the log
    // instead of the states.
    holder.reset();
    config.reset();
    db.reset();
    auto readOnly = std::shared_ptr<ObjectDatabase>(
        ObjectDatabase::open(allSchemas(), dir.path(), kDatabaseInstanceName, {.readOnly = true}));
    config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(readOnly), nullptr);
    awaitTask(config->loadConfig());
    auto repo = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(readOnly));
    holder = std::make_unique<OfflinePersistanceHolder>(user, repo, monitor, config, "device-1");
    EXPECT_TRUE(holder->recordsNothing());
    LogCapture log("quillet.clipboard");
    // Three rounds show that the notice is logged once and not for each capture.
    for (int i = 0; i < 3; ++i) {
        const ClipContent image = storedImage(10);
        awaitTask(holder->addCapturedContents({ClipContent::text("not kept"), image}));
        // The file was written before the holder saw the content, and nothing will refer to it, so
        // it is removed.
        EXPECT_FALSE(QFile::exists(*image.file()));
    }
    EXPECT_EQ(readOnly->clipboardItems().count(), 0);
    EXPECT_EQ(log.joined().count("The history is read-only: nothing new is recorded"), 1) << log.joined().toStdString();
}

TEST_F(PersistenceHolderTest, ManualCaptureCountsAsTheUsersIntent) {
    // One byte, so that any image is over the limit and only the user's intent lets it pass.
    awaitTask(config->setDontCopyOver(1));
    port->items = {FakeClipboardItem().file(F::png, pngBytes())};
    awaitTask(holder->captureFromClipboard());
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().type, ClipItemType::media);
}
