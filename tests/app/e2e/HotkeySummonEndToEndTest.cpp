// The first key after the show/hide hotkey, with the real program under a window manager:
// the user copies two texts, works in another window, presses the hotkey and then Enter once,
// and the newest item lands in the window they came from.

#include "AppProcess.h"
#include "support/AwaitTask.h"
#include "support/PasteTargetProcess.h"
#include "support/X11TestSupport.h"

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Ctrl+Alt+Q, as the hotkey recorder writes it (Q is the HID usage 0x70014).
const QString kHotkeyText = QStringLiteral(
    R"({"identifier":"5b0f3f6e-8c1d-4b7a-9d2e-3a4f5c6d7e8f","key":{"usageCode":458772},"modifiers":["alt","control"],"scope":"system"})");

QByteArray activeWindow() { return runTool("xdotool", {"getactivewindow"}); }
QByteArray focusedWindow() { return runTool("xdotool", {"getwindowfocus"}); }

using HotkeySummonEndToEndTest = WindowManagedAppTest;

TEST_F(HotkeySummonEndToEndTest, TheFirstEnterAfterTheHotkeyPastesTheNewestCard) {
    chooseLocalMode(environment);
    setConfig(environment, dataFolder(),
              {QStringLiteral("smartPaste=true"), QStringLiteral("toggleHotkey=") + kHotkeyText});

    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
    const QByteArray quillet = visibleWindow();
    ASSERT_FALSE(quillet.isEmpty()) << "without a tray the window is shown";

    const QStringList copied = {QStringLiteral("the older copy"), QStringLiteral("the newest copy")};
    for (const QString &text : copied) {
        OwnerProcess copier;
        ASSERT_TRUE(copier.startXclip(text.toUtf8()));
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const ClipboardItem &item : storedItemsIn(dataFolder()))
                    if (item.text == text) return true;
                return false;
            },
            std::chrono::milliseconds(20000)))
            << app.log().toStdString();
    }

    PasteTargetProcess target;
    ASSERT_TRUE(target.start(QStringLiteral("Paste Target")));
    const QString targetId = QString::number(target.windowId());
    runTool("xdotool", {"windowactivate", "--sync", targetId});
    ASSERT_EQ(activeWindow(), targetId.toLatin1());

    runTool("xdotool", {"key", "ctrl+alt+q"});
    // Once the server gives the app window the keyboard focus, a key typed now reaches the
    // program after its focus change.
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == quillet && focusedWindow() == quillet; },
                          std::chrono::milliseconds(10000)))
        << "active: " << activeWindow().toStdString() << ", focused: " << focusedWindow().toStdString() << "\n"
        << app.log().toStdString();

    // One Enter, not tried again: it picks the newest card.
    runTool("xdotool", {"key", "Return"});
    EXPECT_TRUE(target.waitForText(copied.last(), std::chrono::milliseconds(10000)))
        << "the target holds: \"" << target.text().toStdString() << "\"\n"
        << app.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == targetId.toLatin1(); }, std::chrono::milliseconds(10000)))
        << "the focus went back to the target";
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
}

} // namespace
