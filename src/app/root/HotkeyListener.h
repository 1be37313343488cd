#pragma once

#include "model/hotkey/Hotkey.h"
#include "model/state/AppConfigState.h"
#include "model/state/Subscription.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace quillet {

class AppConfigHolder;
class GlobalHotkeyRegistry;

// Keeps the desktop-wide show/hide hotkey registered as the settings hold it: a change of the
// stored hotkey text unregisters the old hotkey and registers the new one, clearing it only
// unregisters. A hotkey text that cannot be read leaves the registration in force. Pressing
// the hotkey toggles the window through the window frame above `anchor`.
class HotkeyListener : public QObject {
    Q_OBJECT
public:
    HotkeyListener(std::shared_ptr<AppConfigHolder> config, std::shared_ptr<GlobalHotkeyRegistry> registry,
                   QWidget *anchor, QObject *parent = nullptr);
    ~HotkeyListener() override;

    // The condition: the stored hotkey texts differ.
    static bool hotkeyChanged(const AppConfigState &previous, const AppConfigState &current);

    // False when the text could not be read (nothing was changed then).
    bool onHotkeyConfigChanged(const AppConfigState &state);
    void onHotkeyPressed(const Hotkey &hotkey);

    const Opt<Hotkey> &registeredHotkey() const { return m_registered; }

private:
    std::shared_ptr<AppConfigHolder> m_config;
    std::shared_ptr<GlobalHotkeyRegistry> m_registry;
    QPointer<QWidget> m_anchor;
    Opt<Hotkey> m_registered;
    Subscription m_listener;
};

} // namespace quillet
