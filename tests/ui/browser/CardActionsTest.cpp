// What a tap on a card and the entries of its menu do, over the real persistence holder and
// a real database; the actions of pages not built here are recorded.

#include "ui/browser/actions/CardActions.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/FakeClipboardPort.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "ui/browser/actions/CardGridActions.h"
#include "ui/browser/actions/ClipCardMenu.h"
#include "ui/browser/actions/CopyBack.h"
#include "ui/browser/actions/DesktopOpener.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/browser/support/RecordingOpener.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Follows a task that is not awaited, as the views start them.
struct Started {
    // Shared with the watcher, which can then still write its result if this object is gone. It
    // must stay declared before `watcher`, whose initializer reads it.
    std::shared_ptr<Opt<bool>> result = std::make_shared<Opt<bool>>();
    QCoro::Task<void> watcher;

    // Static, with its parameters taken by value: they live in the coroutine's own frame, so it
    // does not depend on the Started object that began it.
    static QCoro::Task<void> watch(QCoro::Task<bool> task, std::shared_ptr<Opt<bool>> result) {
        // If the task throws, the assignment below is skipped and `result` stays empty, so
        // finished() stays false and the waiting test runs into its timeout.
        const bool value = co_await std::move(task);
        *result = value;
    }
    explicit Started(QCoro::Task<bool> task) : watcher(watch(std::move(task), result)) {}
    bool finished() const { return result->has_value(); }
};

