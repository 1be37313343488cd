// Closing the real program's window on a desktop without a notification area, under openbox:
// the close minimises the window, and once it is back (as a taskbar brings it back, by the
// show/hide hotkey or by a second start) and has the focus, a bar in it says why, in English
// or German, in a wide window or one 400 px wide. The bar stays until its "OK", and it is said
// once.

#include "AppProcess.h"
#include "support/AwaitTask.h"
#include "support/WindowManagerProcess.h"

#include <QDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Ctrl+Alt+Q, as the hotkey recorder writes it (Q is the HID usage 0x70014).
const QString kHotkeyText = QStringLiteral(
    R"({"identifier":"5b0f3f6e-8c1d-4b7a-9d2e-3a4f5c6d7e8f","key":{"usageCode":458772},"modifiers":["alt","control"],"scope":"system"})");
const QByteArray kToldLine = "Saying why closing minimised the window";

enum class Way { taskbar, hotkey, secondStart };

struct Return {
    const char *name;
    Way way;
    const char *locale;
    int width; // 0: as the program opens it
    friend void PrintTo(const Return &r, std::ostream *os) { *os << r.name; }
};

bool iconic(const QByteArray &window) {
    return runTool("xprop", {"-id", QString::fromLatin1(window), "WM_STATE"}).contains("Iconic");
}

bool focused(const QByteArray &window) { return runTool("xdotool", {"getwindowfocus"}) == window; }

class MinimizedCloseEndToEndTest : public WindowManagedAppTest, public ::testing::WithParamInterface<Return> {
protected:
    // Brings the minimised window back as the user does in this case; true once the window
    // manager shows it with the keyboard focus.
    bool bringBack(const QByteArray &window) {
        switch (GetParam().way) {
        case Way::taskbar:
            // What a taskbar button asks for: _NET_ACTIVE_WINDOW.
            runTool("xdotool", {"windowactivate", QString::fromLatin1(window)});
            break;
        case Way::hotkey:
            runTool("xdotool", {"key", "ctrl+alt+q"});
            break;
        case Way::secondStart: {
            AppProcess second(environment);
            second.start();
            if (!second.process().waitForFinished(20000) || second.process().exitCode() != 0) {
                ADD_FAILURE() << "the second start did not hand over: " << second.log().toStdString();
                return false;
            }
            break;
        }
        }
        return waitUntil([&] { return !iconic(window) && focused(window); }, std::chrono::milliseconds(20000));
    }
    // Clicks the window's own close button; true once the window manager has minimised it.
    // The hotkey's summons gives the focus to the window a moment after showing it, which brings
    // back a window closed in between: the close is made again then.
    bool closeWindow(AppProcess &app, const QByteArray &window) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!clickShown(app, QStringLiteral("WindowCloseButton"))) return false;
            if (waitUntil([&] { return iconic(window); }, std::chrono::milliseconds(5000))) return true;
        }
        return false;
    }
};

TEST_P(MinimizedCloseEndToEndTest, TheWindowBackFromAMinimisingCloseSaysWhyOnceUntilOk) {
    const Return r = GetParam();
    chooseLocalMode(environment);
    setConfig(
        environment, dataFolder(),
        {QStringLiteral("toggleHotkey=") + kHotkeyText, QStringLiteral("locale=") + QString::fromLatin1(r.locale)});

    AppProcess app(environment);
    app.start();
    ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
    if (r.way == Way::hotkey) {
        ASSERT_TRUE(app.waitForLog("Registered the system-wide hotkey")) << app.log().toStdString();
    }
    const QByteArray window = visibleWindow();
    ASSERT_FALSE(window.isEmpty()) << "without a tray the window is shown";
    if (r.width > 0) {
        runTool("xdotool", {"windowsize", QString::fromLatin1(window), QString::number(r.width), "720"});
        ASSERT_TRUE(waitUntil([&] {
            const std::optional<ShownWidget> shown = app.waitForShown(QStringLiteral("AppWindow"));
            return shown && shown->rect.width() == r.width;
        }));
    }
    runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});

    ASSERT_TRUE(closeWindow(app, window)) << app.log().toStdString();
    EXPECT_EQ(app.log().count(kToldLine), 0) << "nobody would read it in the minimised window";
    ASSERT_TRUE(bringBack(window)) << app.log().toStdString();

    const std::optional<ShownWidget> ok = app.waitForShown(QStringLiteral("snackbar/snackbarActionButton"));
    ASSERT_TRUE(ok) << "the bar with its OK is shown in the window that is back\n" << app.log().toStdString();
    EXPECT_EQ(ok->window, window);
    const std::optional<ShownWidget> bar = app.waitForShown(QStringLiteral("snackbar"));
    const std::optional<ShownWidget> whole = app.waitForShown(QStringLiteral("AppWindow"));
    ASSERT_TRUE(bar && whole);
    EXPECT_TRUE(QRect(QPoint(0, 0), whole->rect.size()).contains(bar->rect))
        << "the bar lies inside the window: " << bar->rect.x() << "," << bar->rect.y() << " " << bar->rect.width()
        << "x" << bar->rect.height();
    EXPECT_TRUE(app.waitForLog(kToldLine)) << app.log().toStdString();
    // For a look by eye.
    QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOTS_DIR));
    runTool("import", {"-window", QString::fromLatin1(window),
                       QDir(QStringLiteral(QUILLET_SCREENSHOTS_DIR))
                           .filePath(QStringLiteral("minimized-close-notice-%1.png").arg(r.name))});

    ASSERT_TRUE(clickShown(app, QStringLiteral("snackbar/snackbarActionButton")));
    EXPECT_TRUE(app.waitForGone(QStringLiteral("snackbar"))) << "OK takes the bar away";

    // Once: back again, nothing is said. The close after the return reaches the program after
    // the focus did, when a second notice would have been put up.
    ASSERT_TRUE(closeWindow(app, window)) << app.log().toStdString();
    ASSERT_TRUE(bringBack(window)) << app.log().toStdString();
    ASSERT_TRUE(closeWindow(app, window)) << app.log().toStdString();
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    EXPECT_EQ(app.log().count(kToldLine), 1) << app.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Returns, MinimizedCloseEndToEndTest,
                         ::testing::Values(Return{"taskbar-en-wide", Way::taskbar, "en", 0},
                                           Return{"hotkey-en-400", Way::hotkey, "en", 400},
                                           Return{"second-start-de-wide", Way::secondStart, "de", 0},
                                           Return{"taskbar-de-400", Way::taskbar, "de", 400}),
                         [](const ::testing::TestParamInfo<Return> &info) {
                             return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
                         });

} // namespace
