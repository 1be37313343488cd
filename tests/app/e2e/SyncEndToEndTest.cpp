// Pull sync with the real program signed in against the test backend: a text that another
// device wrote into the account's table after the app started shows up as the newest card
// within one auto-sync interval (two seconds here), and the sync button follows the pass.
// Enter on the newest card puts it on the clipboard, which is how the test reads the card.
// A manual sync (Ctrl+R) tells the outcome of its pass on the sync button and in its
// snackbar, and with the time server ahead of the clock nothing leaves the device or comes in
// until "Check Again" finds the clock right: then what was held goes out. A card deleted and a
// collection created while the check after the start still waits for the time server's answer
// wait for it too.

#include "AppProcess.h"
#include "cloud/backend/BackendClient.h"
#include "model/ClipboardItem.h"
#include "servers/backend/TestBackend.h"
#include "servers/ntp/TestNtpServer.h"
#include "support/AwaitTask.h"
#include "support/X11TestSupport.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

using SyncEndToEndTest = WindowManagedAppTest;

TEST_F(SyncEndToEndTest, ATextOfAnotherDeviceArrivesWithinOneAutoSyncInterval) {
    testbackend::TestBackend backend;
    ASSERT_TRUE(backend.start());
    testntp::TestNtpServer ntp;
    ASSERT_TRUE(ntp.start());
    const QString userId = backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("correct horse"));
    // Signed in before the start, as a user who signed in last time.
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    {
        BackendClient client(BackendSettings{backend.url(), backend.apiKey()}, QStringLiteral("Quillet/test"),
                             QDir(dataFolder()).filePath(QStringLiteral("session.json")));
        awaitTask(client.signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("correct horse")));
    }
    environment = withBackend(environment, backend.url(), backend.apiKey(), ntp.hostSetting());
    setConfig(environment, dataFolder(), {QStringLiteral("autoSyncInterval=2")});

    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("Auth State Authenticated")) << app.log().toStdString();
    ASSERT_TRUE(app.waitForLog(QString::fromUtf8("Sync button: ✅ Changes Synced").toUtf8())) << app.log().toStdString();
    const QByteArray window = visibleWindow();
    ASSERT_FALSE(window.isEmpty()) << "without a tray the window is shown\n" << app.log().toStdString();
    const qsizetype before = app.log().size();

    const QString text = QStringLiteral("written on the other device");
    ClipboardItem row = ClipboardItem::fromText(text, std::nullopt, userId);
    row.deviceId = QStringLiteral("the-other-device");
    backend.insertRow(QStringLiteral("clipboard_items"), row.toJson().toQJsonObject());

    ASSERT_TRUE(waitUntil(
        [&] {
            for (const ClipboardItem &item : storedItemsIn(dataFolder()))
                if (item.text == text) return true;
            return false;
        },
        std::chrono::milliseconds(20000)))
        << app.log().toStdString();
    // The pass that brought it: the button checked and then said so.
    ASSERT_TRUE(waitForLogs(app, before, "Sync button: Checking for Records",
                            QString::fromUtf8("Sync button: ✅ Changes Synced").toUtf8()))
        << app.log().toStdString();

    // The newest card is the pulled text: Enter on it copies it.
    const bool copied = copyFocusedCard(window, text.toUtf8());
    EXPECT_TRUE(copied) << "the clipboard holds \"" << clipboardText().toStdString() << "\"\n"
                        << app.log().toStdString();
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
}

