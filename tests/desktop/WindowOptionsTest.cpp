// The window options of the start-up, on the platform the test main chose: the offscreen
// platform, or the X server in DISPLAY, where the X11 cases read the window back over a
// connection of their own.

#include "desktop/WindowOptions.h"
#include "desktop/SystemTray.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/TrayerProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace quillet {
namespace {

using testsupport::waitUntil;

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

#define QUILLET_REQUIRE_XCB_PLATFORM()                                                                                 \
    do {                                                                                                               \
        if (!onX11()) GTEST_SKIP() << "runs on the xcb platform only (no X display here)";                             \
    } while (false)

// The test's own view of the X server.
class XcbProbe {
public:
    XcbProbe() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~XcbProbe() { xcb_disconnect(m_connection); }
    XcbProbe(const XcbProbe &) = delete;
    XcbProbe &operator=(const XcbProbe &) = delete;

    bool ok() const { return xcb_connection_has_error(m_connection) == 0; }

    xcb_atom_t atom(const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        xcb_atom_t result = XCB_ATOM_NONE;
        if (reply) result = reply->atom;
        std::free(reply);
        return result;
    }

    std::vector<xcb_atom_t> atoms(xcb_window_t window, const char *property) {
        std::vector<xcb_atom_t> result;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            result.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        std::free(reply);
        return result;
    }

    bool hasAtom(xcb_window_t window, const char *property, const char *value) {
        const std::vector<xcb_atom_t> list = atoms(window, property);
        return std::find(list.begin(), list.end(), atom(value)) != list.end();
    }

    bool hasSkipStates(xcb_window_t window) {
        return hasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR") &&
               hasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_PAGER");
    }

    std::optional<uint8_t> mapState(xcb_window_t window) {
        xcb_get_window_attributes_reply_t *reply =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        std::optional<uint8_t> state;
        if (reply) state = reply->map_state;
        std::free(reply);
        return state;
    }

