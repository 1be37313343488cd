/*
 * Turns hotkeys into passive X key grabs, and the key events these bring back into handler calls.
 * registerHotkey works out a keycode and a modifier mask, grabs the key once for each lock-key
 * variant and stores the result in m_grabs if the server accepted them all. nativeEventFilter
 * compares incoming events with m_grabs, drops auto-repeat and queues the handler. The constructor
 * installs that filter, so the application object must exist first. In-app hotkeys are passed to
 * the base class and need no grab.
 */
#include "X11GlobalHotkeys.h"

#include "desktop/DesktopLog.h"
#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace quillet {

namespace {

constexpr quint32 kNumLockKeysym = 0xff7f;
// The state of a key event also carries mouse button and keyboard group bits; this mask drops them
// before the state is compared with a hotkey.
constexpr quint16 kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                  XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;
constexpr quint8 kBadAccess = 10;

// Owns one reading of the server's keyboard mapping. Copying is off because two owners would free
// the same table twice.
struct KeySymbols {
    xcb_key_symbols_t *symbols;
    explicit KeySymbols(xcb_connection_t *connection) : symbols(xcb_key_symbols_alloc(connection)) {}
    ~KeySymbols() {
        if (symbols) xcb_key_symbols_free(symbols);
    }
    KeySymbols(const KeySymbols &) = delete;
    KeySymbols &operator=(const KeySymbols &) = delete;

    // The first keycode that types `keysym`, 0 when none does.
    quint8 keycodeOf(quint32 keysym) const {
        if (!symbols) return 0;
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const quint8 code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }
};

} // namespace

std::unique_ptr<X11GlobalHotkeys> X11GlobalHotkeys::create(QObject *parent) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11GlobalHotkeys>(x11->connection(), parent);
}

X11GlobalHotkeys::X11GlobalHotkeys(xcb_connection_t *connection, QObject *parent)
    : GlobalHotkeyRegistry(parent), m_connection(connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // With no screen m_root stays 0, and registerHotkey then turns down system-wide hotkeys.
    if (screens.rem > 0) m_root = screens.data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    // Qt's connection ends with the application; the server drops the grabs with it.
    if (!QCoreApplication::instance()) return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // In a destructor this virtual call runs this class's own version, which is the one that
    // releases the grabs.
    unregisterAll();
}

quint8 X11GlobalHotkeys::keycodeOf(const Hotkey &hotkey) const {
    if (const auto *physical = std::get_if<PhysicalKey>(&hotkey.key)) {
        const PhysicalKeyInfo *info = physicalKeyByUsage(physical->usageCode);
        // X servers with the evdev keymap (Xorg, Xvfb) number keys as evdev code + 8.
        return info && info->evdevCode != 0 && info->evdevCode + 8 <= 255 ? quint8(info->evdevCode + 8) : 0;
    }
    const std::optional<LogicalKeyInfo> info = logicalKeyById(std::get<LogicalKey>(hotkey.key).keyId);
    // A logical key is found through the layout, so the mapping is read again for each lookup.
    return info ? KeySymbols(m_connection).keycodeOf(info->keysym) : 0;
}

quint16 X11GlobalHotkeys::numLockMask() const {
    const quint8 numLock = KeySymbols(m_connection).keycodeOf(kNumLockKeysym);
    quint16 mask = 0;
    if (numLock != 0) {
        xcb_get_modifier_mapping_reply_t *reply =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (reply) {
            const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
            const int perModifier = reply->keycodes_per_modifier;
            // The reply holds eight rows of perModifier keycodes, in the order Shift, Lock,
            // Control, Mod1 to Mod5, and the row number is the bit number in the mask. Num Lock
            // found in row 4 gives 1 << 4 = 16, which is Mod2.
            for (int modifier = 0; modifier < 8 && mask == 0; ++modifier)
                for (int i = 0; i < perModifier; ++i)
                    if (codes[modifier * perModifier + i] == numLock) mask = quint16(1u << modifier);
            std::free(reply);
        }
    }
    // Mod2 is where Num Lock usually sits. The result is never 0, so the variants with and without
    // Num Lock are not simply the same mask twice by default.
    return mask != 0 ? mask : quint16(XCB_MOD_MASK_2);
}

