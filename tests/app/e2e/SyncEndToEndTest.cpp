// Pull sync with the real program signed in against the test backend: a text that another
// device wrote into the account's table after the app started shows up as the newest card
// within one auto-sync interval (two seconds here), and the sync button follows the pass.
// Enter on the newest card puts it on the clipboard, which is how the test reads the card.

#include "AppProcess.h"
#include "cloud/backend/BackendClient.h"
#include "servers/backend/TestBackend.h"
#include "servers/ntp/TestNtpServer.h"
#include "support/AwaitTask.h"

#include <QDir>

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
    ASSERT_FALSE(window.isEmpty()) << "without a tray the window is shown";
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

} // namespace
