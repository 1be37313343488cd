#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace quillet {

// One entry of the tray's context menu. The tray gives every entry a unique id when the menu
// is set; a menu click reports that id.
struct TrayMenuEntry {
    enum class Kind { normal, separator };
    Kind kind = Kind::normal;
    QString key;
    QString label;
    bool enabled = true;
    int id = 0;
};

// The icon in the desktop's notification area with its context menu. A press of the left
// button reports leftButtonPressed; the right button pops the context menu up; choosing an
// entry reports its id. Where the desktop has no notification area the icon is not shown and
// the log says so; everything else still works. A notification area that appears later (a
// panel started after the program, or started again) gets the icon then: the platform tells of
// it, nothing is polled.
class SystemTray : public QObject {
    Q_OBJECT
public:
    explicit SystemTray(QObject *parent = nullptr);
    ~SystemTray() override;

    // Whether the desktop offers a notification area now.
    static bool isAvailable();

    void setIcon(const QIcon &icon);
    // Replaces the menu; the entries come back with their ids.
    QList<TrayMenuEntry> setContextMenu(QList<TrayMenuEntry> entries);
    const QList<TrayMenuEntry> &contextMenu() const { return m_entries; }
    QMenu *menu() const { return m_menu.get(); }
    // The icon is in a notification area now.
    bool isShown() const;
    // Shows the menu at the pointer.
    void popUpContextMenu();

Q_SIGNALS:
    void leftButtonPressed();
    void rightButtonPressed();
    void menuItemClicked(int id);
    // The notification area came or went; isShown tells which.
    void shownChanged();

private Q_SLOTS:
    void followNotificationArea();

private:
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon;
    QList<TrayMenuEntry> m_entries;
    int m_nextId = 1;
    bool m_iconSet = false;
    bool m_shown = false;
};

} // namespace quillet