bool X11GlobalHotkeys::registerHotkey(const Hotkey &hotkey, Handler onKeyDown) {
    if (hotkey.scope == HotkeyScope::inapp) {
        registerInApp(hotkey, std::move(onKeyDown));
        return true;
    }
    const QString shown = hotkeyDisplayText(hotkey);
    if (hotkey.hasModifier(HotkeyModifier::fn)) {
        qCWarning(desktopLog).noquote() << "The hotkey" << shown << "holds Fn, which X11 cannot grab; not registered";
        return false;
    }
    Grab grab;
    grab.hotkey = hotkey;
    grab.handler = std::move(onKeyDown);
    grab.keycode = keycodeOf(hotkey);
    if (grab.keycode == 0 || m_root == 0) {
        qCWarning(desktopLog).noquote() << "The key of the hotkey" << shown
                                        << "is not on this keyboard; not registered";
        return false;
    }
    for (HotkeyModifier m : hotkey.modifiers) {
        switch (m) {
        case HotkeyModifier::alt:
            grab.mask |= XCB_MOD_MASK_1;
            break;
        case HotkeyModifier::capsLock:
            grab.mask |= XCB_MOD_MASK_LOCK;
            break;
        case HotkeyModifier::control:
            grab.mask |= XCB_MOD_MASK_CONTROL;
            break;
        case HotkeyModifier::meta:
            grab.mask |= XCB_MOD_MASK_4;
            break;
        case HotkeyModifier::shift:
            grab.mask |= XCB_MOD_MASK_SHIFT;
            break;
        case HotkeyModifier::fn:
            break;
        }
    }
    // The hotkey works whatever the state of Num Lock and Caps Lock (unless it holds Caps Lock).
    const quint16 numLock = numLockMask();
    grab.ignoredMask = numLock;
    if (!(grab.mask & XCB_MOD_MASK_LOCK)) grab.ignoredMask |= XCB_MOD_MASK_LOCK;
    // A passive grab fires on an exact modifier state, so each lock state needs its own grab. For
    // Control (4) with Num Lock on Mod2 (16) and Caps Lock (2) the masks are 4, 20, 6 and 22; a
    // hotkey that holds Caps Lock gets just the first two.
    grab.masks = {grab.mask, quint16(grab.mask | numLock)};
    if (!(grab.mask & XCB_MOD_MASK_LOCK))
        grab.masks.insert(grab.masks.end(),
                          {quint16(grab.mask | XCB_MOD_MASK_LOCK), quint16(grab.mask | XCB_MOD_MASK_LOCK | numLock)});

    std::vector<xcb_void_cookie_t> cookies;
    // The requests all go out before the first answer is awaited, so the replies do not cost one
    // full wait per variant.
    for (quint16 mask : grab.masks)
        cookies.push_back(xcb_grab_key_checked(m_connection, 0, m_root, mask, grab.keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    bool failed = false;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            if (error->error_code == kBadAccess)
                refused = true;
            else
                failed = true;
            std::free(error);
        }
    }
    if (refused || failed) {
        // One failed variant gives up the whole hotkey, as it would otherwise work in some lock
        // states and not in others. Ungrabbing a variant that another client holds has no effect
        // on that client.
        ungrab(grab, grab.masks.size());
        if (refused)
            qCWarning(desktopLog).noquote()
                << "The hotkey" << shown << "is already taken by another program; not registered";
        else
            qCWarning(desktopLog).noquote() << "The X server refused to grab the hotkey" << shown << "; not registered";
        return false;
    }
    qCInfo(desktopLog).noquote() << "Registered the system-wide hotkey" << shown;
    m_grabs.push_back(std::move(grab));
    return true;
}

void X11GlobalHotkeys::ungrab(const Grab &grab, std::size_t variants) const {
    for (std::size_t i = 0; i < variants && i < grab.masks.size(); ++i)
        xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.masks[i]);
    // The ungrab requests wait in xcb's output buffer until it is flushed.
    xcb_flush(m_connection);
}

void X11GlobalHotkeys::unregisterAll() {
    for (const Grab &grab : m_grabs) ungrab(grab, grab.masks.size());
    m_grabs.clear();
    GlobalHotkeyRegistry::unregisterAll();
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t" || m_grabs.empty()) return false;
    const auto *generic = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events made with SendEvent and is not part of the type.
    const quint8 type = generic->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Press and release share one layout.
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    // Events of a root window grab name the root as their event window; key events for the
    // application's own windows go on to Qt.
    if (key->event != m_root) return false;

    bool taken = false;
    for (Grab &grab : m_grabs) {
        if (grab.keycode != key->detail) continue;
        if (type == XCB_KEY_RELEASE) {
            // The modifiers may already be up; the key alone decides.
            if (grab.held) {
                // `held` stays set, because only the time of the next press tells a real release
                // from an auto-repeat's.
                grab.released = true;
                grab.releaseTime = key->time;
            }
            taken = true;
            continue;
        }
        // Example: for a Control hotkey with ignoredMask 18, state 20 (Control and Num Lock)
        // leaves 4 and matches, while state 5 (Control and Shift) leaves 5 and does not.
        if ((key->state & kModifierBits & ~grab.ignoredMask) != grab.mask) continue;
        taken = true;
        // A held key repeats: either presses without releases, or (without detectable
        // auto-repeat) a release and a press of the same time.
        if (grab.held && !grab.released) continue;
        // A release and a press both at time 5000 are a repeat and only clear the mark; a press at
        // 5200 after that release is a new one and runs the handler.
        if (grab.held && grab.releaseTime == key->time) {
            grab.released = false;
            continue;
        }
        grab.held = true;
        grab.released = false;
        // From the event loop, so a handler may change the registry.
        QTimer::singleShot(0, this, [handler = grab.handler, hotkey = grab.hotkey] {
            if (handler) handler(hotkey);
        });
    }
    // True keeps Qt from handling the event any further, also for repeats that ran no handler.
    return taken;
}

} // namespace quillet
