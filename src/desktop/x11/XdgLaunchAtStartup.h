#pragma once

#include "XdgFolders.h"
#include "store/settings/LaunchAtStartup.h"

#include <QString>

namespace quillet {

// Launch at startup through an XDG autostart entry: `configHome`/autostart/quillet-clipboard.desktop
// starts the executable, without arguments, when the user logs on.
class XdgLaunchAtStartup : public LaunchAtStartup {
public:
    XdgLaunchAtStartup(QString appName, QString executablePath, QString configHome = XdgFolders::current().configHome);

    // Writes the entry (atomically); throws quillet::Error when it cannot be written.
    QCoro::Task<void> enable() override;
    // Removes the entry; an absent entry is fine. Throws quillet::Error when it stays.
    QCoro::Task<void> disable() override;
    bool isEnabled() const;

    QString entryPath() const { return m_entryPath; }
    // The text enable() writes.
    QByteArray entryText() const;

private:
    QString m_appName;
    QString m_executablePath;
    QString m_entryPath;
};

} // namespace quillet
