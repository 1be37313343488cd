// The window focus service on the platform the test main chose. On the offscreen platform
// every operation is a logged no-op; on the X server in DISPLAY the service hands the focus
// between two paste target windows (under openbox, started where no window manager runs, or
// under no window manager at all) and types Ctrl+V into the active one.

#include "desktop/DesktopWindow.h"
#include "desktop/PasteKeys.h"
#include "desktop/WindowFocusService.h"
#include "support/AwaitTask.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/PasteTargetProcess.h"
#include "support/WindowManagerProcess.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace quillet {
namespace {

using testsupport::awaitTask;
using testsupport::PasteTargetProcess;
using testsupport::waitUntil;
using testsupport::WindowManagerProcess;

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

#define QUILLET_REQUIRE_XCB_PLATFORM()                                                                                 \
    do {                                                                                                               \
        if (!onX11()) GTEST_SKIP() << "runs on the xcb platform only (no X display here)";                             \
    } while (false)

// Runs a command line tool to its end; its standard output, trimmed, or none when it failed.
std::optional<QString> runTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The window that xdotool reports active (EWMH), or 0.
qint64 xdotoolActiveWindow() {
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).value_or(QString()).toLongLong();
}

bool xdotoolActivate(qint64 window) {
    const QStringList arguments = {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)};
    return runTool(QStringLiteral("xdotool"), arguments).has_value();
}

// The test's own view of the X server: the input focus and the keyboard state.
class XcbProbe {
public:
    XcbProbe() : m_connection(xcb_connect(nullptr, nullptr)), m_symbols(xcb_key_symbols_alloc(m_connection)) {}
    ~XcbProbe() {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    XcbProbe(const XcbProbe &) = delete;
    XcbProbe &operator=(const XcbProbe &) = delete;

    bool ok() const { return xcb_connection_has_error(m_connection) == 0 && m_symbols; }

    qint64 inputFocus() {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const qint64 focus = reply ? reply->focus : 0;
        std::free(reply);
        return focus;
    }

    bool windowExists(qint64 window) {
        xcb_generic_error_t *error = nullptr;
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, static_cast<xcb_window_t>(window)), &error);
        const bool exists = reply != nullptr;
        std::free(reply);
        std::free(error);
        return exists;
    }

    // The id of a window that existed and is gone. It stays unused while the probe lives (ids of a
    // closed connection go to the next client that connects).
    qint64 goneWindow() {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_destroy_window(m_connection, window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return window;
    }

    // Whether any key that the mapping gives `keysym` is held down now.
    bool keyDown(xcb_keysym_t keysym) {
        xcb_query_keymap_reply_t *keymap =
            xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        bool down = false;
        for (xcb_keycode_t *code = codes; keymap && code && *code != XCB_NO_SYMBOL; ++code)
            down = down || (keymap->keys[*code / 8] & (1 << (*code % 8)));
        std::free(codes);
        std::free(keymap);
        return down;
    }

private:
    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
};

// Serves a text as the CLIPBOARD through xclip while it lives.
class ClipboardText {
public:
    ~ClipboardText() {
        m_xclip.terminate();
        if (!m_xclip.waitForFinished(5000)) {
            m_xclip.kill();
            m_xclip.waitForFinished(5000);
        }
    }

    // True once the display's clipboard answers `text`.
    bool serve(const QString &text) {
        m_xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                QStringLiteral("-quiet"), QStringLiteral("-i")});
        if (!m_xclip.waitForStarted(5000)) return false;
        m_xclip.write(text.toUtf8());
        m_xclip.closeWriteChannel();
        const QStringList read = {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")};
        return waitUntil([&] { return runTool(QStringLiteral("xclip"), read) == text; });
    }

private:
    QProcess m_xclip;
};

const QString kClipText = QStringLiteral("Grüße aus der Zwischenablage 42");

// ---- Without X11 -------------------------------------------------------------------------

