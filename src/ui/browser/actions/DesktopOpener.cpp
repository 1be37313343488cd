/*
 * Hands addresses and files to the desktop. Addresses go to the XDG opener in m_urls; a file to
 * show goes to the file manager over the session bus, and when that cannot take it, its folder
 * goes to the same XDG opener.
 */
#include "DesktopOpener.h"

#include "ItemActionsLog.h"
#include "desktop/x11/XdgUrlOpener.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace quillet {

namespace {
const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
} // namespace

SystemDesktopOpener::SystemDesktopOpener() : m_urls(std::make_unique<XdgUrlOpener>()) {}

SystemDesktopOpener::~SystemDesktopOpener() = default;

QCoro::Task<bool> SystemDesktopOpener::open(QUrl url) { return m_urls->open(std::move(url)); }

std::shared_ptr<DesktopOpener> desktopOpener(std::shared_ptr<DesktopOpener> opener) {
    if (opener) return opener;
    return std::make_shared<SystemDesktopOpener>();
}

bool SystemDesktopOpener::showInFileManager(const QString &path) {
    const QFileInfo file(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus this stays null, and the call falls through to the folder.
    QDBusConnectionInterface *services = bus.isConnected() ? bus.interface() : nullptr;
    // Asks whether the name has an owner right now: a file manager that is installed but not
    // running does not count.
    if (services && services->isServiceRegistered(kFileManagerService).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerService,
                                                           QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs and a startup id, which is left empty here.
        call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        // No answer is awaited: the file manager may take its time to open its window.
        if (bus.send(call)) return true;
        qCWarning(itemActionsLog) << "The file manager did not take the file; opening its folder instead";
    }
    // Its answer comes later; the folder is the last resort and is not waited for.
    m_urls->open(QUrl::fromLocalFile(file.absolutePath()));
    return true;
}

} // namespace quillet
