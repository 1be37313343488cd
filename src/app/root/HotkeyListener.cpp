/*
 * Keeps one global hotkey in step with the settings and turns its press into a toggle of the
 * window. A settings change, or a hotkey already stored at construction, goes through
 * onHotkeyConfigChanged, which replaces the registration and records it in m_registered. Presses
 * come back through the registry's callback and are compared with that record before the window
 * frame is asked to toggle.
 */
#include "HotkeyListener.h"

#include "app/AppLogger.h"
#include "desktop/GlobalHotkeyRegistry.h"
#include "model/hotkey/HotkeyText.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/window/WindowFrameState.h"
#include <QWidget>

namespace quillet {

HotkeyListener::HotkeyListener(std::shared_ptr<AppConfigHolder> config, std::shared_ptr<GlobalHotkeyRegistry> registry,
                               QWidget *anchor, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_registry(std::move(registry)), m_anchor(anchor) {
    m_listener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (hotkeyChanged(previous, current)) onHotkeyConfigChanged(current);
    });
    // Settings loaded before the listener came count as a change from none.
    if (m_config->state().config().toggleHotkey) onHotkeyConfigChanged(m_config->state());
}

HotkeyListener::~HotkeyListener() {
    m_listener.reset(); // no change of the hotkey while it is being unregistered
    if (m_registered) m_registry->unregisterAll();
}

bool HotkeyListener::hotkeyChanged(const AppConfigState &previous, const AppConfigState &current) {
    return previous.config().toggleHotkey != current.config().toggleHotkey;
}

// The result tells only whether the text was read. A hotkey the registry refuses still gives true
// and stays in m_registered.
bool HotkeyListener::onHotkeyConfigChanged(const AppConfigState &state) {
    const Result<Opt<Hotkey>> read = readHotkey(state.config());
    if (read.isFailure()) {
        qCWarning(appLogger).noquote() << "The stored hotkey cannot be read, the previous one stays:"
                                       << read.failure().message();
        return false;
    }
    // Reached only after a successful read, so an unreadable text cannot cost the user the working
    // hotkey. An empty value ends with nothing registered.
    m_registry->unregisterAll();
    m_registered = read.value();
    if (!m_registered) return true;
    const bool registered =
        m_registry->registerHotkey(*m_registered, [this](const Hotkey &fired) { onHotkeyPressed(fired); });
    if (!registered) qCWarning(appLogger) << "The show/hide hotkey is not available";
    return true;
}

void HotkeyListener::onHotkeyPressed(const Hotkey &hotkey) {
    // A late event of a hotkey that has been replaced meanwhile does nothing.
    if (!m_registered || !(*m_registered == hotkey)) return;
    // Looked up at each press, not kept, so no pointer to a frame can go stale here.
    WindowFrameState *frame = findWindowFrameState(m_anchor);
    if (!frame) return;
    frame->toggleWindow();
}

} // namespace quillet