// A real OfflinePersistanceHolder works on the database of LocalStoreTest, with a fake clipboard
// port below it. The actions of other pages are recorders, so a check reads `calls` and `contexts`
// for those, and the port, the snackbar, the opener or the stored row for the rest. `syncItem` and
// `deleteItem` stay unset unless a test sets them.
class CardActionsTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        // The environment belongs to the whole process, so TearDown() unsets this again; otherwise
        // a later test would be pointed at this test's directory.
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // Owned by the window through its parent. A test may still delete it early, since a
        // QWidget takes itself out of its parent's children when it is destroyed.
        card = new QWidget(window.get());
        layout->addWidget(card);
        window->resize(800, 600);
        window->show();
        messenger = SnackbarHost::install(window.get());

        auto repository = std::make_shared<OfflineClipboardRepository>(items);
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        // Run to its end here, so the settings are loaded before the holder below is given them.
        run(config->loadConfig());
        port = std::make_shared<FakeClipboardPort>();
        offline = std::make_shared<OfflinePersistanceHolder>(
            nullptr, repository, std::make_shared<ClipboardMonitorService>(port), config, "device-1");
        // Replaces the save dialog by an answer from `exportPath`. The path is read when an export
        // asks for it, not here, so a test can set it after SetUp().
        installSaveFileDialog(offline->writer(), window.get(),
                              [this](QWidget *, const QString &, const QString &) { return exportPath; });

        actions.offline = offline;
        // The same object that `opener` refers to, so what the actions open can be read there.
        actions.opener = recording;
        actions.pasteIntoLastWindow = recorder("paste");
        actions.downloadItemFile = recorder("download");
        actions.decryptItemChecked = recorder("decrypt");
        actions.openPreview = recorder("preview");
        actions.openCollectionChooserForItem = recorder("chooser");
    }
    void TearDown() override {
        // The widgets go while the holder, the port and the settings are still alive; those are
        // members and last until the fixture itself is destroyed.
        window.reset();
        qunsetenv("QUILLET_DATA_DIR");
    }

    // Records "<what>:<label of the item>" and the view the action was given.
    std::function<void(QWidget *, ClipboardItem)> recorder(const QString &what) {
        // `calls` and `contexts` grow together, one entry each per action, so a test that reuses
        // them has to clear both.
        return [this, what](QWidget *context, ClipboardItem item) {
            calls << what + ":" + label(item);
            contexts << context;
        };
    }
    // Takes the first that is set of title, text, link and file name. A text item gives "hello"
    // and a file without the other three gives its name, as in "download:remote.txt"; "?" stands
    // for an item with none of them.
    static QString label(const ClipboardItem &item) {
        return item.title.value_or(item.text.value_or(item.url.value_or(item.fileName.value_or("?"))));
    }

    // The item as the database holds it after it was saved.
    ClipboardItem stored(ClipboardItem item) {
        // Filled by the listener from the Saved state, because that is where the saved item is
        // picked up, with the id that row() needs.
        Opt<ClipboardItem> out;
        Subscription listening =
            offline->listen([&](const OfflinePersistanceState &, const OfflinePersistanceState &s) {
                if (const auto *saved = s.as<OfflinePersistanceState::Saved>()) out = saved->item;
            });
        // The listener has to be in place before this call, or the Saved state would pass unseen.
        run(offline->saveItem(std::move(item)));
        // Ends the listening before `out`, which the listener captures by reference, goes out of
        // scope.
        listening.reset();
        // Not an ASSERT, which googletest allows in functions returning void only. If nothing was
        // saved, the test is marked as failed and goes on with an empty item.
        EXPECT_TRUE(out);
        return out.value_or(ClipboardItem());
    }
    // Reads the database anew on each call, so it can be polled for a changed count; it is empty
    // once the item is deleted.
    Opt<ClipboardItem> row(qint64 id) { return run(offline->getItemById(id)); }

    // Empty when no bar is up, which keeps that case apart from a bar with an empty text.
    Opt<QString> snackbar() const {
        const Snackbar *current = messenger->queue().current();
        if (!current) return std::nullopt;
        return current->text;
    }

    // The kinds of items the rules tell apart.
    ClipboardItem textItem() { return ClipboardItem::fromText("hello"); }
    ClipboardItem urlItem() { return ClipboardItem::fromUrl("https://example.org/page"); }
    // Only the flag is set and the text stays readable: the rules look at the flag, and the label
    // "sealed" can still be checked.
    ClipboardItem encryptedItem() {
        ClipboardItem item = ClipboardItem::fromText("sealed");
        item.encrypted = true;
        return item;
    }
    // Really writes the file, so copying, exporting and deleting have something to work on. The
    // size 5 is the length of "notes".
    ClipboardItem localFile(const QString &name = "notes.txt") {
        const QString path = writeTestFile(dir, name, "notes");
        return ClipboardItem::fromFile(path, ".txt", "text/plain", name, 5);
    }
    // Synced, in the drive, not on this device.
    ClipboardItem waitingForDownload() {
        ClipboardItem item = localFile("remote.txt");
        // Has to come before the path is cleared, since the path is needed to find the file.
        QFile::remove(*item.localPath);
        item.localPath = std::nullopt;
        // The server id and the drive id are what set this item apart from fileWithoutLocalFile(),
        // which has neither.
        item.serverId = 7;
        item.driveFileId = QStringLiteral("drive-7");
        return item;
    }
    // Not on this device, and not in the drive either.
    ClipboardItem fileWithoutLocalFile() {
        ClipboardItem item = ClipboardItem::fromFile("/nowhere/lost.txt", ".txt", "text/plain", QString("lost.txt"), 5);
        item.localPath = std::nullopt;
        return item;
    }
    // Captured here, not uploaded yet.
    ClipboardItem localMedia() {
        // The size 4 given below matches the four bytes written here.
        const QString path = writeTestFile(dir, "shot.png", "\x89PNG");
        return ClipboardItem::fromMedia(path, ".png", "image/png", QString("shot.png"), 4);
    }

    // Dividers become "—", so comparing the lists also checks where the divider stands; an option
    // without a label would show as "?".
    static QStringList labelsOf(const QList<ContextMenuEntry> &entries) {
        QStringList out;
        for (const ContextMenuEntry &entry : entries)
            out << (entry.type == MenuItemType::divider ? QStringLiteral("—") : entry.label.value_or("?"));
        return out;
    }
    // The result points into `entries`, so the caller has to keep that list in a variable for as
    // long as it uses the entry. Null when no entry has the label.
    static const ContextMenuEntry *entryNamed(const QList<ContextMenuEntry> &entries, const QString &label) {
        for (const ContextMenuEntry &entry : entries)
            if (entry.label == label) return &entry;
        return nullptr;
    }

    ConfirmDialogPanel *confirmPanel() const {
        DialogHost *host = DialogHost::forWindow(window.get());
        ConfirmDialogPanel *panel = nullptr;
        // The panel may come up only after a turn of the event loop, so the host is polled. If
        // none appears in time, `panel` is still null, which the callers check with a fatal
        // assertion.
        waitUntil([&] { return (panel = dynamic_cast<ConfirmDialogPanel *>(host->topPanel())) != nullptr; });
        return panel;
    }

    std::unique_ptr<QWidget> window;
    QWidget *card = nullptr;
    SnackbarHost *messenger = nullptr;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<FakeClipboardPort> port;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<RecordingOpener> recording = std::make_shared<RecordingOpener>();
    // Has to stay declared after `recording`, since members are initialized in the order of their
    // declaration and this one dereferences it.
    RecordingOpener &opener = *recording;
    CardActions actions;
    QStringList calls;
    QList<QWidget *> contexts;
    QString exportPath;
};

} // namespace

