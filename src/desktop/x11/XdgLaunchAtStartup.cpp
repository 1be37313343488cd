/*
 * Switches launch at startup by writing or removing one autostart entry, whose path is fixed at
 * construction. The file's presence is the whole state: nothing is cached, so a query also sees an
 * entry that was added or deleted by other means. Neither switch awaits anything; a failure
 * reaches the caller as an exception when the task is awaited.
 */
#include "XdgLaunchAtStartup.h"

#include "DesktopEntry.h"
#include "desktop/DesktopLog.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillet {

XdgLaunchAtStartup::XdgLaunchAtStartup(QString appName, QString executablePath, QString configHome)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)),
      m_entryPath(QDir(configHome).filePath(QStringLiteral("autostart/") + kDesktopEntryFileName)) {}

QByteArray XdgLaunchAtStartup::entryText() const {
    return desktopEntryText({
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + desktopEntryString(m_appName),
        QStringLiteral("Exec=") + desktopEntryExecProgram(m_executablePath),
        QStringLiteral("X-GNOME-Autostart-enabled=true"),
    });
}

QCoro::Task<void> XdgLaunchAtStartup::enable() {
    writeFileAtomically(m_entryPath, entryText());
    qCInfo(desktopLog) << "Launch at startup is on";
    co_return;
}

QCoro::Task<void> XdgLaunchAtStartup::disable() {
    const QFileInfo entry(m_entryPath);
    // exists() follows symbolic links and answers false for a dangling one, so the link itself is
    // tested too; remove() then deletes the link, not its target.
    if (entry.exists() || entry.isSymLink()) {
        QFile file(m_entryPath);
        if (!file.remove())
            throw Error(QCoreApplication::translate("XdgLaunchAtStartup", "Could not remove %1: %2")
                            .arg(m_entryPath, file.errorString()));
    }
    qCInfo(desktopLog) << "Launch at startup is off";
    co_return;
}

bool XdgLaunchAtStartup::isEnabled() const { return QFileInfo::exists(m_entryPath); }

} // namespace quillet
