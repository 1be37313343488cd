// The home list follows what the local store saves and deletes, through the real persistence
// holder over a real database.

#include "ui/browser/home/HomeListeners.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/FakeClipboardPort.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"
#include "ui/common/Snackbars.h"

#include <QDir>
#include <QFile>
#include <QWidget>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Fixture that wires a home list to an offline holder, both over one repository. The base fixture
// supplies the directory, the database and the items used here. The listeners get the offline
// holder as their one source, so its saves and deletions arrive by themselves, while sync and
// cloud states are handed in by calling onSyncState and onCloudState.
class HomeListenersTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        // Points the data directory at the test's temporary one before the holders are built.
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        auto repository = std::make_shared<OfflineClipboardRepository>(items);
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        // The configuration is loaded before the offline holder receives it.
        run(config->loadConfig());
        auto monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>());
        offline = std::make_shared<OfflinePersistanceHolder>(nullptr, repository, monitor, config, "device-1");
        list = std::make_shared<ClipboardHolder>(repository);
        listeners = std::make_unique<HomeListeners>(list, ItemListSources{offline, nullptr, nullptr});
    }
    // The environment belongs to the whole process, so the variable must not outlive the test.
    void TearDown() override { qunsetenv("QUILLET_DATA_DIR"); }

    // Texts of the shown items in list order; an item without text appears as "?", so it still
    // counts in the size.
    QStringList listed() const {
        QStringList texts;
        for (const ClipboardItem &item : list->current().items) texts << item.text.value_or("?");
        return texts;
    }

    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<ClipboardHolder> list;
    // Declared last and so destroyed first, while the list and the offline holder it was built on
    // still exist.
    std::unique_ptr<HomeListeners> listeners;
};

// Follows one item through save, change and deletion. After the first load the test never loads
// again, so whatever it sees in the list came through the listeners.
TEST_F(HomeListenersTest, SavesAndDeletionsReachTheListAtOnce) {
    QWidget window;
    SnackbarHost *messenger = SnackbarHost::install(&window);
    store({ClipboardItem::fromText("older")});
    run(list->load());
    ASSERT_EQ(listed(), QStringList{"older"});

    run(offline->saveItem(ClipboardItem::fromText("captured")));
    EXPECT_EQ(listed(), (QStringList{"captured", "older"})) << "a new item comes first";

    // Taken from the list instead of built anew, so that the next save concerns the stored item
    // and replaces its card. A fresh item would become a third entry.
    ClipboardItem captured = list->current().items.first();
    captured.title = QStringLiteral("named");
    run(offline->saveItem(captured, false, QStringList{"title"}));
    EXPECT_EQ(list->current().items.first().title, "named");
    EXPECT_EQ(listed().size(), 2) << "a change replaces the card";

    run(offline->deleteIfNeverSynced(captured));
    EXPECT_EQ(listed(), QStringList{"older"});
    // The offset has followed the added and the removed card and again equals the one row left.
    EXPECT_EQ(list->current().offset, 1);
    ASSERT_TRUE(messenger->queue().current());
    EXPECT_EQ(messenger->queue().current()->text, "Item Deleted");
}