// The program signed in against a backend and a time server of the test's own; the account
// signed in last time, so the start goes straight to the shell.
class SignedInAppTest : public WindowManagedAppTest {
protected:
    void SetUp() override {
        WindowManagedAppTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(backend.start());
        ASSERT_TRUE(ntp.start());
        userId = backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("correct horse"));
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        BackendClient client(BackendSettings{backend.url(), backend.apiKey()}, QStringLiteral("Quillet/test"),
                             QDir(dataFolder()).filePath(QStringLiteral("session.json")));
        awaitTask(client.signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("correct horse")));
        environment = withBackend(environment, backend.url(), backend.apiKey(), ntp.hostSetting());
    }
    void TearDown() override {
        backend.clearFaults();
        backend.releaseHeld();
    }

    // Starts the program and waits for the end of its sign-in steps; answers its window.
    QByteArray start() {
        app = std::make_unique<AppProcess>(environment);
        app->start();
        if (!app->waitForLog("Auth State Authenticated")) return {};
        return visibleWindow();
    }
    // Presses Ctrl+R until the log after `from` shows `outcome` (a pass within 15 s of the
    // last one is refused, and says so, until the time is up).
    bool manualSyncUntil(const QByteArray &window, qsizetype from, const QByteArray &outcome,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(40000)) {
        return waitUntil(
            [&] {
                if (app->log().mid(from).contains(outcome)) return true;
                runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});
                runTool("xdotool", {"key", "ctrl+r"});
                return waitUntil([&] { return app->log().mid(from).contains(outcome); },
                                 std::chrono::milliseconds(2000));
            },
            limit);
    }
    // The whole display as the X server holds it, for a look by eye, as a PNG in the build's
    // screenshots folder.
    static void screenshot(const QString &name) {
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOTS_DIR));
        const QImage picture = displayPicture();
        if (picture.isNull() || !picture.save(QDir(QStringLiteral(QUILLET_SCREENSHOTS_DIR)).filePath(name), "PNG"))
            qWarning().noquote() << "No picture of the display was written as" << name;
    }
    // The root window's pixels; none on a display of another depth than 24 bits in 32.
    static QImage displayPicture() {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        QImage picture;
        if (!xcb_connection_has_error(connection)) {
            const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            const quint16 width = screen->width_in_pixels;
            const quint16 height = screen->height_in_pixels;
            xcb_get_image_cookie_t cookie =
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, width, height, ~0u);
            if (xcb_get_image_reply_t *reply = xcb_get_image_reply(connection, cookie, nullptr)) {
                const int bytes = xcb_get_image_data_length(reply);
                // Blue, green, red and a pad byte per pixel, rows without padding.
                if (reply->depth == 24 && bytes == int(width) * int(height) * 4)
                    picture =
                        QImage(xcb_get_image_data(reply), width, height, int(width) * 4, QImage::Format_RGB32).copy();
                free(reply);
            }
        }
        xcb_disconnect(connection);
        return picture;
    }
    // What the sync button said last.
    QByteArray lastSyncButtonText() { return syncButtonTextBefore(app->log().size()); }
    // What the sync button said last before the first `outcome` after `from`: the state the
    // pass ended on when the manual sync answered, whatever later pass may start after it.
    QByteArray syncButtonTextAt(qsizetype from, const QByteArray &outcome) {
        const qsizetype at = app->log().indexOf(outcome, from);
        return at < 0 ? QByteArray() : syncButtonTextBefore(at);
    }
    QByteArray syncButtonTextBefore(qsizetype before) {
        const QByteArray marker = "Sync button: ";
        const QByteArray log = app->log().left(before);
        const qsizetype at = log.lastIndexOf(marker);
        if (at < 0) return {};
        const qsizetype end = log.indexOf('\n', at);
        return log.mid(at + marker.size(), end < 0 ? -1 : end - at - marker.size()).trimmed();
    }
    // Copies the text with xclip and holds it until the program has stored it with its row id
    // on the account, at most `limit`.
    bool copyUntilStoredOnTheAccount(const QString &text, std::chrono::milliseconds limit) {
        OwnerProcess copier;
        if (!copier.startXclip(text.toUtf8())) return false;
        const bool stored = waitUntil(
            [&] {
                for (const ClipboardItem &item : storedItemsIn(dataFolder()))
                    if (item.text == text && item.serverId) return true;
                return false;
            },
            limit);
        copier.stop();
        return stored;
    }
    int tableReads() const {
        int n = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            n += r.method == "GET" && (r.path == QLatin1String("/rest/v1/clipboard_items") ||
                                       r.path == QLatin1String("/rest/v1/clip_collections"));
        return n;
    }
    QStringList pushedTexts() const {
        QStringList texts;
        for (const QJsonValue &row : backend.rows(QStringLiteral("clipboard_items")))
            texts << row.toObject().value(QStringLiteral("text")).toString();
        return texts;
    }

    testbackend::TestBackend backend;
    testntp::TestNtpServer ntp;
    std::unique_ptr<AppProcess> app;
    QString userId;
};

