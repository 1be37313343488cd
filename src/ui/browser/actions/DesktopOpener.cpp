#include "DesktopOpener.h"

#include "ItemActionsLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace quillet {

namespace {
const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
} // namespace

bool SystemDesktopOpener::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

bool SystemDesktopOpener::showInFileManager(const QString &path) {
    const QFileInfo file(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *services = bus.isConnected() ? bus.interface() : nullptr;
    if (services && services->isServiceRegistered(kFileManagerService).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerService,
                                                           QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        // No answer is awaited: the file manager may take its time to open its window.
        if (bus.send(call)) return true;
        qCWarning(itemActionsLog) << "The file manager did not take the file; opening its folder instead";
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

} // namespace quillet
