#pragma once

#include "SettingsServices.h"
#include "SettingsTile.h"

class QLabel;

namespace quillet {

class KeyCapsView;

// The copy limits the settings offer, in bytes: 5, 10, 20, 50 and 100 MiB.
QList<qint64> copyLimitChoices();
// The limit the tile shows for a stored value: a negative one counts as 10485760.
qint64 shownCopyLimit(qint64 stored);

// The end of a pause picked at `picked` o'clock: today's date with the picked hour and
// minute, the seconds and smaller units of `now`. None when that is not later than `now`
// (there is no roll-over to the next day).
std::optional<DateTime> pauseEndAt(const DateTime &now, QTime picked);
// "Dec 14, 2026 5:30 PM" in the language `language` ("en", "de", "fr", "es"): its
// abbreviated date and its hour-and-minute time.
QString pauseEndText(const DateTime &end, const QString &language);

// "Smart Paste": changed only where the desktop allows pasting into other windows.
SwitchTile *makeSmartPasteTile(const SettingsServices &services);
// "Don't Auto Copy Over" with the five limits.
ChoiceTile *makeAutoCopyLimitTile(const SettingsServices &services);
// "Is Paused?": on while the pause ends later than the moment the tile was last shown.
SwitchTile *makeAutoCopyPauseTile(const SettingsServices &services);
// "Launch At Startup": the desktop's autostart entry first, then the setting.
SwitchTile *makeLaunchAtStartupTile(const SettingsServices &services);
// "Drag & Drop".
SwitchTile *makeDragAndDropTile(const SettingsServices &services);

// "Clipboard Shortcut": switched on, it records a hotkey and stores it; switched off, it
// removes the stored one. Below the description the current hotkey as key caps, or
// "Unassigned".
class ClipboardShortcutTile : public SwitchTile {
    Q_OBJECT
public:
    explicit ClipboardShortcutTile(const SettingsServices &services, QWidget *parent = nullptr);

    QLabel *currentLabel() const { return m_current; }
    KeyCapsView *keyCaps() const { return m_caps; }
    // "Unassigned" while no hotkey is shown.
    QLabel *unassignedLabel() const { return m_unassigned; }

protected:
    void refresh(const AppConfig &config) override;

private:
    QCoro::Task<void> change(bool wanted);

    SettingsServices m_services;
    QLabel *m_current;
    QLabel *m_unassigned;
    KeyCapsView *m_caps;
};

} // namespace quillet
