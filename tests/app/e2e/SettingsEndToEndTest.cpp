// The settings tab with the real program under a window manager: the user picks German, the
// dark theme and a 50 MB copy limit with the mouse and the keyboard, starts the program again
// and finds all three kept; and the user records a show/hide hotkey on the page, which then
// hides and shows the window.

#include "AppProcess.h"
#include "model/AppConfig.h"
#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"
#include "support/AwaitTask.h"

#include <xcb/xcb.h>

#include <QProcess>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

constexpr std::chrono::milliseconds kShowLimit{20000};

// The stored settings in `dataFolder`, read while the program runs; none when unreadable.
std::optional<AppConfig> storedConfigIn(const QString &dataFolder) {
    DatabaseOptions options;
    options.readOnly = true;
    try {
        auto db = ObjectDatabase::open(allSchemas(), dataFolder, kDatabaseInstanceName, options);
        const QList<AppConfig> all = db->appConfigs().query().findAll();
        if (all.isEmpty()) return std::nullopt;
        return all.first();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QSize windowSize(const QByteArray &window) {
    QSize size;
    for (const QByteArray &line :
         runTool("xdotool", {"getwindowgeometry", "--shell", QString::fromLatin1(window)}).split('\n')) {
        if (line.startsWith("WIDTH=")) size.setWidth(line.mid(6).toInt());
        if (line.startsWith("HEIGHT=")) size.setHeight(line.mid(7).toInt());
    }
    return size;
}

// The colour of one pixel of the window's surface as the X server holds it.
QColor pixelOf(const QByteArray &window, QPoint at) {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QColor colour;
    if (!xcb_connection_has_error(connection)) {
        xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window.toUInt(),
                                                      qint16(at.x()), qint16(at.y()), 1, 1, ~0u);
        if (xcb_get_image_reply_t *reply = xcb_get_image_reply(connection, cookie, nullptr)) {
            const uint8_t *bgrx = xcb_get_image_data(reply);
            if (xcb_get_image_data_length(reply) >= 3) colour = QColor(bgrx[2], bgrx[1], bgrx[0]);
            free(reply);
        }
    }
    xcb_disconnect(connection);
    return colour;
}

// Clicks the drop-down `request` names, waits for its list, presses `keys` there and waits
// for the list to close. The click gives the drop-down the focus; on a busy machine its
// release can come late enough to close the list it opened, so then the list is opened from
// the keyboard.
bool chooseInDropdown(AppProcess &app, const QString &request, const QStringList &keys) {
    const auto listShown = [&](std::chrono::milliseconds limit) {
        return app.waitForShown(QStringLiteral("activePopup"), limit).has_value();
    };
    if (!clickShown(app, request)) return false;
    bool opened = listShown(std::chrono::milliseconds(3000));
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        runTool("xdotool", {"key", "alt+Down"});
        opened = listShown(std::chrono::milliseconds(3000));
    }
    if (!opened) return false;
    runTool("xdotool", QStringList{"key"} + keys);
    return waitUntil([&] { return !listShown(std::chrono::milliseconds(0)); }, kShowLimit);
}

const QString kLanguageDropdown = QStringLiteral("LanguageTile/LanguageDropdown");

// Whether `window` is mapped, as xdotool sees the program's windows.
bool isShown(const QByteArray &window) {
    return runTool("xdotool", {"search", "--onlyvisible", "--name", "^Quillet Clipboard$"})
        .split('\n')
        .contains(window);
}

// The show/hide hotkey as stored in `dataFolder`; none while there is none or it cannot be read.
Opt<Hotkey> storedHotkeyIn(const QString &dataFolder) {
    const std::optional<AppConfig> stored = storedConfigIn(dataFolder);
    if (!stored) return std::nullopt;
    const Result<Opt<Hotkey>> read = readHotkey(*stored);
    return read.isValue() ? read.value() : Opt<Hotkey>();
}

using SettingsEndToEndTest = WindowManagedAppTest;

