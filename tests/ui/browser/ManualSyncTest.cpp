// The user's sync with feedback over the real sync manager, signed in against the test
// backend: the busy bar, then "Done"; a second try within 15 s shows the refusal and asks the
// backend nothing; pulling the home list down runs it and a pulled item reaches the list.

#include "ui/browser/frame/ManualSync.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/sync/SyncFixture.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/FakeClipboardPort.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/browser/home/HomePage.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <QWheelEvent>
#include <QWidget>

using namespace quillet;
using namespace quillet::synctest;
using namespace quillet::testsupport;

namespace {

// Adds a window with a snackbar host to the sync fixture, and the tests read the feedback from the
// bar that is current in the host's queue. The tests move the fixture's manager into a shared
// holder, pass that with a view to manualSync, wait for the returned task and then compare the
// text shown and, in some, the requests the backend recorded. Since the queue hands out just its
// current bar, the tests that check the sequence collect the texts from currentChanged.
class ManualSyncTest : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        messenger = SnackbarHost::install(&window);
        window.resize(800, 600);
        // With nothing current, shown() starts out empty, which the test for a view that is gone
        // relies on.
        messenger->queue().clear();
    }
    // Empty when no bar is current, so comparing with "" means "nothing is shown".
    QString shown() const { return messenger->queue().current() ? messenger->queue().current()->text : QString(); }

    QWidget window;
    SnackbarHost *messenger = nullptr;
};

} // namespace

TEST_F(ManualSyncTest, BusyThenDoneAndASecondTryTooSoonIsRefused) {
    std::shared_ptr<SyncManagerHolder> holder(std::move(sync));
    QStringList texts;
    QObject::connect(&messenger->queue(), &SnackbarQueue::currentChanged, [&] {
        // The change may also leave nothing current, and then there is no text to collect.
        if (messenger->queue().current()) texts << messenger->queue().current()->text;
    });
    // The task is kept instead of awaited: a QCoro task runs at once up to its first suspension,
    // so the busy bar is already up when the call returns.
    auto running = manualSync(holder, &window);
    EXPECT_EQ(shown(), "Syncing");
    EXPECT_EQ(messenger->queue().current()->leading, SnackbarLeading::spinner);
    awaitTask(std::move(running));
    EXPECT_EQ(shown(), "Done");

    // Five of the 15 seconds are used up, so the refusal below names 15 - 5 = 10.
    advance(5);
    // Forgets the requests of the first pass, so that the empty list below speaks for the second
    // try alone.
    backend.clearRequests();
    awaitTask(manualSync(holder, &window));
    EXPECT_EQ(shown(), "Too frequent request. Try after 10 seconds");
    EXPECT_TRUE(backend.requests().isEmpty());
    // The refused try puts up "Syncing" too, before the refusal takes its place.
    EXPECT_EQ(texts, (QStringList{"Syncing", "Done", "Syncing", "Too frequent request. Try after 10 seconds"}));
    sync.reset();
}