TEST_F(CardActionsTest, ATapTakesTheFirstRuleThatApplies) {
    struct Case {
        const char *what;
        std::function<ClipboardItem()> item;
        bool smartPaste;
        QStringList calls;
        bool copies;
    };
    // The pairs with and without Smart Paste show the order of the rules: encrypted and waiting
    // for download both win over Smart Paste, and Smart Paste wins over the plain copy. The items
    // are functions because they are built when their case runs.
    const Case cases[] = {
        {"encrypted", [&] { return encryptedItem(); }, false, {"decrypt:sealed"}, false},
        {"encrypted, with Smart Paste", [&] { return encryptedItem(); }, true, {"decrypt:sealed"}, false},
        {"waiting for download", [&] { return waitingForDownload(); }, false, {"download:remote.txt"}, false},
        {"waiting for download, with Smart Paste",
         [&] { return waitingForDownload(); },
         true,
         {"download:remote.txt"},
         false},
        {"Smart Paste", [&] { return textItem(); }, true, {"paste:hello"}, false},
        {"Smart Paste on a local file", [&] { return localFile(); }, true, {"paste:notes.txt"}, false},
        {"a plain text", [&] { return textItem(); }, false, {}, true},
        {"a plain link", [&] { return urlItem(); }, false, {}, true},
    };
    for (const Case &c : cases) {
        calls.clear();
        contexts.clear();
        port->writes.clear();
        messenger->queue().clear();
        // A new row for each case, so its copy count starts at 0 and the expected 1 or 0 does not
        // depend on earlier cases.
        const ClipboardItem item = stored(c.item());
        onCardTap(item, c.smartPaste, card, actions);
        EXPECT_EQ(calls, c.calls) << c.what;
        // Checks nothing when no action was recorded, as in the copy cases; the comparison of
        // `calls` above covers those.
        for (QWidget *context : contexts) EXPECT_EQ(context, card) << c.what;
        if (c.copies) {
            // The tap gives no task to await, so the stored count tells when the copy is through.
            // The write and the snackbar are then expected to be there without another wait.
            EXPECT_TRUE(waitUntil([&] { return row(item.id)->copiedCount == 1; })) << c.what;
            EXPECT_EQ(port->writes.size(), 1) << c.what;
            EXPECT_EQ(snackbar(), "✅ Successfully copied to clipboard") << c.what;
        } else {
            // The condition is never true, so this just lets the event loop run for 50 ms, in
            // which an unwanted copy would show up.
            waitUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_TRUE(port->writes.isEmpty()) << c.what << ": never copied";
            EXPECT_EQ(row(item.id)->copiedCount, 0) << c.what;
        }
    }
}

