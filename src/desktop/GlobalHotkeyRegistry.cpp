/*
 * Keeps a table of hotkeys and fires them from key presses seen by an application-wide event
 * filter. The filter is installed with the first entry; each press is compared with the entries in
 * order of registration, and the handler of the first match is queued on the event loop. The
 * factory at the end prefers the X11 registry and falls back to this one.
 */
#include "GlobalHotkeyRegistry.h"

#include "DesktopLog.h"
#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"
#include "x11/X11GlobalHotkeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace quillet {

GlobalHotkeyRegistry::GlobalHotkeyRegistry(QObject *parent) : QObject(parent) {}

GlobalHotkeyRegistry::~GlobalHotkeyRegistry() {
    // The application object may already be gone when the registry is destroyed late in shutdown.
    if (m_filterInstalled && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool GlobalHotkeyRegistry::registerHotkey(const Hotkey &hotkey, Handler onKeyDown) {
    if (hotkey.scope == HotkeyScope::system)
        qCInfo(desktopLog).noquote() << "System-wide hotkeys are not available here; the hotkey"
                                     << hotkeyDisplayText(hotkey)
                                     << "works only while a window of the app has the focus";
    registerInApp(hotkey, std::move(onKeyDown));
    return true;
}

// The filter stays installed and passes everything on while the table is empty. A handler already
// queued still runs, since the timer holds its own copy.
void GlobalHotkeyRegistry::unregisterAll() { m_inApp.clear(); }

bool GlobalHotkeyRegistry::isSystemWide() const { return false; }

void GlobalHotkeyRegistry::registerInApp(const Hotkey &hotkey, Handler onKeyDown) {
    m_inApp.push_back(Entry{hotkey, std::move(onKeyDown)});
    if (!m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_filterInstalled = true;
    }
}

bool GlobalHotkeyRegistry::matches(const Hotkey &hotkey, const QKeyEvent &event) const {
    // The modifiers must be equal, not merely included: Ctrl+Shift+V does not fire a hotkey on
    // Ctrl+V.
    if (hotkeyModifiersFromQt(event.modifiers()) != normalizedModifiers(hotkey.modifiers)) return false;
    if (const auto *physical = std::get_if<PhysicalKey>(&hotkey.key)) {
        const PhysicalKeyInfo *pressed = nullptr;
        // Native scan codes are X11 keycodes only on xcb; elsewhere, or for a keycode not found,
        // the key is looked up by its Qt code.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            pressed = physicalKeyByX11Keycode(event.nativeScanCode());
        if (!pressed) pressed = physicalKeyByQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
        return pressed && pressed->usageCode == physical->usageCode;
    }
    const std::optional<quint64> pressed = logicalKeyIdByQtKey(event.key());
    return pressed && *pressed == std::get<LogicalKey>(hotkey.key).keyId;
}

bool GlobalHotkeyRegistry::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || m_inApp.empty()) return false;
    // A key press passes the application's filters once for its window and again for each
    // widget it travels through; a matching one is taken at the first.
    if (!watched->isWidgetType() && !watched->isWindowType()) return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    for (const Entry &entry : m_inApp) {
        if (!matches(entry.hotkey, *key)) continue;
        // Repeats of a held key are swallowed too but start nothing, so the focused widget does
        // not receive them as input.
        if (!key->isAutoRepeat()) {
            // From the event loop, so a handler may change the registry.
            QTimer::singleShot(0, this, [handler = entry.handler, hotkey = entry.hotkey] {
                if (handler) handler(hotkey);
            });
        }
        return true;
    }
    return false;
}

std::unique_ptr<GlobalHotkeyRegistry> createGlobalHotkeyRegistry(QObject *parent) {
    if (std::unique_ptr<X11GlobalHotkeys> x11 = X11GlobalHotkeys::create(parent)) return x11;
    qCInfo(desktopLog).noquote() << "System-wide hotkeys are not available on the platform"
                                 << QGuiApplication::platformName() << "; hotkeys work only inside the app's windows";
    return std::make_unique<GlobalHotkeyRegistry>(parent);
}

} // namespace quillet