TEST_F(ManualSyncTest, ForAViewThatIsGoneNothingHappens) {
    std::shared_ptr<SyncManagerHolder> holder(std::move(sync));
    // A null QPointer is what is left of a view destroyed before the sync starts.
    awaitTask(manualSync(holder, QPointer<QWidget>()));
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ManualSyncTest, PullingTheHomeListDownSyncsAndThePulledItemIsListed) {
    std::shared_ptr<SyncManagerHolder> holder(std::move(sync));
    seedText("from the other device");
    qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
    auto config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(database), nullptr);
    awaitTask(config->loadConfig());
    // Hides the fixture's member of the same name inside this test; the page reads the local store
    // through this one.
    auto repository =
        std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(database));
    auto monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>());
    auto offline = std::make_shared<OfflinePersistanceHolder>(auth, repository, monitor, config, kThisDevice);
    HomePage::Services services{std::make_shared<ClipboardHolder>(repository), offline, auth, config, holder, nullptr};
    auto *page = new HomePage(services, &window);
    window.show();
    // Before the first load has ended, an empty list would prove nothing about the item not being
    // there yet.
    ASSERT_TRUE(waitUntil([&] { return !page->list().current().loading; }));
    EXPECT_TRUE(page->list().current().items.isEmpty());

    // An angle of 120 is one wheel notch upwards; the empty list has nothing to scroll, so the
    // notch acts as the pull.
    QWheelEvent up(QPointF(20, 20), page->listView()->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so "Syncing" can be checked without waiting.
    QCoreApplication::sendEvent(page->listView()->viewport(), &up);
    EXPECT_EQ(shown(), "Syncing");
    ASSERT_TRUE(waitUntil([&] { return shown() == "Done"; }));
    // The pass's partly-synced state reloaded the list.
    ASSERT_TRUE(waitUntil([&] { return page->list().current().items.size() == 1; }));
    EXPECT_EQ(page->list().current().items.first().text, "from the other device");
    // The window would delete its child only after the test body; here the page goes while the
    // data folder variable is still set.
    delete page;
    qunsetenv("QUILLET_DATA_DIR");
}

TEST_F(ManualSyncTest, APassThatFailedOrIsSwitchedOffShowsWhyAndNeverDone) {
    std::shared_ptr<SyncManagerHolder> holder(std::move(sync));
    QStringList texts;
    QObject::connect(&messenger->queue(), &SnackbarQueue::currentChanged, [&] {
        if (messenger->queue().current()) texts << messenger->queue().current()->text;
    });
    backend.injectFault(testbackend::BackendFault::drop("GET", "/rest/v1/"));
    awaitTask(manualSync(holder, &window));
    EXPECT_EQ(shown(), "No internet connection");
    EXPECT_EQ(messenger->queue().current()->tone, SnackbarTone::failure);
    EXPECT_FALSE(texts.contains("Done")) << texts.join(", ").toStdString();

    // Switched off, the pass is refused and says so.
    backend.clearFaults();
    texts.clear();
    SyncManagerHolder::Options off;
    off.isEnabled = [] { return false; };
    // The options are taken at construction, so switching sync off needs a new manager over the
    // same stores.
    holder = std::make_shared<SyncManagerHolder>(database, auth, repository, kThisDevice, off);
    awaitTask(manualSync(holder, &window));
    EXPECT_EQ(texts, (QStringList{"Syncing", "Sync is not enabled"}));
}

// Ctrl+R held down while a pass waits for its page: one "Syncing", one "Done".
TEST_F(ManualSyncTest, AManualSyncAskedForWhileOneWaitsLeavesTheOutcomeToIt) {
    std::shared_ptr<SyncManagerHolder> holder(std::move(sync));
    QStringList texts;
    QObject::connect(&messenger->queue(), &SnackbarQueue::currentChanged, [&] {
        if (messenger->queue().current()) texts << messenger->queue().current()->text;
    });
    // Holds the first matching request only; later ones are answered as usual.
    backend.injectFault(testbackend::BackendFault::hold("GET", "/rest/v1/clipboard_items").forTimes(1));
    QCoro::Task<void> first = manualSync(holder, &window);
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    // These are awaited while the first pass is still held, so they must finish without waiting
    // for it.
    for (int i = 0; i < 3; ++i) awaitTask(manualSync(holder, &window));
    EXPECT_EQ(shown(), "Syncing");
    backend.releaseHeld();
    awaitTask(std::move(first));
    EXPECT_EQ(shown(), "Done");
    EXPECT_EQ(messenger->queue().waitingCount(), 0);
    EXPECT_EQ(texts, (QStringList{"Syncing", "Done"}));

    // Once it has answered, the next one is the user's again: refused within 15 s.
    awaitTask(manualSync(holder, &window));
    // The clock has not been advanced since the pass, so the full 15 seconds remain.
    EXPECT_EQ(shown(), "Too frequent request. Try after 15 seconds");
}