TEST_F(CardActionsTest, ATapOnWhatThisBuildCannotOpenTellsOrLogs) {
    actions.decryptItemChecked = {};
    // An empty function stands for an action that is not available. The paste recorder stays set
    // and both taps below use Smart Paste, so the empty `calls` also shows that a tap does not
    // fall through to the next rule.
    actions.downloadItemFile = {};

    // No vault: the failure is shown and nothing is copied, even with Smart Paste.
    onCardTap(stored(encryptedItem()), true, card, actions);
    ASSERT_NE(messenger->queue().current(), nullptr);
    EXPECT_EQ(messenger->queue().current()->text, "E2EE not setup yet.");
    EXPECT_EQ(messenger->queue().current()->tone, SnackbarTone::failure);
    EXPECT_EQ(messenger->queue().current()->leading, SnackbarLeading::errorIcon);

    // No drive: only a log line.
    messenger->queue().clear();
    // Has to exist before the tap, to catch the line the tap logs.
    LogCapture log("quillet.browser.actions");
    onCardTap(stored(waitingForDownload()), true, card, actions);
    EXPECT_TRUE(log.joined().contains("cloud drive")) << log.joined().toStdString();
    EXPECT_EQ(snackbar(), std::nullopt);
    EXPECT_TRUE(calls.isEmpty());
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(port->writes.isEmpty());

    // A file that is neither here nor in the drive is not waiting for a download: the tap
    // tries to copy it, which gives nothing to copy and shows nothing.
    const ClipboardItem lost = stored(fileWithoutLocalFile());
    onCardTap(lost, false, card, actions);
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(port->writes.isEmpty());
    EXPECT_EQ(snackbar(), std::nullopt);
    EXPECT_EQ(row(lost.id)->copiedCount, 0);
}

TEST_F(CardActionsTest, TheMenuOffersWhatFitsTheItem) {
    struct Case {
        const char *what;
        ClipboardItem item;
        QStringList entries;
    };
    // None of these items is stored, so the entries follow from the fields of the item alone.
    // Without a local file, "Downloading for offline" takes the place of copying, sharing,
    // exporting and opening, whether the drive has the file or not.
    const Case cases[] = {
        {"text", textItem(), {"Copy to Clipboard", "Share", "Preview & Edit", "Change Collection", "—", "Delete"}},
        {"url",
         urlItem(),
         {"Copy to Clipboard", "Share", "Preview & Edit", "Open in browser", "Change Collection", "—", "Delete"}},
        {"file without a local file",
         fileWithoutLocalFile(),
         {"Downloading for offline", "Preview & Edit", "Change Collection", "—", "Delete"}},
        {"file waiting for download",
         waitingForDownload(),
         {"Downloading for offline", "Preview & Edit", "Change Collection", "—", "Delete"}},
        {"media on this device, not uploaded",
         localMedia(),
         {"Copy to Clipboard", "Share", "Preview & Edit", "Export", "Open", "Change Collection", "—", "Delete"}},
    };
    for (const Case &c : cases) EXPECT_EQ(labelsOf(clipCardMenuEntries(c.item, card, actions)), c.entries) << c.what;

    // Without the preview and the collection chooser their entries are left out.
    actions.openPreview = {};
    actions.openCollectionChooserForItem = {};
    EXPECT_EQ(labelsOf(clipCardMenuEntries(urlItem(), card, actions)),
              (QStringList{"Copy to Clipboard", "Share", "Open in browser", "—", "Delete"}));

    // Options have an action and an icon; the divider has neither.
    for (const ContextMenuEntry &entry : clipCardMenuEntries(localMedia(), card, actions)) {
        const bool divider = entry.type == MenuItemType::divider;
        EXPECT_EQ(bool(entry.onTap), !divider);
        EXPECT_EQ(entry.icon.isNull(), divider);
        EXPECT_EQ(entry.label.has_value(), !divider);
    }
}