using SyncOutcomeEndToEndTest = SignedInAppTest;

TEST_F(SyncOutcomeEndToEndTest, AManualSyncWithEveryRequestDroppedShowsItsFailureUntilAPassGoesThrough) {
    const QByteArray window = start();
    ASSERT_FALSE(window.isEmpty()) << app->log().toStdString();
    ASSERT_TRUE(app->waitForLog(QString::fromUtf8("Sync button: ✅ Changes Synced").toUtf8()))
        << app->log().toStdString();

    backend.injectFault(testbackend::BackendFault::drop("GET", "/rest/v1/"));
    const qsizetype dropped = app->log().size();
    ASSERT_TRUE(manualSyncUntil(window, dropped, "Manual sync failed: No internet connection"))
        << app->log().mid(dropped).toStdString();
    EXPECT_FALSE(app->log().mid(dropped).contains("Manual sync: Done")) << app->log().mid(dropped).toStdString();
    EXPECT_EQ(syncButtonTextAt(dropped, "Manual sync failed: No internet connection"),
              "Syncing Check Failed: No internet connection")
        << app->log().toStdString();
    EXPECT_TRUE(app->waitForShown(QStringLiteral("snackbarHost"), std::chrono::milliseconds(5000)));
    screenshot("sync-dropped.png");

    // The backend answers again: the next pass that goes through takes the error away.
    backend.clearFaults();
    const qsizetype back = app->log().size();
    ASSERT_TRUE(manualSyncUntil(window, back, "Manual sync: Done")) << app->log().mid(back).toStdString();
    EXPECT_EQ(lastSyncButtonText(), QString::fromUtf8("✅ Changes Synced").toUtf8()) << app->log().toStdString();
    EXPECT_EQ(app->stop(), 0) << app->log().toStdString();
}

// Ctrl+R while the pass after sign-in waits for its item page: "Syncing" stays until that pass
// ends, no second pass starts, and "Done" comes only then, after the warning of the row the
// pass could not read.
TEST_F(SyncOutcomeEndToEndTest, CtrlRDuringThePassAfterSignInWaitsForItAndShowsItsWarningFirst) {
    ClipboardItem broken = ClipboardItem::fromText(QStringLiteral("written by a newer version"), std::nullopt, userId);
    broken.deviceId = QStringLiteral("other-device");
    QJsonObject row = broken.toJson().toQJsonObject();
    row[QStringLiteral("type")] = QStringLiteral("hologram");
    backend.insertRow(QStringLiteral("clipboard_items"), row);
    backend.injectFault(testbackend::BackendFault::hold("GET", "/rest/v1/clipboard_items").forTimes(1));
    // The sign-in steps end with that pass; the window is there before.
    app = std::make_unique<AppProcess>(environment);
    app->start();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }, std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    const QByteArray window = visibleWindow();
    ASSERT_FALSE(window.isEmpty()) << app->log().toStdString();

    runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});
    runTool("xdotool", {"key", "ctrl+r"});
    ASSERT_TRUE(app->waitForShown(QStringLiteral("snackbarSpinner"))) << app->log().toStdString();
    screenshot("sync-ctrl-r-during-pass.png");
    EXPECT_FALSE(app->log().contains("Manual sync:")) << app->log().toStdString();

    backend.releaseHeld();
    ASSERT_TRUE(app->waitForLog("Manual sync: Done")) << app->log().toStdString();
    screenshot("sync-ctrl-r-warning-then-done.png");
    const qsizetype done = app->log().indexOf("Manual sync: Done");
    EXPECT_GT(done, app->log().indexOf("cannot be read and is skipped")) << app->log().toStdString();
    EXPECT_EQ(syncButtonTextAt(0, "Manual sync: Done"), QString::fromUtf8("✅ Changes Synced").toUtf8())
        << app->log().toStdString();
    EXPECT_EQ(app->stop(), 0) << app->log().toStdString();
}

