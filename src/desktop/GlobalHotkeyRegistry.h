#pragma once

#include "model/hotkey/Hotkey.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace quillet {

// The hotkeys of the program. A hotkey of scope "system" is registered with the desktop and
// works while other programs have the focus; one of scope "inapp" is only entered in the
// registry's own table and fires when its combination is pressed in a window of this
// program. This base registers everything in-app only: it stands in where the desktop
// offers no global hotkeys (see createGlobalHotkeyRegistry).
class GlobalHotkeyRegistry : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const Hotkey &)>;

    explicit GlobalHotkeyRegistry(QObject *parent = nullptr);
    ~GlobalHotkeyRegistry() override;

    // Registers `hotkey`; `onKeyDown` runs from the event loop once per press (held keys
    // that repeat fire once). False when the hotkey cannot be registered (the reason is
    // logged); nothing is registered then.
    virtual bool registerHotkey(const Hotkey &hotkey, Handler onKeyDown);
    // Removes every hotkey of this registry, system and in-app.
    virtual void unregisterAll();
    // True when hotkeys of scope "system" work while other programs have the focus.
    virtual bool isSystemWide() const;

protected:
    // Enters a hotkey in the in-app table.
    void registerInApp(const Hotkey &hotkey, Handler onKeyDown);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        Hotkey hotkey;
        Handler handler;
    };
    bool matches(const Hotkey &hotkey, const QKeyEvent &event) const;

    std::vector<Entry> m_inApp;
    bool m_filterInstalled = false;
};

// The registry of the platform: the X11 one on the xcb platform, else the in-app one, which
// says in the log that system-wide hotkeys are not available.
std::unique_ptr<GlobalHotkeyRegistry> createGlobalHotkeyRegistry(QObject *parent = nullptr);

} // namespace quillet
