#include "SystemTray.h"

#include "DesktopLog.h"

#include <QCursor>
#include <QGuiApplication>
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
    // The X11 platform tells when a notification area takes the display (it waits for the tray
    // host's announcement on the root window, the system tray protocol's MANAGER message) and
    // when it goes (it watches the tray selection once asked whether there is one). Nothing is
    // polled, so an idle program without a tray does not wake up. The toolkit's icon does not
    // come back by itself when there was none as it was shown.
    isAvailable();
    // The native interface is a QObject (its only base) whose class is not in the public
    // headers.
    if (auto *platform = reinterpret_cast<QObject *>(QGuiApplication::platformNativeInterface());
        platform && platform->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0)
        connect(platform, SIGNAL(systemTrayWindowChanged(QScreen *)), this, SLOT(followNotificationArea()));
}

SystemTray::~SystemTray() {
    m_icon->hide();
    m_icon->setContextMenu(nullptr);
}

bool SystemTray::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void SystemTray::setIcon(const QIcon &icon) {
    if (icon.isNull()) qCWarning(desktopLog) << "The tray icon could not be loaded";
    m_icon->setIcon(icon);
    m_iconSet = true;
    if (!isAvailable()) {
        qCInfo(desktopLog) << "The desktop has no notification area: there is no tray icon until one appears";
        return;
    }
    m_icon->show();
    m_shown = true;
}

void SystemTray::followNotificationArea() {
    const bool available = isAvailable();
    if (m_iconSet) {
        // Shown anew, the icon embeds itself into the area that is there now.
        m_icon->hide();
        if (available) m_icon->show();
    }
    const bool shown = m_iconSet && available;
    if (shown == m_shown) return;
    m_shown = shown;
    qCInfo(desktopLog) << (shown ? "A notification area appeared: the tray icon is shown"
                                 : "The notification area went away: there is no tray icon");
    Q_EMIT shownChanged();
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

bool SystemTray::isShown() const { return m_shown && m_icon->isVisible(); }

void SystemTray::popUpContextMenu() { m_menu->popup(QCursor::pos()); }

} // namespace quillet