TEST_F(CardActionsTest, EveryEntryHasItsOwnIconButBothOpensShareOne) {
    // Keyed by label, so an entry that several menus share is kept once. The icons are kept as
    // rendered images because a QIcon has no comparison of its own.
    QMap<QString, QImage> icons;
    for (const ClipboardItem &item : {urlItem(), localMedia(), fileWithoutLocalFile()}) {
        for (const ContextMenuEntry &entry : clipCardMenuEntries(item, card, actions))
            if (entry.label) icons[*entry.label] = entry.icon.pixmap(QSize(18, 18), 2.0).toImage();
    }
    // The link gives six labels, the local file adds "Export" and "Open", and the remote file adds
    // "Downloading for offline": 6 + 2 + 1 = 9.
    ASSERT_EQ(icons.size(), 9); // the entries of a link, a local file and a remote one
    EXPECT_EQ(icons["Open in browser"], icons["Open"]);
    const QStringList labels = icons.keys();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        EXPECT_FALSE(icons[labels[i]].isNull());
        // Starting after `i` compares each pair once. Of the 36 pairs of nine labels, the one of
        // "Open in browser" and "Open" is skipped below, as those two must be equal.
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            if (labels[i].startsWith("Open") && labels[j].startsWith("Open")) continue;
            EXPECT_NE(icons[labels[i]], icons[labels[j]])
                << labels[i].toStdString() << " / " << labels[j].toStdString();
        }
    }
}

TEST_F(CardActionsTest, TheEntriesRunTheirActions) {
    const ClipboardItem text = stored(textItem());
    const ClipboardItem link = stored(urlItem());
    const ClipboardItem media = stored(localMedia());
    const ClipboardItem remote = stored(fileWithoutLocalFile());
    // The folder has to exist before the export writes into it.
    QDir().mkpath(dir.filePath("exported"));
    // Given without an extension: the export case expects "shot copy.png", so the item's own
    // extension has to be added on the way.
    exportPath = dir.filePath("exported/shot copy");

    struct Case {
        const char *what;
        ClipboardItem item;
        QString entry;
        std::function<bool()> done;
    };
    // The conditions read what the recorders hold at that moment and expect exactly one result,
    // which is why the loop empties all of them before each entry runs.
    const Case cases[] = {
        {"copy", text, "Copy to Clipboard",
         [&] { return port->writes.size() == 1 && snackbar() == "✅ Successfully copied to clipboard"; }},
        {"share a text", text, "Share", [&] { return opener.urls.size() == 1 && opener.urls[0].scheme() == "mailto"; }},
        {"open a link", link, "Open in browser",
         [&] { return opener.urls == QList<QUrl>{QUrl("https://example.org/page")}; }},
        {"open a file", media, "Open",
         [&] { return opener.urls == QList<QUrl>{QUrl::fromLocalFile(*media.localPath)}; }},
        {"share a file", media, "Share", [&] { return opener.shownFiles == QStringList{*media.localPath}; }},
        {"export a file", media, "Export",
         [&] {
             return readTestFile(dir.filePath("exported/shot copy.png")) == "\x89PNG" &&
                    snackbar() == "✅ Successfully exported";
         }},
        {"download", remote, "Downloading for offline", [&] { return calls == QStringList{"download:lost.txt"}; }},
        {"preview", link, "Preview & Edit", [&] { return calls == QStringList{"preview:https://example.org/page"}; }},
        {"collection", media, "Change Collection", [&] { return calls == QStringList{"chooser:shot.png"}; }},
    };
    for (const Case &c : cases) {
        calls.clear();
        contexts.clear();
        opener.urls.clear();
        opener.shownFiles.clear();
        port->writes.clear();
        messenger->queue().clear();
        const QList<ContextMenuEntry> entries = clipCardMenuEntries(c.item, card, actions);
        const ContextMenuEntry *entry = entryNamed(entries, c.entry);
        ASSERT_NE(entry, nullptr) << c.what;
        entry->onTap();
        // onTap() returns nothing to await, so the outcome is polled, also for the actions that
        // are done at once.
        EXPECT_TRUE(waitUntil(c.done)) << c.what;
        for (QWidget *context : contexts) EXPECT_EQ(context, card) << c.what;
    }
    // The media item is opened, shared, exported and given to the chooser; of these only the
    // export is expected to raise its count.
    EXPECT_TRUE(waitUntil([&] { return row(media.id)->copiedCount == 1; })) << "an export counts as a copy";
}

