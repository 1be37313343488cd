// Smart Paste with the real program under a window manager: the user works in another
// window, presses the show/hide hotkey, picks the first card with Enter, and the item lands
// in the window they came from.

#include "AppProcess.h"
#include "support/AwaitTask.h"
#include "support/PasteTargetProcess.h"
#include "support/PrivateHome.h"
#include "support/WindowManagerProcess.h"
#include "support/X11TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Ctrl+Alt+Q, as the hotkey recorder writes it (Q is the HID usage 0x70014).
const QString kHotkeyText = QStringLiteral(
    R"({"identifier":"5b0f3f6e-8c1d-4b7a-9d2e-3a4f5c6d7e8f","key":{"usageCode":458772},"modifiers":["alt","control"],"scope":"system"})");

QByteArray activeWindow() { return runTool("xdotool", {"getactivewindow"}); }

using SmartPasteEndToEndTest = WindowManagedAppTest;

TEST_F(SmartPasteEndToEndTest, HotkeyThenEnterPastesTheFirstCardIntoThePreviousWindow) {
    chooseLocalMode(environment);
    setConfig(environment, dataFolder(),
              {QStringLiteral("smartPaste=true"), QStringLiteral("toggleHotkey=") + kHotkeyText});

    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
    const QByteArray quillet = visibleWindow();
    ASSERT_FALSE(quillet.isEmpty()) << "without a tray the window is shown";

    const QString text = QStringLiteral("pasted into the window the user came from");
    {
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

    // The user works in another program.
    PasteTargetProcess target;
    ASSERT_TRUE(target.start(QStringLiteral("Paste Target")));
    const QString targetId = QString::number(target.windowId());
    runTool("xdotool", {"windowactivate", "--sync", targetId});
    ASSERT_EQ(activeWindow(), targetId.toLatin1());

    // The hotkey summons the app window.
    runTool("xdotool", {"key", "ctrl+alt+q"});
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == quillet; }, std::chrono::milliseconds(10000)))
        << "the app window is active: " << activeWindow().toStdString() << "\n"
        << app.log().toStdString();

    // Enter on the first card hides the app, gives the focus back and pastes there. A key
    // sent before the program has taken in its activation is tried again.
    bool pasted = false;
    for (int attempt = 0; attempt < 5 && !pasted; ++attempt) {
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
        const QByteArray active = activeWindow();
        if (active == quillet) runTool("xdotool", {"key", "Return"});
        pasted = target.waitForText(text, std::chrono::milliseconds(3000));
    }
    ASSERT_TRUE(pasted) << "the target holds: " << target.text().toStdString() << "\n" << app.log().toStdString();
    EXPECT_EQ(activeWindow(), targetId.toLatin1());
    EXPECT_TRUE(runTool("xdotool", {"search", "--onlyvisible", "--name", "^Quillet Clipboard$"}).isEmpty())
        << "the app window is hidden";

    // Pressing the hotkey again brings the window back; the item was copied once more.
    runTool("xdotool", {"key", "ctrl+alt+q"});
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == quillet; }, std::chrono::milliseconds(10000)));
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    const QList<ClipboardItem> items = storedItemsIn(dataFolder());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().copiedCount, 1);
}

} // namespace