TEST(WindowFocusWithoutX11, EveryOperationDoesNothingAndSaysSoOnce) {
    if (onX11()) GTEST_SKIP() << "the X11 functions run on this platform";
    testsupport::LogCapture log(QStringLiteral("quillet.desktop"));
    WindowFocusService service;

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(awaitTask(service.getForegroundWindow()), std::nullopt);
        awaitTask(service.setForegroundWindow(4242));
        awaitTask(service.sendPaste());
        EXPECT_FALSE(awaitTask(service.checkPastePermission())) << "keys cannot reach another window here";
    }
    service.dispose();
    service.dispose();

    const QStringList lines = log.all();
    for (const char *what : {"The foreground window is unknown", "The focus is not handed to another window",
                             "No paste keys are typed", "Pasting into other windows is not available"}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(lines.filter(QLatin1String(what)).size(), 1) << log.joined().toStdString();
    }
    EXPECT_TRUE(log.joined().contains(QGuiApplication::platformName()));
    EXPECT_TRUE(log.warnings().isEmpty());
}

// ---- X11, under an EWMH window manager ----------------------------------------------------

class WindowFocusX11 : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLET_REQUIRE_XCB_PLATFORM();
        ASSERT_TRUE(m_windowManager.ensureRunning()) << "openbox did not come up on the display";
        ASSERT_TRUE(m_first.start(QStringLiteral("Paste Target One")));
        ASSERT_TRUE(m_second.start(QStringLiteral("Paste Target Two")));
        ASSERT_TRUE(m_probe.ok());
    }

    // Keys a failed paste left held would spoil what later tests type on the shared display.
    void TearDown() override {
        if (m_probe.ok() && (m_probe.keyDown(XK_Control_L) || m_probe.keyDown(XK_v)))
            runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("keyup"), QStringLiteral("Control_L"), QStringLiteral("v")});
    }

    // Activates `target` through xdotool and waits until the window manager says it is active.
    void activateByHand(const PasteTargetProcess &target) {
        ASSERT_TRUE(xdotoolActivate(target.windowId()));
        ASSERT_TRUE(waitUntil([&] { return xdotoolActiveWindow() == target.windowId(); }));
    }

    WindowManagerProcess m_windowManager;
    PasteTargetProcess m_first;
    PasteTargetProcess m_second;
    XcbProbe m_probe;
    WindowFocusService m_service;
};

TEST_F(WindowFocusX11, TheForegroundWindowIsTheActiveOne) {
    for (PasteTargetProcess *target : {&m_first, &m_second, &m_first}) {
        SCOPED_TRACE(target->windowId());
        activateByHand(*target);
        EXPECT_EQ(awaitTask(m_service.getForegroundWindow()), target->windowId());
    }
    EXPECT_TRUE(awaitTask(m_service.checkPastePermission()));
}

TEST_F(WindowFocusX11, SettingTheForegroundWindowActivatesItAndGivesItTheKeyboard) {
    activateByHand(m_first);

    awaitTask(m_service.setForegroundWindow(m_second.windowId()));
    EXPECT_TRUE(waitUntil([&] { return xdotoolActiveWindow() == m_second.windowId(); }));
    EXPECT_TRUE(waitUntil([&] { return m_probe.inputFocus() == m_second.windowId(); }));
    EXPECT_EQ(awaitTask(m_service.getForegroundWindow()), m_second.windowId());

    awaitTask(m_service.setForegroundWindow(m_first.windowId()));
    EXPECT_TRUE(waitUntil([&] { return xdotoolActiveWindow() == m_first.windowId(); }));
    EXPECT_TRUE(waitUntil([&] { return m_probe.inputFocus() == m_first.windowId(); }));
}

TEST_F(WindowFocusX11, HandlesThatNameNoWindowChangeNothing) {
    const qint64 gone = m_probe.goneWindow();
    activateByHand(m_first);
    testsupport::LogCapture log(QStringLiteral("quillet.desktop"));

    for (const qint64 handle : {qint64(0), qint64(-1), qint64(1) << 40, gone}) {
        SCOPED_TRACE(handle);
        awaitTask(m_service.setForegroundWindow(handle));
    }
    // Activating the second window afterwards shows that the requests before it are done.
    awaitTask(m_service.setForegroundWindow(m_second.windowId()));
    ASSERT_TRUE(waitUntil([&] { return xdotoolActiveWindow() == m_second.windowId(); }));
    EXPECT_EQ(log.warnings().size(), 3) << log.joined().toStdString();
    EXPECT_TRUE(m_first.running());
    EXPECT_TRUE(m_second.running());
}

