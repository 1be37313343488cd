/*
 * Runs the tray icon: its menu, the left press that shows or hides the window, and the question
 * before quitting. initTray connects the tray's signals and an application-wide event filter once,
 * and disposeTrayHost undoes both, at the latest on destruction. A menu click arrives as an id, is
 * matched to an entry of the tray's menu and acts through the entry's key. Quitting waits for the
 * answer in a coroutine that checks whether the host still exists.
 */
#include "TrayHost.h"

#include "desktop/DesktopWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPointer>

namespace quillet {

TrayHost::TrayHost(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {}

TrayHost::~TrayHost() { disposeTrayHost(); }

QList<TrayMenuEntry> TrayHost::trayMenuEntries() {
    TrayMenuEntry heading;
    heading.label = QStringLiteral("Quillet Clipboard");
    // The heading has no key either, so a click on it would match no action.
    heading.enabled = false;
    TrayMenuEntry separator;
    separator.kind = TrayMenuEntry::Kind::separator;
    separator.enabled = false;
    TrayMenuEntry quit;
    // Clicks are matched by this key, since the label changes with the language.
    quit.key = QStringLiteral("quit_app");
    quit.label = tr("Quit");
    return {heading, separator, quit};
}

void TrayHost::initTray() {
    // A second call must not connect again: one left press would then toggle twice and leave the
    // window as it was. The icon and menu are set again on each call.
    if (!m_listening) {
        m_listening = true;
        // The menu is set before the settings tell the language; it is set again in each
        // language the program changes to.
        QCoreApplication::instance()->installEventFilter(this);
        SystemTray *tray = m_services.tray.get();
        connect(tray, &SystemTray::leftButtonPressed, this, &TrayHost::toggleWindowVisibility);
        connect(tray, &SystemTray::menuItemClicked, this, &TrayHost::onMenuItemClicked);
    }
    setUpTrayMenu();
}

QCoro::Task<void> TrayHost::setUpTrayMenu() {
    m_services.tray->setIcon(QIcon(kIconPath));
    m_services.tray->setContextMenu(trayMenuEntries());
    co_return;
}

void TrayHost::disposeTrayHost() {
    if (!m_listening) return;
    m_listening = false;
    disconnect(m_services.tray.get(), nullptr, this, nullptr);
    // The application object may already be gone when the host is destroyed.
    if (QCoreApplication *application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool TrayHost::eventFilter(QObject *watched, QEvent *event) {
    // A filter on the application sees the events of its other objects too, so the watched object
    // is checked to rebuild the menu once per change.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        m_services.tray->setContextMenu(trayMenuEntries());
    return QObject::eventFilter(watched, event);
}

void TrayHost::toggleWindowVisibility() {
    DesktopWindow &window = *m_services.window;
    // A minimized window counts as hidden, so a press brings it up even if it still reports itself
    // visible.
    if (window.isVisible() && !window.isMinimized())
        window.hide();
    else
        window.show();
}

void TrayHost::onMenuItemClicked(int id) {
    for (const TrayMenuEntry &entry : m_services.tray->contextMenu()) {
        if (entry.id == id) {
            onTrayMenuItemClick(entry);
            return;
        }
    }
}

void TrayHost::onTrayMenuItemClick(const TrayMenuEntry &entry) {
    if (entry.key == QLatin1String("show_window"))
        m_services.window->show();
    else if (entry.key == QLatin1String("hide_window"))
        m_services.window->hide();
    else if (entry.key == QLatin1String("quit_app"))
        confirmQuit();
}

QCoro::Task<MessageBoxButton> TrayHost::showQuitConfirmation() {
    MessageBoxRequest request;
    request.title = QStringLiteral("Quillet Clipboard");
    request.text = tr("Are you sure you want to quit?");
    request.positiveButton = tr("Yes");
    request.negativeButton = tr("No");
    return showNativeMessageBox(request);
}

QCoro::Task<void> TrayHost::confirmQuit() {
    QPointer<TrayHost> self(this);
    std::shared_ptr<DesktopWindow> window = m_services.window;
    // Read before the question opens, because the message box takes the focus.
    const bool windowHadFocus = window && window->isVisible() && window->isFocused();
    const MessageBoxButton answer = co_await showQuitConfirmation();
    if (!self) co_return;
    // Any answer but the positive one keeps the program running. windowHadFocus is true only with
    // a window, so the pointer needs no second check.
    if (answer != MessageBoxButton::positive) {
        // The window that had the focus before the question gets it back; the window manager
        // would leave it with the desktop.
        if (windowHadFocus && window->isVisible()) window->focus();
        co_return;
    }
    if (m_services.quit) m_services.quit();
}

} // namespace quillet