TEST_F(CardActionsTest, DeleteAsksFirstAndCancelKeepsTheItem) {
    const ClipboardItem item = stored(textItem());
    const QList<ContextMenuEntry> entries = clipCardMenuEntries(item, card, actions);
    const ContextMenuEntry *remove = entryNamed(entries, "Delete");
    ASSERT_NE(remove, nullptr);
    remove->onTap();

    ConfirmDialogPanel *panel = confirmPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), "Delete Item");
    EXPECT_EQ(panel->messageLabel()->text(), "Are you sure to delete this item?");
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    // The panel closing shows that the answer was taken. The 50 ms after it give a wrongly started
    // delete the time to reach the database before the row is read.
    EXPECT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }));
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    // Fatal, since the next line reads the row's text.
    ASSERT_TRUE(row(item.id).has_value()) << "the item is still stored";
    EXPECT_EQ(row(item.id)->text, "hello");
}

TEST_F(CardActionsTest, ConfirmedDeleteRemovesTheItem) {
    struct Case {
        const char *what;
        bool cloudDelete;
        bool syncedOnce;
    };
    // Having been synced is not what sends a delete to the cloud: the second case has a server id
    // but no `deleteItem`, and is removed here just like the first.
    const Case cases[] = {
        {"local only", false, false},
        {"synced once, no cloud here", false, true},
        {"through the cloud holder", true, true},
    };
    for (const Case &c : cases) {
        // The name comes from the case, as in "local-only.txt", so each case has a file of its own
        // and the check that it is gone cannot be met by an earlier delete.
        ClipboardItem item = localFile(QStringLiteral("%1.txt").arg(QString::fromLatin1(c.what).replace(' ', '-')));
        if (c.syncedOnce) {
            item.serverId = 42;
            item.lastSynced = DateTime::now();
        }
        item = stored(item);
        QList<ClipboardItem> cloudDeleted;
        // A copy, so that the `deleteItem` set below does not reach the next case or the fixture's
        // own actions.
        CardActions withCloud = actions;
        if (c.cloudDelete) {
            // Just records the item and removes nothing. If the row were gone afterwards,
            // confirmAndDeleteItem() would have deleted it locally besides handing it over.
            withCloud.deleteItem = [&cloudDeleted](ClipboardItem gone) -> QCoro::Task<void> {
                cloudDeleted << gone;
                co_return;
            };
        }
        // Only started, not awaited: the task stays suspended until the dialog is answered, and
        // the click comes further down.
        Started deleting(confirmAndDeleteItem(card, item, withCloud));
        ConfirmDialogPanel *panel = confirmPanel();
        ASSERT_NE(panel, nullptr) << c.what;
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return deleting.finished(); })) << c.what;
        // Compares the optional itself, so an empty result would fail here just like false.
        EXPECT_EQ(*deleting.result, true) << c.what;
        if (c.cloudDelete) {
            ASSERT_EQ(cloudDeleted.size(), 1) << c.what;
            EXPECT_EQ(cloudDeleted[0].id, item.id) << c.what;
            EXPECT_TRUE(row(item.id).has_value()) << c.what << ": the cloud holder's states remove it";
        } else {
            EXPECT_FALSE(row(item.id).has_value()) << c.what;
            EXPECT_FALSE(QFile::exists(*item.localPath)) << c.what << ": its file goes too";
        }
    }
}