TEST_F(WindowFocusX11, PasteTypesTheClipboardIntoTheActiveWindowAndReleasesControl) {
    ClipboardText clipboard;
    ASSERT_TRUE(clipboard.serve(kClipText));
    activateByHand(m_second);
    awaitTask(m_service.setForegroundWindow(m_first.windowId()));
    ASSERT_TRUE(waitUntil([&] { return m_probe.inputFocus() == m_first.windowId(); }));

    awaitTask(m_service.sendPaste());
    EXPECT_TRUE(m_first.waitForText(kClipText)) << "the field holds: " << m_first.text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !m_probe.keyDown(XK_Control_L) && !m_probe.keyDown(XK_v); }))
        << "Control or V is still held";

    // Typed afterwards, x lands as x: no Control is left held that would make it Ctrl+X.
    ASSERT_TRUE(runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("x")}).has_value());
    EXPECT_TRUE(m_first.waitForText(kClipText + QLatin1Char('x')))
        << "the field holds: " << m_first.text().toStdString();

    // Disposing frees only the cached key table: the next paste reads the mapping again.
    m_service.dispose();
    m_service.dispose();
    awaitTask(m_service.sendPaste());
    EXPECT_TRUE(m_first.waitForText(kClipText + QLatin1Char('x') + kClipText));

    m_second.poll();
    EXPECT_TRUE(m_second.text().isEmpty()) << "the other window got: " << m_second.text().toStdString();
}

// A terminal reads a synthetic Ctrl+V as a raw ^V: into xterm the paste is Shift+Insert, and
// the primary selection it pastes holds the clipboard's text. The terminal runs a program that
// writes what it reads, byte for byte, into a file.
TEST_F(WindowFocusX11, PasteIntoXtermTypesShiftInsertWithTheClipboardInThePrimarySelection) {
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    ASSERT_FALSE(xterm.isEmpty()) << "xterm is not installed (./dev installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("typed"));
    const QString ready = dir.filePath(QStringLiteral("ready"));
    // ASCII, so the terminal's locale does not matter.
    const QString text = QStringLiteral("pasted into xterm 42");
    const QByteArray expected = text.toUtf8();
    QProcess terminal;
    testsupport::endWithTest(terminal);
    terminal.start(xterm, {QStringLiteral("-title"), QStringLiteral("Paste Terminal"), QStringLiteral("-e"),
                           QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("stty raw -echo; echo \"$WINDOWID\" > '%1'; head -c %2 > '%3.part' && mv "
                                          "'%3.part' '%3'; sleep 30")
                               .arg(ready)
                               .arg(expected.size())
                               .arg(out)});
    ASSERT_TRUE(terminal.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(ready).size() > 0; }, std::chrono::milliseconds(30000)))
        << "xterm did not start its shell";
    QFile readyFile(ready);
    ASSERT_TRUE(readyFile.open(QIODevice::ReadOnly));
    const qint64 textArea = readyFile.readAll().trimmed().toLongLong();
    ASSERT_GT(textArea, 0);

    ClipboardText clipboard;
    ASSERT_TRUE(clipboard.serve(text));
    // The text area's top-level window is the one the window manager activates.
    const std::optional<QString> found =
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Paste Terminal$")});
    ASSERT_TRUE(found.has_value());
    const qint64 window = found->split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toLongLong();
    ASSERT_GT(window, 0);
    awaitTask(m_service.setForegroundWindow(window));
    ASSERT_TRUE(waitUntil([&] { return m_probe.inputFocus() == window || m_probe.inputFocus() == textArea; }))
        << "xterm did not get the keyboard";

    awaitTask(m_service.sendPaste());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(out); }, std::chrono::milliseconds(20000)))
        << "nothing was pasted into the terminal";
    QFile typed(out);
    ASSERT_TRUE(typed.open(QIODevice::ReadOnly));
    EXPECT_EQ(typed.readAll(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), text);
    EXPECT_TRUE(waitUntil([&] { return !m_probe.keyDown(XK_Shift_L) && !m_probe.keyDown(XK_Insert); }))
        << "Shift or Insert is still held";
    terminal.kill();
    terminal.waitForFinished(3000);
}

