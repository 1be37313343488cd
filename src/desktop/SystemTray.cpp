#include "SystemTray.h"

#include "DesktopLog.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace quillet {

SystemTray::SystemTray(QObject *parent)
    : QObject(parent), m_menu(std::make_unique<QMenu>()), m_icon(new QSystemTrayIcon(this)) {
    m_menu->setObjectName(QStringLiteral("TrayMenu"));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The context menu itself is popped up by the tray on a right press.
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT leftButtonPressed();
        else if (reason == QSystemTrayIcon::Context)
            Q_EMIT rightButtonPressed();
    });
}

SystemTray::~SystemTray() {
    m_icon->hide();
    m_icon->setContextMenu(nullptr);
}

bool SystemTray::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void SystemTray::setIcon(const QIcon &icon) {
    if (icon.isNull()) qCWarning(desktopLog) << "The tray icon could not be loaded";
    m_icon->setIcon(icon);
    if (!isAvailable()) {
        qCInfo(desktopLog) << "The desktop has no notification area: there is no tray icon";
        return;
    }
    m_icon->show();
}

QList<TrayMenuEntry> SystemTray::setContextMenu(QList<TrayMenuEntry> entries) {
    m_menu->clear();
    for (TrayMenuEntry &entry : entries) {
        entry.id = m_nextId++;
        if (entry.kind == TrayMenuEntry::Kind::separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(entry.label);
        action->setObjectName(entry.key.isEmpty() ? QStringLiteral("tray_heading") : entry.key);
        action->setEnabled(entry.enabled);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { Q_EMIT menuItemClicked(id); });
    }
    m_entries = entries;
    return entries;
}

bool SystemTray::isShown() const { return m_icon->isVisible(); }

void SystemTray::popUpContextMenu() { m_menu->popup(QCursor::pos()); }

} // namespace quillet