TEST_F(SyncOutcomeEndToEndTest, AManualSyncThatTheBackendNeverAnswersEndsWithItsTimeOut) {
    const QByteArray window = start();
    ASSERT_FALSE(window.isEmpty()) << app->log().toStdString();
    ASSERT_TRUE(app->waitForLog(QString::fromUtf8("Sync button: ✅ Changes Synced").toUtf8()))
        << app->log().toStdString();

    backend.injectFault(testbackend::BackendFault::hold("GET", "/rest/v1/"));
    const qsizetype frozen = app->log().size();
    // Past the requests' own time limit of 30 s.
    ASSERT_TRUE(manualSyncUntil(window, frozen, "Manual sync failed: The backend did not answer in time",
                                std::chrono::milliseconds(90000)))
        << app->log().mid(frozen).toStdString();
    EXPECT_EQ(syncButtonTextAt(frozen, "Manual sync failed: The backend did not answer in time"),
              "Syncing Check Failed: The backend did not answer in time")
        << app->log().toStdString();
    screenshot("sync-frozen.png");
    EXPECT_EQ(app->stop(), 0) << app->log().toStdString();
}

using ClockGateEndToEndTest = SignedInAppTest;

TEST_F(ClockGateEndToEndTest, AClockFoundOffSendsAndFetchesNothingUntilCheckAgainFindsItRight) {
    ntp.setOffset(std::chrono::milliseconds(6500));
    const QByteArray window = start();
    ASSERT_FALSE(window.isEmpty()) << app->log().toStdString();
    // The warning comes up over the shown window.
    ASSERT_TRUE(app->waitForShown(QStringLiteral("timeSyncCheckAgain"))) << app->log().toStdString();
    EXPECT_EQ(tableReads(), 0);

    OwnerProcess copier;
    ASSERT_TRUE(copier.startXclip("copied while the clock was off"));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const ClipboardItem &item : storedItemsIn(dataFolder()))
                if (item.text == QLatin1String("copied while the clock was off")) return true;
            return false;
        },
        std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    copier.stop();
    screenshot("sync-clock-warning.png");

    // The clock is right again: "Check Again" closes the warning, and the held copy and new
    // ones go out.
    ntp.setOffset(std::chrono::milliseconds(0));
    ASSERT_TRUE(clickShown(*app, QStringLiteral("timeSyncCheckAgain")));
    ASSERT_TRUE(waitUntil(
        [&] { return !app->waitForShown(QStringLiteral("timeSyncCheckAgain"), std::chrono::milliseconds(200)); },
        std::chrono::milliseconds(10000)))
        << app->log().toStdString();
    ASSERT_TRUE(copier.startXclip("copied once the clock was right"));
    EXPECT_TRUE(waitUntil([&] { return pushedTexts().contains(QStringLiteral("copied once the clock was right")); },
                          std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    copier.stop();
    EXPECT_TRUE(pushedTexts().contains(QStringLiteral("copied while the clock was off")));
    // And passes fetch again.
    const qsizetype right = app->log().size();
    EXPECT_TRUE(manualSyncUntil(window, right, "Manual sync: Done")) << app->log().mid(right).toStdString();
    EXPECT_GT(tableReads(), 0);
    EXPECT_EQ(app->stop(), 0) << app->log().toStdString();
}

// The user deletes a card and creates a collection in the window while the check of the clock
// after the start still waits for the time server, which is 6.5 s ahead and keeps its answer
// back: neither reaches the backend, nor once the answer flags the clock and the warning is
// up. "Check Again" with the clock right sends both, the collection once.
TEST_F(ClockGateEndToEndTest, ADeleteAndACollectionMadeInTheWindowWhileTheClockIsBeingCheckedWaitForTheAnswer) {
    // Longer than the test could take, so the check ends only with the answer let go.
    environment.insert(QStringLiteral("QUILLET_NTP_TIMEOUT"), QStringLiteral("600"));
    const QString text = QStringLiteral("copied before the clock went off");
    const QString title = QStringLiteral("Made while checking");
    // A copy on the account, from a run with the clock right.
    {
        ASSERT_FALSE(start().isEmpty()) << app->log().toStdString();
        ASSERT_TRUE(copyUntilStoredOnTheAccount(text, std::chrono::milliseconds(20000))) << app->log().toStdString();
        ASSERT_EQ(app->stop(), 0) << app->log().toStdString();
    }
    Opt<qint64> rowId;
    for (const ClipboardItem &item : storedItemsIn(dataFolder()))
        if (item.text == text) rowId = item.serverId;
    ASSERT_TRUE(rowId);
    const auto itemRow = [&] {
        for (const QJsonValue &row : backend.rows(QStringLiteral("clipboard_items")))
            if (row.toObject().value(QStringLiteral("id")).toInteger() == *rowId) return row.toObject();
        return QJsonObject();
    };
    const auto collectionRows = [&] {
        int n = 0;
        for (const QJsonValue &row : backend.rows(QStringLiteral("clip_collections")))
            n += row.toObject().value(QStringLiteral("title")).toString() == title;
        return n;
    };
    // Any write to the rows of items and collections since the start.
    const auto tableWrites = [&] {
        QStringList writes;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.method != "GET" && (r.path == QLatin1String("/rest/v1/clipboard_items") ||
                                      r.path == QLatin1String("/rest/v1/clip_collections")))
                writes << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return writes;
    };
    const auto sentNothing = [&](const char *when) {
        EXPECT_EQ(tableWrites(), QStringList()) << when;
        EXPECT_TRUE(itemRow().value(QStringLiteral("deletedAt")).isNull()) << when;
        EXPECT_EQ(collectionRows(), 0) << when;
    };
    ASSERT_TRUE(itemRow().value(QStringLiteral("deletedAt")).isNull());

    ntp.setOffset(std::chrono::milliseconds(6500));
    ntp.holdAnswers();
    backend.clearRequests();
    // The sign-in steps end with a pass, which waits for the check: only the home page is
    // waited for.
    app = std::make_unique<AppProcess>(environment);
    app->start();
    ASSERT_TRUE(app->waitForLog("go /home")) << app->log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return ntp.heldCount() > 0; }, std::chrono::milliseconds(20000)))
        << "the check after the start asks the time server\n"
        << app->log().toStdString();
    const ProgramWindow window = ProgramWindow::find();
    ASSERT_FALSE(window.id.isEmpty());

    // The card's menu, "Delete" and its question.
    ASSERT_TRUE(window.press(*app, QStringLiteral("clipboardListView[0]"), "3")) << app->log().toStdString();
    ASSERT_TRUE(window.press(*app, QStringLiteral("contextMenu#Delete"), "1", false)) << app->log().toStdString();
    ASSERT_TRUE(window.press(*app, QStringLiteral("confirmDialogConfirm"))) << app->log().toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return !app->waitForShown(QStringLiteral("confirmDialog"), std::chrono::milliseconds(200)); },
                  std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    // A new collection on the collections tab.
    window.key(QStringLiteral("ctrl+c"));
    ASSERT_TRUE(app->waitForLog("go /collections")) << app->log().toStdString();
    ASSERT_TRUE(window.press(*app, QStringLiteral("collection-fab")));
    ASSERT_TRUE(app->waitForLog("go /collections/write/new")) << app->log().toStdString();
    ASSERT_TRUE(window.press(*app, QStringLiteral("collectionTitleField")));
    window.type(title);
    ASSERT_TRUE(window.press(*app, QStringLiteral("collectionSaveButton")));
    ASSERT_TRUE(app->waitForLog("pop back to /collections")) << app->log().toStdString();
    screenshot("clock-check-waiting.png");

    // The check still waits, and so does what the user did.
    EXPECT_GT(ntp.heldCount(), 0);
    EXPECT_FALSE(app->log().contains("Checking the device time failed")) << app->log().toStdString();
    sentNothing("while the check waits");

    // The answer: the clock is off. The item goes here and the collection is stored here, and
    // the backend gets neither while the warning is up.
    ntp.releaseHeld();
    ASSERT_TRUE(app->waitForShown(QStringLiteral("timeSyncCheckAgain"))) << app->log().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            bool collectionStored = false;
            for (const ClipCollection &c : storedCollectionsIn(dataFolder())) collectionStored |= c.title == title;
            for (const ClipboardItem &item : storedItemsIn(dataFolder()))
                if (item.text == text) return false;
            return collectionStored;
        },
        std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    screenshot("clock-check-answered-off.png");
    sentNothing("with the clock found off");

    // The clock right again: "Check Again" sends the delete and the collection.
    ntp.setOffset(std::chrono::milliseconds(0));
    ASSERT_TRUE(clickShown(*app, QStringLiteral("timeSyncCheckAgain")));
    EXPECT_TRUE(waitUntil([&] { return !itemRow().value(QStringLiteral("deletedAt")).isNull(); },
                          std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    // Sent once its row's id is stored with it.
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const ClipCollection &c : storedCollectionsIn(dataFolder()))
                if (c.title == title && c.serverId) return true;
            return false;
        },
        std::chrono::milliseconds(20000)))
        << app->log().toStdString();
    EXPECT_EQ(collectionRows(), 1);
    screenshot("clock-check-again-sent.png");
    EXPECT_EQ(app->stop(), 0) << app->log().toStdString();
}