// Lets the database refuse a delete, checks that row, file and card all survive, then lifts the
// refusal and deletes the same item for good.
TEST_F(HomeListenersTest, AFailedDeleteKeepsTheRowAndItsFileAndIsNoDeletion) {
    QWidget window;
    SnackbarHost *messenger = SnackbarHost::install(&window);
    const QString path = QDir(dir.path()).filePath("kept.txt");
    {
        // The inner block closes the file, so its 4 bytes are on disk before the item that names
        // them is saved.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    run(offline->saveItem(ClipboardItem::fromFile(path, "txt", "text/plain", QString("kept.txt"), 4)));
    // Starting over from the store must still give one card, although the save already reached the
    // list through the listeners.
    run(list->load(true));
    ASSERT_EQ(list->current().items.size(), 1);
    const ClipboardItem item = list->current().items.first();
    QStringList failures;
    // Collects the message of each Error state, so the test can tell that the failure was reported
    // once and with the database's own reason.
    Subscription listening = offline->listen([&](const OfflinePersistanceState &, const OfflinePersistanceState &s) {
        if (const auto *error = s.as<OfflinePersistanceState::Error>()) failures << error->failure.message();
    });
    // SQLite runs this trigger ahead of each row's delete and aborts the statement with the given
    // message. The failure thus comes from the database itself, with nothing in the holder
    // replaced.
    db->sql().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"ClipboardItem\" BEGIN SELECT "
                                  "RAISE(ABORT, 'deletes are refused'); END"));

    EXPECT_FALSE(run(offline->deleteIfNeverSynced(item)));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(run(items->get(item.id)));
    EXPECT_EQ(list->current().items.size(), 1);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains("deletes are refused")) << failures.first().toStdString();
    // A bar about the failure would be fine here; what must not appear is the one announcing a
    // deletion.
    EXPECT_FALSE(messenger->queue().current() && messenger->queue().current()->text == "Item Deleted");

    // With the trigger gone the same item can be deleted, so the failed attempt left nothing
    // behind that blocks a second one.
    db->sql().exec(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(run(offline->deleteIfNeverSynced(item)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(list->current().items.isEmpty());
    listening.reset();
}

// Runs a table of sync states against a list of one or two pages. Each state must reload the list,
// offer a reload in a snackbar, or do neither.
TEST_F(HomeListenersTest, SyncPassesReloadTheListOrOfferAReload) {
    QWidget window;
    window.resize(800, 600);
    SnackbarHost *messenger = SnackbarHost::install(&window);
    QList<ClipboardItem> many;
    for (int i = 0; i < 60; ++i) many << ClipboardItem::fromText(QStringLiteral("n%1").arg(i));
    store(many);
    // load(true) starts again at the first page and each further load() appends one: for 2 pages
    // of the 60 items, 50 and then 10 more.
    const auto loadedPages = [&](int pages) {
        run(list->load(true));
        for (int i = 1; i < pages; ++i) run(list->load());
    };
    // Each case stores one item newer than every shown one: only a reload shows it.
    int pulled = 0;
    // The item goes into the store without passing through the offline holder. The growing counter
    // gives it a later time than the previous case's item, so it sorts first after a reload.
    const auto pullOne = [&] {
        store({ClipboardItem::fromText(QStringLiteral("pulled %1").arg(++pulled))}, 1809287200000000 + pulled);
    };
    const auto newestShown = [&] {
        return list->current().items.isEmpty() ? QString() : list->current().items.first().text.value_or(QString());
    };
    const auto reloaded = [&] {
        // The reload finishes some time after the state was handed in, so this polls for up to two
        // seconds. Exactly 50 items means the list went back to its first page, which a two-page
        // list can't show without reloading.
        return waitUntil(
            [&] {
                return !list->current().loading && list->current().items.size() == 50 &&
                       newestShown() == QStringLiteral("pulled %1").arg(pulled);
            },
            std::chrono::milliseconds(2000));
    };
    using S = SyncManagerState;

    struct Case {
        const char *what;
        SyncManagerState state;
        int pagesShown; // 1 page: 50 items, 2 pages: 60 items
        bool reloads;
        bool offersReload;
    };
    // The two silent passes with changes differ in outcome by what is on screen: one page is
    // reloaded at once, while a longer list is left alone and the user is asked, since a reload
    // would cut it back to 50.
    const Case cases[] = {
        {"clipboard partly synced", S::PartlySynced{.clipboard = true, .collections = false}, 2, true, false},
        {"only collections partly synced", S::PartlySynced{.clipboard = false, .collections = true}, 2, false, false},
        {"synced with a cache refresh", S::Synced{.lastSynced = {}, .refreshLocalCache = true, .firstBuild = false}, 2,
         true, false},
        {"silent changes, 50 shown", S::ClipboardSynced{.added = 1, .updated = 0, .deleted = 0, .silent = true}, 1,
         true, false},
        {"silent changes, 60 shown", S::ClipboardSynced{.added = 3, .updated = 2, .deleted = 1, .silent = true}, 2,
         false, true},
        {"a pass that is not silent", S::ClipboardSynced{.added = 3, .updated = 0, .deleted = 0, .silent = false}, 2,
         false, false},
        {"silent without changes", S::ClipboardSynced{.added = 0, .updated = 0, .deleted = 0, .silent = true}, 2, false,
         false},
    };
    for (const Case &c : cases) {
        // All cases share one window, so a bar left by the previous case would be taken for this
        // one's.
        hideCurrentSnackbar();
        messenger->queue().clear();
        loadedPages(c.pagesShown);
        // Noted before the pull, as the state the list must keep when no reload is due.
        const qsizetype shown = list->current().items.size();
        const QString newest = newestShown();
        pullOne();
        listeners->onSyncState(c.state);
        if (c.reloads) {
            EXPECT_TRUE(reloaded()) << c.what;
        } else {
            // The condition never holds, so this waits the full 50 ms and gives an unwanted reload
            // time to show itself.
            waitUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_EQ(list->current().items.size(), shown) << c.what;
            EXPECT_EQ(newestShown(), newest) << c.what;
        }
        const Snackbar *bar = messenger->queue().current();
        EXPECT_EQ(bar != nullptr, c.offersReload) << c.what;
        if (bar && c.offersReload) {
            // The numbers are the added = 3, updated = 2 and deleted = 1 of the case.
            EXPECT_EQ(bar->text, "Changes Available:\n 3 Added, 2 Updated and 1 Deleted");
            ASSERT_TRUE(bar->action.has_value());
            EXPECT_EQ(bar->action->label, "Refresh Now");
            EXPECT_EQ(bar->duration, std::chrono::seconds(30));
            // Pressing the action must do what the silent one-page case did unasked: show the
            // first 50 with the pulled item on top.
            bar->action->handler();
            EXPECT_TRUE(reloaded()) << "Refresh Now reloads";
        }
    }
}

// Hands cloud states straight to the listeners, with no cloud holder involved. Each state carries
// a changed copy of the listed item, and the card must take over the copy's values.
TEST_F(HomeListenersTest, CloudStatesBringCardsUpToDate) {
    store({ClipboardItem::fromText("one")});
    run(list->load());
    ClipboardItem uploading = list->current().items.first();
    uploading.uploading = true;
    listeners->onCloudState(CloudPersistanceState::UploadingFile{uploading});
    EXPECT_TRUE(list->current().items.first().uploading);

    QWidget window;
    SnackbarHost *messenger = SnackbarHost::install(&window);
    ClipboardItem deleting = uploading;
    deleting.title = QStringLiteral("going");
    listeners->onCloudState(CloudPersistanceState::DeletingItem{deleting});
    EXPECT_EQ(list->current().items.first().title, "going");
    ASSERT_TRUE(messenger->queue().current());
    EXPECT_EQ(messenger->queue().current()->text, "Deleting from Cloud");
    EXPECT_EQ(messenger->queue().current()->leading, SnackbarLeading::spinner);

    ClipboardItem stopped = uploading;
    stopped.uploading = false;
    listeners->onCloudState(CloudPersistanceState::Error{Failure(QStringLiteral("upload stopped")), stopped});
    EXPECT_FALSE(list->current().items.first().uploading) << "an error with its item updates the card";
    // Without an item there is no card to update, and the list must stay as it is.
    listeners->onCloudState(CloudPersistanceState::Error{Failure(QStringLiteral("no item")), std::nullopt});
    EXPECT_EQ(list->current().items.size(), 1);
}

TEST_F(HomeListenersTest, TheCloudHoldersProgressReachesTheCard) {
    store({ClipboardItem::fromText("big")});
    run(list->load());
    const ClipboardItem item = list->current().items.first();
    // Only its progress report is used here, which needs none of its services.
    auto cloud = std::make_shared<CloudPersistanceHolder>(nullptr, DriveTokenSource{}, nullptr, nullptr, nullptr,
                                                          QStringLiteral("device-1"));
    // Replaces the fixture's listeners with ones that also follow the cloud holder, so its states
    // arrive without a call to onCloudState.
    listeners = std::make_unique<HomeListeners>(list, ItemListSources{offline, cloud, nullptr});
    cloud->onUploadProgress(item, 5242880, 10485760);
    const ClipboardItem shown = list->current().items.first();
    EXPECT_TRUE(shown.uploading);
    // 5242880 of 10485760 bytes is 0.5.
    EXPECT_EQ(shown.uploadProgress, 0.5);
    EXPECT_EQ(shown.id, item.id);

    // Once the listeners are gone, the holder's states reach nobody.
    listeners.reset();
    // This report would bring the card to 1.0, so a value still at 0.5 proves that destroying the
    // listeners ended their subscription.
    cloud->onUploadProgress(item, 10485760, 10485760);
    EXPECT_EQ(list->current().items.first().uploadProgress, 0.5);
}

} // namespace