TEST_F(SettingsEndToEndTest, LanguageThemeAndCopyLimitChosenOnThePageSurviveARestart) {
    chooseLocalMode(environment);
    {
        AppProcess app(environment);
        const QByteArray window = openSettings(app, "go /home");
        ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();

        // "General": the language drop-down, then the copy limit.
        ASSERT_TRUE(chooseInDropdown(app, kLanguageDropdown, {"End", "Return"})) << app.log().toStdString();
        ASSERT_TRUE(app.waitForLog("Showing the texts in German")) << app.log().toStdString();
        ASSERT_TRUE(chooseInDropdown(app, QStringLiteral("AutoCopyLimitTile/tileDropdown"),
                                     {"Home", "Down", "Down", "Down", "Return"}));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto stored = storedConfigIn(dataFolder());
                return stored && stored->dontCopyOver == 52428800;
            },
            kShowLimit));
        // "Customization" (the second tab): the theme mode, whose last choice is "Dark".
        ASSERT_TRUE(clickShown(app, QStringLiteral("settingsTabs[1]")));
        ASSERT_TRUE(chooseInDropdown(app, QStringLiteral("ThemeModeTile/tileDropdown"), {"End", "Return"}));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto stored = storedConfigIn(dataFolder());
                return stored && stored->themeMode == ThemeMode::dark;
            },
            kShowLimit));
        ASSERT_EQ(app.stop(), 0) << app.log().toStdString();
    }

    const std::optional<AppConfig> stored = storedConfigIn(dataFolder());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->locale, "de");
    EXPECT_EQ(stored->themeMode, ThemeMode::dark);
    EXPECT_EQ(stored->dontCopyOver, 52428800);

    AppProcess again(environment);
    again.start();
    ASSERT_TRUE(again.waitForLog("go /home")) << again.log().toStdString();
    EXPECT_TRUE(again.waitForLog("Showing the texts in German")) << again.log().toStdString();
    const QByteArray window = visibleWindow();
    ASSERT_FALSE(window.isEmpty());
    // The empty space below the list of the home page shows the dark surface.
    const QSize size = windowSize(window);
    const QPoint below(size.width() / 2, size.height() - 8);
    EXPECT_TRUE(waitUntil([&] { return pixelOf(window, below).lightness() < 60; }, kShowLimit))
        << pixelOf(window, below).name().toStdString();
    EXPECT_EQ(again.stop(), 0) << again.log().toStdString();
}

TEST_F(SettingsEndToEndTest, AHotkeyRecordedOnThePageHidesAndShowsTheWindow) {
    chooseLocalMode(environment);
    AppProcess app(environment);
    const QByteArray window = openSettings(app, "go /home");
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();

    // The language drop-down takes the focus: its list opens and closes without a choice.
    // "Smart Paste" follows in the focus chain, then the switch of "Clipboard Shortcut".
    ASSERT_TRUE(chooseInDropdown(app, kLanguageDropdown, {"Escape"}));
    runTool("xdotool", {"key", "Tab", "Tab", "space"});
    ASSERT_TRUE(app.waitForLog("Recording a hotkey")) << app.log().toStdString();
    runTool("xdotool", {"key", "ctrl+alt+shift+k"});
    // Enter would be a key of the recorder: Tab goes on to "Cancel", then to "Confirm".
    runTool("xdotool", {"key", "Tab", "Tab", "space"});
    ASSERT_TRUE(app.waitForLog("Recorded the hotkey")) << app.log().toStdString();
    ASSERT_TRUE(app.waitForLog("Registered the system-wide hotkey")) << app.log().toStdString();

    Opt<Hotkey> stored;
    ASSERT_TRUE(waitUntil(
        [&] {
            stored = storedHotkeyIn(dataFolder());
            return stored.has_value();
        },
        kShowLimit))
        << app.log().toStdString();
    const auto *key = std::get_if<PhysicalKey>(&stored->key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->usageCode, physicalKeyByName(QStringLiteral("keyK"))->usageCode);
    EXPECT_EQ(stored->modifiers,
              (QList<HotkeyModifier>{HotkeyModifier::alt, HotkeyModifier::control, HotkeyModifier::shift}));
    EXPECT_EQ(stored->scope, HotkeyScope::system);

    // The focused window hides on the hotkey and comes back on the next press.
    runTool("xdotool", {"key", "ctrl+alt+shift+k"});
    ASSERT_TRUE(waitUntil([&] { return !isShown(window); }, kShowLimit)) << app.log().toStdString();
    runTool("xdotool", {"key", "ctrl+alt+shift+k"});
    ASSERT_TRUE(waitUntil([&] { return isShown(window); }, kShowLimit)) << app.log().toStdString();
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
}

} // namespace