using CreateOnceEndToEndTest = SignedInAppTest;

// The backend stores every item insert and then ends its connection without a byte of the
// answer: each copy still makes one row, which its push finds and takes over, and the copy is
// stored here with that row's id.
TEST_F(CreateOnceEndToEndTest, EveryItemInsertHungUpAfterItWasStoredLeavesOneRowPerCopy) {
    backend.injectFault(testbackend::BackendFault::storeThenHangUp("POST", "/rest/v1/clipboard_items"));
    const QByteArray window = start();
    ASSERT_FALSE(window.isEmpty()) << app->log().toStdString();
    const QStringList texts = {QStringLiteral("the first copy"), QStringLiteral("the second copy"),
                               QStringLiteral("the third copy")};
    for (const QString &text : texts)
        ASSERT_TRUE(copyUntilStoredOnTheAccount(text, std::chrono::milliseconds(30000))) << app->log().toStdString();
    const QStringList pushed = pushedTexts();
    for (const QString &text : texts) EXPECT_EQ(pushed.count(text), 1) << text.toStdString();
    EXPECT_EQ(pushed.size(), texts.size());
    int inserts = 0;
    for (const testbackend::LoggedRequest &r : backend.requests())
        inserts += r.method == "POST" && r.path == QLatin1String("/rest/v1/clipboard_items");
    EXPECT_EQ(inserts, texts.size());
    QMap<QString, qint64> rowOf;
    for (const QJsonValue &row : backend.rows(QStringLiteral("clipboard_items")))
        rowOf[row.toObject().value(QStringLiteral("text")).toString()] = row.toObject().value("id").toInteger();
    for (const ClipboardItem &item : storedItemsIn(dataFolder())) {
        if (!texts.contains(item.text.value_or(QString()))) continue;
        EXPECT_EQ(item.serverId, rowOf.value(*item.text)) << item.text->toStdString();
    }
    EXPECT_EQ(app->stop(), 0) << app->log().toStdString();
}

} // namespace