    // What a window manager does when a window is withdrawn.
    void deleteProperty(xcb_window_t window, const char *property) {
        xcb_delete_property(m_connection, window, atom(property));
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // Receives the client messages sent to the root window from now on.
    void watchRoot() {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // The next _NET_WM_STATE request about `window` among the events received.
    std::optional<xcb_client_message_event_t> takeStateMessage(xcb_window_t window) {
        const xcb_atom_t state = atom("_NET_WM_STATE");
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            std::optional<xcb_client_message_event_t> found;
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (message->window == window && message->type == state) found = *message;
            }
            std::free(event);
            if (found) return found;
        }
        return std::nullopt;
    }

private:
    xcb_connection_t *m_connection;
};

xcb_window_t nativeWindow(QWidget &window) { return static_cast<xcb_window_t>(window.winId()); }

// Lets Qt handle what is pending, then waits until the X server has carried out every request
// Qt's connection sent, so that what the probe reads next comes after them.
void settleQt() {
    QCoreApplication::processEvents();
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void expectPrepared(QWidget &window) {
    EXPECT_EQ(window.size(), QSize(1280, 720));
    EXPECT_EQ(window.minimumSize(), QSize(365, 600));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillet Clipboard"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.windowType(), Qt::Window) << "a tool window would change how it takes the focus";
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);

    // Centred on its screen; where the screen is smaller than the window, its top-left corner
    // stays on the screen.
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (area.width() >= frame.width())
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    else
        EXPECT_EQ(frame.left(), area.left());
    if (area.height() >= frame.height())
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    else
        EXPECT_EQ(frame.top(), area.top());
}

struct StartState {
    const char *name;
    Qt::WindowState state;
};

TEST(WindowOptions, PreparesTheWindowFromAnyStateWithoutShowingIt) {
    const StartState states[] = {
        {"normal", Qt::WindowNoState},
        {"maximised", Qt::WindowMaximized},
        {"minimised", Qt::WindowMinimized},
        {"full screen", Qt::WindowFullScreen},
    };
    for (const StartState &start : states) {
        SCOPED_TRACE(start.name);
        QWidget window;
        window.resize(300, 200);
        window.setWindowState(start.state);

        applyWindowOptions(&window);

        expectPrepared(window);
        EXPECT_FALSE(window.isVisible());
        if (onX11()) {
            XcbProbe probe;
            ASSERT_TRUE(probe.ok());
            settleQt();
            EXPECT_EQ(probe.mapState(nativeWindow(window)), XCB_MAP_STATE_UNMAPPED);
        }
    }
}

TEST(WindowOptions, AShownWindowStaysShown) {
    QWidget window;
    window.show();

    applyWindowOptions(&window);

    EXPECT_TRUE(window.isVisible());
    expectPrepared(window);
    if (onX11()) {
        XcbProbe probe;
        ASSERT_TRUE(probe.ok());
        EXPECT_TRUE(waitUntil([&] { return probe.hasSkipStates(nativeWindow(window)); }));
    }
}

TEST(WindowOptions, WithoutX11TheTaskbarHintIsALoggedNoOp) {
    if (onX11()) GTEST_SKIP() << "the X11 hint runs on this platform";
    testsupport::LogCapture log("quillet.desktop");
    QWidget window;

    applyWindowOptions(&window);

    EXPECT_TRUE(log.joined().contains(QStringLiteral("taskbar button"))) << log.joined().toStdString();
    EXPECT_TRUE(log.warnings().isEmpty());
    EXPECT_FALSE(window.isVisible());
}

TEST(WindowOptionsX11, TheSkipStatesAreSetBeforeTheFirstMapAndKeptOnEveryMap) {
    QUILLET_REQUIRE_XCB_PLATFORM();
    XcbProbe probe;
    ASSERT_TRUE(probe.ok());
    QWidget window;

    applyWindowOptions(&window);
    const xcb_window_t native = nativeWindow(window);
    settleQt();
    ASSERT_EQ(probe.mapState(native), XCB_MAP_STATE_UNMAPPED);
    EXPECT_TRUE(waitUntil([&] { return probe.hasSkipStates(native); }));

    // Qt adds its own states when it maps the window and keeps ours.
    window.show();
    ASSERT_TRUE(waitUntil([&] { return probe.mapState(native) == XCB_MAP_STATE_VIEWABLE; }));
    EXPECT_TRUE(probe.hasSkipStates(native));
    EXPECT_FALSE(probe.hasAtom(native, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(probe.hasAtom(native, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"));

    // Hidden, the window manager drops the property (the probe does it where none runs); the
    // next show puts the states back, through the window manager where one runs.
    window.hide();
    ASSERT_TRUE(waitUntil([&] { return probe.mapState(native) == XCB_MAP_STATE_UNMAPPED; }));
    probe.deleteProperty(native, "_NET_WM_STATE");
    ASSERT_FALSE(probe.hasSkipStates(native));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return probe.mapState(nativeWindow(window)) == XCB_MAP_STATE_VIEWABLE; }));
    EXPECT_TRUE(waitUntil([&] { return probe.hasSkipStates(nativeWindow(window)); }));
}

TEST(WindowOptionsX11, AMappedWindowAsksTheWindowManager) {
    QUILLET_REQUIRE_XCB_PLATFORM();
    XcbProbe probe;
    ASSERT_TRUE(probe.ok());
    probe.watchRoot();
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint); // so the options do not make the window anew
    window.show();
    const xcb_window_t native = nativeWindow(window);
    ASSERT_TRUE(waitUntil([&] { return probe.mapState(native) == XCB_MAP_STATE_VIEWABLE; }));

    applyWindowOptions(&window);

    std::optional<xcb_client_message_event_t> message;
    ASSERT_TRUE(waitUntil([&] { return (message = probe.takeStateMessage(native)).has_value(); }));
    EXPECT_EQ(message->format, 32);
    EXPECT_EQ(message->data.data32[0], 1u); // add
    EXPECT_EQ(message->data.data32[1], probe.atom("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(message->data.data32[2], probe.atom("_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_EQ(message->data.data32[3], 1u); // from an application
    EXPECT_TRUE(window.isVisible());
}

// Without a notification area a minimised window can only be found on the taskbar: the
// window has its button until a tray host starts and takes the icon, and gets it back when the
// tray host goes. The tray host's start is noticed from its announcement alone: nothing here
// asks the toolkit whether there is a tray meanwhile. The window is not mapped, so its states
// are its own property (no window manager runs here to carry out requests).
TEST(WindowOptionsX11, TheWindowKeepsItsTaskbarButtonWhileNoTrayIconIsShown) {
    QUILLET_REQUIRE_XCB_PLATFORM();
    if (SystemTray::isAvailable()) GTEST_SKIP() << "the display has a notification area already";
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) GTEST_SKIP() << "trayer is not installed";
    XcbProbe probe;
    ASSERT_TRUE(probe.ok());
    QWidget window;
    applyWindowOptions(&window);
    SystemTray tray;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkCyan);
    tray.setIcon(QIcon(pixmap));
    const xcb_window_t native = nativeWindow(window);
    settleQt();
    ASSERT_TRUE(waitUntil([&] { return probe.hasSkipStates(native); })) << "as the start-up leaves it";
    followTrayForTaskbar(&window, tray);
    settleQt();
    EXPECT_FALSE(probe.hasAtom(native, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));

    {
        testsupport::TrayerProcess trayer([] { return testsupport::TrayerProcess::trayOwned(); });
        ASSERT_TRUE(trayer.start()) << "trayer did not start";
        ASSERT_TRUE(waitUntil([&] { return tray.isShown(); }, std::chrono::milliseconds(20000)))
            << "the tray host's announcement brings the icon";
        EXPECT_TRUE(waitUntil([&] { return probe.hasSkipStates(native); })) << "the icon stands for the window";
    }
    ASSERT_TRUE(waitUntil([&] { return !tray.isShown(); }, std::chrono::milliseconds(20000)));
    EXPECT_TRUE(waitUntil([&] { return !probe.hasAtom(native, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"); }))
        << "the taskbar button is back";
}

} // namespace
} // namespace quillet