TEST(PasteKeys, TerminalsGetTheirOwnPasteKeys) {
    struct Case {
        const char *instance;
        const char *className;
        PasteKeys keys;
    };
    for (const Case &c :
         {Case{"xterm", "XTerm", PasteKeys::shiftInsert}, Case{"urxvt", "URxvt", PasteKeys::shiftInsert},
          Case{"gnome-terminal-server", "Gnome-terminal", PasteKeys::controlShiftV},
          Case{"konsole", "konsole", PasteKeys::controlShiftV},
          Case{"Alacritty", "Alacritty", PasteKeys::controlShiftV}, Case{"kitty", "kitty", PasteKeys::controlShiftV},
          Case{"quillet-test-paste-target", "Quillet-test-paste-target", PasteKeys::controlV},
          Case{"", "", PasteKeys::controlV}, Case{"navigator", "firefox", PasteKeys::controlV}}) {
        SCOPED_TRACE(c.instance);
        EXPECT_EQ(pasteKeysForWindowClass(QString::fromLatin1(c.instance), QString::fromLatin1(c.className)), c.keys);
    }
}

// ---- X11, without a window manager --------------------------------------------------------

TEST(WindowFocusX11WithoutWindowManager, TheFocusGoesStraightToTheWindowAndThePasteFollowsIt) {
    QUILLET_REQUIRE_XCB_PLATFORM();
    if (WindowManagerProcess::ewmhWindowManagerRuns()) GTEST_SKIP() << "a window manager runs on this display";
    XcbProbe probe;
    ASSERT_TRUE(probe.ok());
    PasteTargetProcess first;
    PasteTargetProcess second;
    ASSERT_TRUE(first.start(QStringLiteral("Paste Target One")));
    ASSERT_TRUE(second.start(QStringLiteral("Paste Target Two")));
    WindowFocusService service;

    for (PasteTargetProcess *target : {&first, &second}) {
        SCOPED_TRACE(target->windowId());
        awaitTask(service.setForegroundWindow(target->windowId()));
        EXPECT_EQ(probe.inputFocus(), target->windowId());
    }

    // A window that is gone refuses the focus; that is only logged, and the focus stays.
    {
        testsupport::LogCapture log(QStringLiteral("quillet.desktop"));
        awaitTask(service.setForegroundWindow(probe.goneWindow()));
        EXPECT_TRUE(log.joined().contains(QStringLiteral("did not take the focus"))) << log.joined().toStdString();
    }
    ASSERT_EQ(probe.inputFocus(), second.windowId());

    ClipboardText clipboard;
    ASSERT_TRUE(clipboard.serve(kClipText));
    awaitTask(service.sendPaste());
    EXPECT_TRUE(second.waitForText(kClipText)) << "the field holds: " << second.text().toStdString();
    first.poll();
    EXPECT_TRUE(first.text().isEmpty());
}

// The main window's coming and going as DesktopWindow tells of it, on the X server under an
// EWMH window manager: a minimised window leaves the screen (the window manager unmaps it) and
// comes back onto it, active, when the window manager brings it back as a taskbar asks.
TEST(DesktopWindowX11, AMinimisedWindowLeavesTheScreenAndComesBackOntoItActive) {
    QUILLET_REQUIRE_XCB_PLATFORM();
    WindowManagerProcess windowManager;
    ASSERT_TRUE(windowManager.ensureRunning()) << "openbox did not come up on the display";
    QWidget widget;
    widget.resize(300, 200);
    DesktopWindow window(&widget);
    QList<bool> exposures;
    QObject::connect(&window, &DesktopWindow::exposedChanged, [&](bool exposed) { exposures << exposed; });
    EXPECT_FALSE(window.isExposed());
    // A window manager that has only just started may let a map request made during its own
    // start go: the window is shown anew then.
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
        window.show();
        shown = waitUntil([&] { return window.isExposed(); }, std::chrono::milliseconds(2000));
        if (!shown) window.hide();
    }
    ASSERT_TRUE(shown);
    ASSERT_TRUE(xdotoolActivate(static_cast<qint64>(widget.winId())));
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    EXPECT_EQ(exposures, QList<bool>{true});

    window.minimize();
    ASSERT_TRUE(waitUntil([&] { return !window.isExposed(); }));
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(exposures, (QList<bool>{true, false}));

    ASSERT_TRUE(xdotoolActivate(static_cast<qint64>(widget.winId())));
    ASSERT_TRUE(waitUntil([&] { return window.isExposed() && !window.isMinimized() && window.isActive(); }));
    EXPECT_EQ(exposures, (QList<bool>{true, false, true}));
}

} // namespace
} // namespace quillet
