#pragma once

#include "desktop/GlobalHotkeyRegistry.h"

#include <QAbstractNativeEventFilter>

#include <memory>
#include <vector>

struct xcb_connection_t;

namespace quillet {

// System-wide hotkeys on X11: a passive key grab on the root window for each hotkey, also
// with Num Lock and Caps Lock on. The key presses come through Qt's own connection.
class X11GlobalHotkeys : public GlobalHotkeyRegistry, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Null when the application does not run on the xcb platform.
    static std::unique_ptr<X11GlobalHotkeys> create(QObject *parent = nullptr);

    explicit X11GlobalHotkeys(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11GlobalHotkeys() override;

    // A system hotkey that another program has grabbed already gives false (logged).
    bool registerHotkey(const Hotkey &hotkey, Handler onKeyDown) override;
    void unregisterAll() override;
    bool isSystemWide() const override { return true; }

private:
    struct Grab {
        Hotkey hotkey;
        Handler handler;
        quint8 keycode = 0;
        quint16 mask = 0;           // the hotkey's own modifiers
        quint16 ignoredMask = 0;    // Num Lock, and Caps Lock unless the hotkey holds it
        std::vector<quint16> masks; // every grabbed variant of `mask`
        bool held = false;          // pressed and not known to be released
        bool released = false;      // a release came while held (maybe an auto-repeat's)
        quint32 releaseTime = 0;
    };

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    // The X keycode of the hotkey's key, 0 when it has none on this keyboard.
    quint8 keycodeOf(const Hotkey &hotkey) const;
    quint16 numLockMask() const;
    void ungrab(const Grab &grab, std::size_t variants) const;

    xcb_connection_t *m_connection;
    quint32 m_root = 0;
    std::vector<Grab> m_grabs;
};

} // namespace quillet
