// The tray with the real program: in the local mode the window waits hidden, the tray icon
// shows and hides it, and the tray menu's "Quit" asks first; "Yes" ends the program in order
// with exit code 0 and every copied item kept.

#include "AppProcess.h"
#include "support/AwaitTask.h"
#include "support/PrivateHome.h"
#include "support/TrayerProcess.h"
#include "support/WindowManagerProcess.h"
#include "support/X11TestSupport.h"

#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Whether a notification area owns the tray selection of screen 0.
bool trayAvailable() {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool owned = false;
    if (connection && !xcb_connection_has_error(connection)) {
        const char *name = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t *owner =
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            free(owner);
            free(atom);
        }
    }
    if (connection) xcb_disconnect(connection);
    return owned;
}

struct AppWindowInfo {
    QByteArray id;
    int width = 0;
    int height = 0;
};

// The program's windows on the display; with `visibleOnly` only the mapped ones.
QList<AppWindowInfo> appWindows(bool visibleOnly) {
    QStringList arguments{"search"};
    if (visibleOnly) arguments << "--onlyvisible";
    arguments << "--classname"
              << "quillet-clipboard";
    QList<AppWindowInfo> windows;
    for (const QByteArray &id : runTool("xdotool", arguments).split('\n')) {
        if (id.isEmpty()) continue;
        AppWindowInfo info{id};
        for (const QByteArray &line :
             runTool("xdotool", {"getwindowgeometry", "--shell", QString::fromLatin1(id)}).split('\n')) {
            if (line.startsWith("WIDTH=")) info.width = line.mid(6).toInt();
            if (line.startsWith("HEIGHT=")) info.height = line.mid(7).toInt();
        }
        windows << info;
    }
    return windows;
}

// The icon in the notification area is the program's smallest window.
QByteArray trayIconWindow() {
    for (const AppWindowInfo &window : appWindows(false))
        if (window.width > 0 && window.width <= 64 && window.height > 0 && window.height <= 64) return window.id;
    return {};
}

// The main window is at least 365 wide; the quit question is smaller, the icon smaller still.
bool windowShown() {
    for (const AppWindowInfo &window : appWindows(true))
        if (window.width >= 365) return true;
    return false;
}
bool questionShown() {
    for (const AppWindowInfo &window : appWindows(true))
        if (window.width > 64 && window.width < 365 && window.height > 50) return true;
    return false;
}

void clickTrayIcon(int button) {
    const QByteArray icon = trayIconWindow();
    runTool("xdotool",
            {"mousemove", "--window", QString::fromLatin1(icon), "8", "8", "click", QString::number(button)});
}

using TrayEndToEndTest = WindowManagedAppTest;

TEST_F(TrayEndToEndTest, TrayIconTogglesTheWindowAndQuitAsksFirst) {
    chooseLocalMode(environment);
    TrayerProcess trayer(trayAvailable);
    if (!trayer.start()) GTEST_SKIP() << "trayer is not installed or did not start";

    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([] { return !trayIconWindow().isEmpty(); }, std::chrono::milliseconds(10000)))
        << app.log().toStdString();
    EXPECT_FALSE(windowShown()) << "signed in, the window waits for the tray";

    // A left click shows the window, the next hides it. The tray may still be placing the
    // icon: a click that found nothing is made again.
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
        clickTrayIcon(1);
        shown = waitUntil([] { return windowShown(); }, std::chrono::milliseconds(2000));
    }
    ASSERT_TRUE(shown) << app.log().toStdString();
    // Not so soon that the two clicks make a double click.
    waitUntil([] { return false; }, std::chrono::milliseconds(800));
    clickTrayIcon(1);
    EXPECT_TRUE(waitUntil([] { return !windowShown(); }, std::chrono::milliseconds(5000)));

    {
        OwnerProcess copier;
        ASSERT_TRUE(copier.startXclip("kept when quitting"));
        ASSERT_TRUE(
            waitUntil([&] { return storedItemsIn(dataFolder()).size() == 1; }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();
    }

    // "Quit" from the menu asks; "No" keeps the program running.
    const auto chooseQuit = [&] {
        clickTrayIcon(3);
        waitUntil([] { return false; }, std::chrono::milliseconds(500));
        // The heading cannot be chosen: the first row the keys reach is "Quit".
        runTool("xdotool", {"key", "Down", "Return"});
        return waitUntil([] { return questionShown(); }, std::chrono::milliseconds(5000));
    };
    ASSERT_TRUE(chooseQuit()) << "the question shows: " << app.log().toStdString();
    runTool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(waitUntil([] { return !questionShown(); }, std::chrono::milliseconds(5000)));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(app.process().state(), QProcess::Running);
    EXPECT_FALSE(app.log().contains("Shutting down")) << app.log().toStdString();

    // "Yes" ends it in order.
    ASSERT_TRUE(chooseQuit()) << app.log().toStdString();
    runTool("xdotool", {"key", "Return"});
    ASSERT_TRUE(app.process().waitForFinished(15000)) << app.log().toStdString();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
    EXPECT_TRUE(app.log().contains("Stopped")) << app.log().toStdString();
    EXPECT_EQ(storedItemsIn(dataFolder()).size(), 1);
}

// Closed on a desktop without a notification area, the window is minimised; a panel that
// starts before the window is back takes the icon, and the window it brings back has nothing to
// explain: no bar says there is no notification area, and a close now hides the window.
TEST_F(TrayEndToEndTest, APanelThatStartsWhileTheWindowIsMinimisedLeavesNothingToExplain) {
    chooseLocalMode(environment);
    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
    const QByteArray window = visibleWindow();
    ASSERT_FALSE(window.isEmpty()) << "without a tray the window is shown";
    const auto iconic = [&] {
        return runTool("xprop", {"-id", QString::fromLatin1(window), "WM_STATE"}).contains("Iconic");
    };
    runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});
    ASSERT_TRUE(clickShown(app, QStringLiteral("WindowCloseButton")));
    ASSERT_TRUE(waitUntil(iconic, std::chrono::milliseconds(20000))) << app.log().toStdString();

    TrayerProcess trayer(trayAvailable);
    if (!trayer.start()) GTEST_SKIP() << "trayer is not installed or did not start";
    ASSERT_TRUE(app.waitForLog("A notification area appeared")) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([] { return !trayIconWindow().isEmpty(); }, std::chrono::milliseconds(10000)));
    // The tray may still be placing the icon: a click that found nothing is made again.
    bool back = false;
    for (int attempt = 0; attempt < 5 && !back; ++attempt) {
        clickTrayIcon(1);
        back = waitUntil([&] { return !iconic() && runTool("xdotool", {"getwindowfocus"}) == window; },
                         std::chrono::milliseconds(2000));
    }
    ASSERT_TRUE(back) << app.log().toStdString();
    EXPECT_FALSE(app.waitForShown(QStringLiteral("snackbar"), std::chrono::milliseconds(1000)))
        << "no bar says there is no notification area";

    // The close reaches the program after the focus did, when the bar would have been put up.
    ASSERT_TRUE(clickShown(app, QStringLiteral("WindowCloseButton")));
    EXPECT_TRUE(waitUntil([] { return !windowShown(); }, std::chrono::milliseconds(5000))) << "hidden now";
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    EXPECT_FALSE(app.log().contains("Saying why closing minimised the window")) << app.log().toStdString();
}

} // namespace
