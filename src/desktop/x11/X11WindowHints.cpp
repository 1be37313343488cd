#include "X11WindowHints.h"

#include "desktop/DesktopLog.h"
#include "x11/X11Atoms.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quillet {

namespace {

constexpr quint32 kNetWmStateRemove = 0;
constexpr quint32 kNetWmStateAdd = 1;
constexpr quint32 kSourceApplication = 1;
const char *const kKeeperName = "quillet-skip-taskbar";

struct SkipAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;

    bool valid() const { return state != XCB_ATOM_NONE && skipTaskbar != XCB_ATOM_NONE && skipPager != XCB_ATOM_NONE; }

    static SkipAtoms intern(xcb_connection_t *connection) {
        const QList<xcb_atom_t> atoms =
            x11::internAtoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
        return SkipAtoms{atoms[0], atoms[1], atoms[2]};
    }
};

// Adds the skip states to the property of a window that is not mapped, or takes them out,
// keeping what else is there (Qt merges its own states into the property when it maps the
// window).
void writeSkipStates(xcb_connection_t *connection, xcb_window_t window, const SkipAtoms &atoms, bool skip) {
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, atoms.state, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        states.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    std::free(reply);
    for (const xcb_atom_t wanted : {atoms.skipTaskbar, atoms.skipPager}) {
        const auto found = std::find(states.begin(), states.end(), wanted);
        if (skip && found == states.end()) states.push_back(wanted);
        if (!skip && found != states.end()) states.erase(found);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

// The root window of `window`'s screen, or none when the window is unknown to the server.
xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window) {
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry) return XCB_WINDOW_NONE;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    return root;
}

// Asks the window manager to add the skip states to a mapped window, or to drop them.
void requestSkipStates(xcb_connection_t *connection, xcb_window_t window, const SkipAtoms &atoms, bool skip = true) {
    const xcb_window_t root = rootOf(connection, window);
    if (root == XCB_WINDOW_NONE) {
        qCWarning(desktopLog) << "The taskbar button was not hidden: the window's root is unknown";
        return;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms.state;
    message.data.data32[0] = skip ? kNetWmStateAdd : kNetWmStateRemove;
    message.data.data32[1] = atoms.skipTaskbar;
    message.data.data32[2] = atoms.skipPager;
    message.data.data32[3] = kSourceApplication;
    static_assert(sizeof(message) == 32);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// Lives as a child of the window and puts the states back on each show: the window manager
// drops _NET_WM_STATE when the window is hidden, and a window whose flags change gets a new
// native window. A widget's show event comes before its native window is mapped: the property
// is set for the map, and once the show is done the window manager is asked as well, in case it
// handled the hide only after the property was set and dropped it.
class SkipTaskbarKeeper : public QObject {
public:
    SkipTaskbarKeeper(QWidget *window, xcb_connection_t *connection, SkipAtoms atoms)
        : QObject(window), m_window(window), m_connection(connection), m_atoms(atoms) {
        setObjectName(QLatin1String(kKeeperName));
        window->installEventFilter(this);
    }

    const SkipAtoms &atoms() const { return m_atoms; }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == m_window && m_window->windowHandle()) {
            writeSkipStates(m_connection, static_cast<xcb_window_t>(m_window->winId()), m_atoms, true);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_window->isVisible())
                        requestSkipStates(m_connection, static_cast<xcb_window_t>(m_window->winId()), m_atoms);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    xcb_connection_t *m_connection;
    SkipAtoms m_atoms;
};

} // namespace

X11WindowHints::X11WindowHints(xcb_connection_t *connection) : m_connection(connection) {}

std::unique_ptr<X11WindowHints> X11WindowHints::forRunningApplication() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11WindowHints>(x11->connection());
}

void X11WindowHints::skipTaskbar(QWidget *widget) {
    if (!widget) return;
    QWidget *window = widget->window();
    auto *keeper = dynamic_cast<SkipTaskbarKeeper *>(
        window->findChild<QObject *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper) {
        const SkipAtoms atoms = SkipAtoms::intern(m_connection);
        if (!atoms.valid()) {
            qCWarning(desktopLog) << "The taskbar button was not hidden: the X server did not name the window states";
            return;
        }
        keeper = new SkipTaskbarKeeper(window, m_connection, atoms);
    }
    const auto native = static_cast<xcb_window_t>(window->winId());
    if (window->isVisible())
        requestSkipStates(m_connection, native, keeper->atoms());
    else
        writeSkipStates(m_connection, native, keeper->atoms(), true);
}

void X11WindowHints::keepOnTaskbar(QWidget *widget) {
    if (!widget) return;
    QWidget *window = widget->window();
    QObject *keeper = window->findChild<QObject *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
    if (!keeper) return; // never skipped
    const SkipAtoms atoms = dynamic_cast<SkipTaskbarKeeper &>(*keeper).atoms();
    delete keeper;
    const auto native = static_cast<xcb_window_t>(window->winId());
    if (window->isVisible())
        requestSkipStates(m_connection, native, atoms, false);
    else
        writeSkipStates(m_connection, native, atoms, false);
}

} // namespace quillet
