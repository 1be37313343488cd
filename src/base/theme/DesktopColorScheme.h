#pragma once

// The desktop's light or dark preference, from the XDG desktop portal's appearance
// setting "color-scheme" over the session bus.

#include <QDBusVariant>
#include <QObject>

namespace quillet::theme {

// Whether the desktop asks apps for a dark look: the portal's "color-scheme" is 1. Light when
// there is no session bus, no portal, no such setting, or no answer within a fraction of a
// second. Never throws.
bool desktopPrefersDark();

// Follows the portal's SettingChanged signal for "color-scheme". Without a session bus it
// stays silent and keeps reporting light.
class SystemColorSchemeWatcher : public QObject {
    Q_OBJECT

public:
    // Reads the current preference (see desktopPrefersDark) and starts listening.
    explicit SystemColorSchemeWatcher(QObject *parent = nullptr);

    bool prefersDark() const { return m_dark; }
    // Whether the watcher listens to the portal.
    bool isListening() const { return m_listening; }

Q_SIGNALS:
    // When the preference changes between light and dark.
    void systemSchemeChanged(bool dark);

private Q_SLOTS:
    void onSettingChanged(const QString &settingNamespace, const QString &key, const QDBusVariant &value);

private:
    bool m_dark = false;
    bool m_listening = false;
};

} // namespace quillet::theme
