/*
 * Reads and changes the X11 input focus and types the paste shortcut into the focused window.
 * setForegroundWindow first tests whether a live window manager takes activation requests, then
 * either sends it one or sets the focus itself. sendPasteKeys picks a shortcut from the focused
 * window's class, turns it into keycodes and sends presses and releases through XTEST. The methods
 * share the connection, the root window and the atoms set up in the constructor, plus a key symbol
 * table that is made at the first paste and kept until dispose.
 */
#include "X11WindowFocus.h"

#include "desktop/DesktopLog.h"
#include "desktop/PasteKeys.h"
#include "x11/X11Atoms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QtGui/qguiapplication_platform.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace quillet {

namespace {

// _NET_ACTIVE_WINDOW's source indication for a pager: the request stands for the user's wish.
constexpr quint32 kSourcePager = 2;

// xcb allocates replies with malloc, so they must go back through std::free and not through
// delete, which unique_ptr would use by default.
template <class Reply> struct FreeReply {
    void operator()(Reply *reply) const { std::free(reply); }
};
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// The root window of the screen Qt opened (the one DISPLAY names), or of the first screen.
xcb_window_t defaultRoot(xcb_connection_t *connection) {
    const QByteArray displayName = qgetenv("DISPLAY");
    char *host = nullptr;
    int displayNumber = 0;
    int screenNumber = 0;
    // The screen is the part after the dot: ":0.1" gives screen 1, and ":0" gives 0.
    if (!xcb_parse_display(displayName.constData(), &host, &displayNumber, &screenNumber)) screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem <= 0) return XCB_WINDOW_NONE;
    const xcb_window_t first = screens.data->root;
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    // The iterator ran out, so the screen number is beyond the screens the server has.
    if (screens.rem <= 0) return first;
    return screens.data->root;
}

// The first 32-bit value of a window's property of type `type`, or none when the property is
// absent, of another type, or the window is gone (the error is taken here, so Qt does not log it).
Opt<quint32> cardinalProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE) return std::nullopt;
    xcb_generic_error_t *error = nullptr;
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1), &error));
    std::free(error);
    // An absent property comes back as a reply with type None, and one of another type with its
    // own type and no data, so a reply alone proves nothing. The length counts bytes, and 4 of
    // them are needed for the read below.
    if (!reply || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
}

// The first key code that the keyboard mapping gives `keysym`, or 0 when none does.
xcb_keycode_t keycodeFor(xcb_key_symbols_t *symbols, xcb_keysym_t keysym) {
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    return code;
}

} // namespace

X11WindowFocus::X11WindowFocus(xcb_connection_t *connection)
    : m_connection(connection), m_root(defaultRoot(connection)) {
    // The atoms are looked up once and serve all later requests on this connection.
    m_activeWindowAtom = atom("_NET_ACTIVE_WINDOW");
    m_supportedAtom = atom("_NET_SUPPORTED");
    m_supportingWmCheckAtom = atom("_NET_SUPPORTING_WM_CHECK");
}

X11WindowFocus::~X11WindowFocus() { dispose(); }

std::unique_ptr<X11WindowFocus> X11WindowFocus::forRunningApplication() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11WindowFocus>(x11->connection());
}

std::uint32_t X11WindowFocus::atom(const char *name) { return x11::internAtom(m_connection, name); }

// Gives none both when the property cannot be read and when it holds 0, which stands for no active
// window.
Opt<WindowHandle> X11WindowFocus::foregroundWindow() {
    const Opt<quint32> active = cardinalProperty(m_connection, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE) return std::nullopt;
    return static_cast<WindowHandle>(*active);
}

// True when a window manager runs (its check window names itself, so a property left behind by
// one that has gone does not count) and lists _NET_ACTIVE_WINDOW among what it supports.
bool X11WindowFocus::windowManagerActivates() {
    const Opt<quint32> check = cardinalProperty(m_connection, m_root, m_supportingWmCheckAtom, XCB_ATOM_WINDOW);
    if (!check || *check == XCB_WINDOW_NONE) return false;
    // Comparing the two optionals covers each stale case: a check window that is gone or lacks the
    // property gives none, which differs from `check`, and so does another id.
    if (cardinalProperty(m_connection, *check, m_supportingWmCheckAtom, XCB_ATOM_WINDOW) != check) return false;

    xcb_generic_error_t *error = nullptr;
    // The length is in 32-bit units, so up to 4096 atoms are read.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_supportedAtom, XCB_ATOM_ATOM, 0, 4096), &error));
    std::free(error);
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes; 240 bytes make 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, m_activeWindowAtom) != atoms + count;
}

