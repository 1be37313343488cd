#pragma once

#include "desktop/MessageBox.h"
#include "desktop/SystemTray.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace quillet {

class DesktopWindow;

// The tray icon of the running program: a left press shows or hides the window, the right
// button opens the menu (a heading, a separator and "Quit"), and "Quit" asks first and then
// ends the program, which is the only way to end it from the desktop.
class TrayHost : public QObject {
    Q_OBJECT
public:
    static inline const QString kIconPath = QStringLiteral(":/assets/images/icons/tray_icon.ico");

    struct Services {
        std::shared_ptr<SystemTray> tray;
        std::shared_ptr<DesktopWindow> window;
        // Ends the program in order with exit code 0.
        std::function<void()> quit;
    };

    explicit TrayHost(Services services, QObject *parent = nullptr);
    ~TrayHost() override;

    // The menu as set at start, entries in order, in the program's current language.
    static QList<TrayMenuEntry> trayMenuEntries();

    void initTray();
    QCoro::Task<void> setUpTrayMenu();
    void disposeTrayHost();

    void toggleWindowVisibility();
    void onTrayMenuItemClick(const TrayMenuEntry &entry);
    QCoro::Task<void> confirmQuit();
    QCoro::Task<MessageBoxButton> showQuitConfirmation();

    SystemTray &tray() const { return *m_services.tray; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMenuItemClicked(int id);

    Services m_services;
    bool m_listening = false;
};

} // namespace quillet