TEST_F(CardActionsTest, ACardThatIsGoneAsksInTheMainWindow) {
    const ClipboardItem item = stored(textItem());
    // Built while the card still exists, as for a menu left open; the entries then have to notice
    // by themselves that their card is gone.
    const QList<ContextMenuEntry> entries = clipCardMenuEntries(item, card, actions);
    delete card;
    // The fixture's pointer would dangle after the delete.
    card = nullptr;

    entryNamed(entries, "Preview & Edit")->onTap();
    ASSERT_EQ(contexts.size(), 1);
    EXPECT_EQ(contexts[0], window.get());

    entryNamed(entries, "Delete")->onTap();
    ConfirmDialogPanel *panel = confirmPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->window(), window.get());
    QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
    // The entry gives no task to await, so the missing row is what tells that the delete is
    // through.
    EXPECT_TRUE(waitUntil([&] { return !row(item.id).has_value(); }));
}

TEST_F(CardActionsTest, TheSyncStripPushesTheItemAsAskedFor) {
    QList<ClipboardItem> pushed;
    actions.syncItem = [&](ClipboardItem item) { pushed << item; };
    ClipboardListView grid;
    // The actions are handed over as a function returning a reference, so the grid sees the
    // fixture's current `actions` at each signal. That is why emptying `syncItem` further down
    // takes effect without connecting again.
    connectCardGrid(&grid, {[this]() -> const CardActions & { return actions; }, nullptr});
    const ClipboardItem item = stored(textItem());
    // The stored item does not carry the flag, so the one seen on the pushed copy must have been
    // set on the way from the strip.
    ASSERT_FALSE(item.userIntent);
    Q_EMIT grid.syncRequested(item);
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_TRUE(pushed[0].userIntent);
    EXPECT_EQ(pushed[0].id, item.id);

    // Without an account there is nothing to push to: only logged.
    actions.syncItem = {};
    LogCapture log(QStringLiteral("quillet.browser.actions"));
    Q_EMIT grid.syncRequested(item);
    // Still the one item from the first signal.
    EXPECT_EQ(pushed.size(), 1);
    EXPECT_TRUE(log.joined().contains("needs the account"));
}

namespace {

TEST_F(CardActionsTest, AGridPastesOnATapWhileTheSettingsAllowSmartPaste) {
    ClipboardListView grid;
    connectCardGrid(&grid, {[this]() -> const CardActions & { return actions; }, config});
    const ClipboardItem item = stored(textItem());
    // Pasting needs both the setting and a known window. The last three cases go from on to off
    // and on again over the same connection, so the setting has to be read at each tap and not
    // once when connecting.
    const struct {
        bool smartPaste;
        Opt<qint64> window;
        bool pastes;
    } cases[] = {
        {false, std::nullopt, false}, {true, std::nullopt, false}, // no window to paste into is known yet
        {true, 4242, true},           {false, 4242, false},        {true, 4242, true},
    };
    // One item serves all cases, so its copy count adds up: the first, second and fourth case copy
    // and expect 1, 2 and 3, while the two pastes leave it alone.
    int copies = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "Smart Paste " << c.smartPaste << ", window " << c.window.value_or(0));
        // Run to its end before the tap, so the tap finds the new setting in place.
        run(config->setSmartPaste(c.smartPaste));
        config->setLastFocusedWindow(c.window);
        calls.clear();
        Q_EMIT grid.cardActivated(item);
        if (c.pastes) {
            EXPECT_EQ(calls, QStringList{"paste:hello"});
        } else {
            ++copies;
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_TRUE(waitUntil([&] { return row(item.id)->copiedCount == copies; }));
        }
    }
}

} // namespace