void X11WindowFocus::setForegroundWindow(WindowHandle window) {
    // X11 window ids have 32 bits and 0 means no window. A larger value would be cut by the cast
    // below and could name some other window.
    if (window <= 0 || window > std::numeric_limits<quint32>::max()) {
        qCWarning(desktopLog) << "The focus was not handed over: window" << window << "is no X11 window";
        return;
    }
    const auto target = static_cast<xcb_window_t>(window);
    if (!windowManagerActivates()) {
        focusDirectly(target);
        return;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = m_activeWindowAtom;
    // The request carries its source, a time and the window that is active now, or 0 when there is
    // none. The window to activate goes into message.window, not into the data.
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = static_cast<quint32>(foregroundWindow().value_or(XCB_WINDOW_NONE));
    // xcb_send_event reads exactly 32 bytes from the pointer, whatever the size of the struct.
    static_assert(sizeof(message) == 32);
    // The event goes to the root window with the substructure masks because that is where a window
    // manager listens. No answer comes back, so the focus may change later or not at all.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection);
}

// Without a window manager to ask: raise the window and give it the input focus. A window that
// is gone or not mapped refuses; that is only logged.
void X11WindowFocus::focusDirectly(std::uint32_t window) {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_generic_error_t *raiseError = xcb_request_check(
        m_connection, xcb_configure_window_checked(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above));
    // With XCB_INPUT_FOCUS_PARENT the focus falls back to the nearest viewable ancestor if the
    // window later becomes unviewable.
    xcb_generic_error_t *focusError = xcb_request_check(
        m_connection, xcb_set_input_focus_checked(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
    if (raiseError || focusError) {
        // When both requests fail, the focus error is logged. `error` points into one of the two,
        // so they are freed after the message.
        const xcb_generic_error_t *error = focusError ? focusError : raiseError;
        qCInfo(desktopLog).noquote()
            << QStringLiteral("Window %1 did not take the focus (X11 error %2)").arg(window).arg(error->error_code);
    }
    std::free(raiseError);
    std::free(focusError);
    xcb_flush(m_connection);
}

void X11WindowFocus::sendPasteKeys() {
    // xcb owns this reply and keeps it cached for the connection, so it must not be freed.
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        if (!m_noXTestLogged)
            qCWarning(desktopLog) << "No paste keys are typed: the X server lacks the XTEST extension";
        // The flag limits the warning to one for each object, however many pastes are tried.
        m_noXTestLogged = true;
        return;
    }
    // Reading the mapping needs the server, so the table is kept between pastes. After dispose the
    // pointer is null and the table is built again here.
    if (!m_keySymbols) m_keySymbols = xcb_key_symbols_alloc(m_connection);
    if (!m_keySymbols) {
        qCWarning(desktopLog) << "No paste keys are typed: the keyboard mapping could not be read";
        return;
    }
    const PasteKeys kind = pasteKeysOfFocusedWindow();
    QList<xcb_keysym_t> keysyms;
    switch (kind) {
    case PasteKeys::controlV:
        keysyms = {XK_Control_L, XK_v};
        break;
    case PasteKeys::shiftInsert:
        keysyms = {XK_Shift_L, XK_Insert};
        break;
    case PasteKeys::controlShiftV:
        keysyms = {XK_Control_L, XK_Shift_L, XK_v};
        break;
    }
    QList<xcb_keycode_t> keys;
    for (const xcb_keysym_t keysym : keysyms) {
        const xcb_keycode_t key = keycodeFor(m_keySymbols, keysym);
        // All keycodes are found before the first press is sent. Stopping here therefore types
        // nothing and leaves no modifier held down.
        if (key == XCB_NO_SYMBOL) {
            qCWarning(desktopLog) << "No paste keys are typed: the keyboard has no key for keysym" << Qt::hex << keysym;
            return;
        }
        keys << key;
    }
    // Shift+Insert pastes the primary selection there: it gets what the clipboard holds.
    if (kind == PasteKeys::shiftInsert) copyClipboardToPrimary();

    // Modifiers stand first in the list, so they are down when the last key is pressed. XTEST
    // takes the time as a delay in milliseconds, and XCB_CURRENT_TIME is 0, so nothing waits.
    for (const xcb_keycode_t key : keys)
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    // Releases run backwards: Control, Shift, V go up as V, Shift, Control, so the modifiers hold
    // until V is up.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

// The window with the keyboard focus, else the active one; its class hint sits on the
// top-level window, above the inner window that takes the keys (xterm's text area).
PasteKeys X11WindowFocus::pasteKeysOfFocusedWindow() {
    xcb_window_t window = XCB_WINDOW_NONE;
    const ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // 0 and 1 are None and PointerRoot.
    if (focus && focus->focus > 1) window = focus->focus;
    if (window == XCB_WINDOW_NONE) window = static_cast<xcb_window_t>(foregroundWindow().value_or(XCB_WINDOW_NONE));
    // Climbs from the inner window to its parents until one has a class hint. The root window ends
    // the climb, and 16 levels bound the number of round trips to the server.
    for (int depth = 0; depth < 16 && window != XCB_WINDOW_NONE && window != m_root; ++depth) {
        xcb_generic_error_t *error = nullptr;
        const ReplyPtr<xcb_get_property_reply_t> hint(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            &error));
        std::free(error);
        if (hint && hint->type == XCB_ATOM_STRING && hint->format == 8 &&
            xcb_get_property_value_length(hint.get()) > 0) {
            const QByteArray value(static_cast<const char *>(xcb_get_property_value(hint.get())),
                                   xcb_get_property_value_length(hint.get()));
            // The hint is two strings, instance and class, each ended by a zero byte:
            // "xterm\0XTerm\0" gives "xterm" and "XTerm". value() returns an empty array if the
            // second is missing.
            const QList<QByteArray> names = value.split('\0');
            return pasteKeysForWindowClass(QString::fromLocal8Bit(names.value(0)),
                                           QString::fromLocal8Bit(names.value(1)));
        }
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        // A window that vanished during the climb gives no reply, which ends the loop and leads to
        // the Ctrl+V default.
        window = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    return PasteKeys::controlV;
}

void X11WindowFocus::copyClipboardToPrimary() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection()) return;
    const QString text = clipboard->text(QClipboard::Clipboard);
    // Only text is carried over; when the clipboard has none, the primary selection is left as it
    // is.
    if (!text.isEmpty()) clipboard->setText(text, QClipboard::Selection);
}

void X11WindowFocus::dispose() {
    if (m_keySymbols) xcb_key_symbols_free(m_keySymbols);
    // The null pointer lets dispose run more than once, as it does when the destructor follows an
    // explicit call.
    m_keySymbols = nullptr;
}

} // namespace quillet
