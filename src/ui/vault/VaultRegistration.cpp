/*
 * Tells the service locator how to make a VaultHolder: with the account, settings and offline
 * services, the two file dialogs and, where there is one, the desktop window. The dialogs are
 * plain functions that answer with a path or with none, so the holder needs no widget code for
 * them.
 */
#include "VaultRegistration.h"

#include "VaultHolder.h"
#include "base/registry/AppRegistry.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "desktop/DesktopWindow.h"
#include "store/settings/AppConfigHolder.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace quillet {

namespace {

// The name filter of both dialogs; the extension comes without its dot, so "txt" gives "E2EE Vault
// Key (*.txt)".
QString filter(const QString &extension) {
    return QCoreApplication::translate("VaultPage", "E2EE Vault Key (*.%1)").arg(extension);
}

} // namespace

QCoro::Task<Opt<QString>> saveKeyFile(QString defaultName, QString extension) {
    // The dialog may be destroyed during the wait below; the pointer is null then, and that counts
    // as cancelled.
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QString(), QDir::homePath(), filter(extension));
    dialog->setObjectName(QStringLiteral("vaultKeySaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog itself adds the extension to a name typed without one, before it asks whether
    // an existing file is to be replaced.
    dialog->setDefaultSuffix(extension);
    dialog->selectFile(defaultName);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return std::nullopt;
    const QString path = result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    // Deleted only now: the wake-up of this coroutine is delivered through the dialog.
    dialog->deleteLater();
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

namespace {

QCoro::Task<Opt<QString>> openKeyFile(QString extension) {
    // Blocks in the dialog's own event loop, unlike the save dialog, so this coroutine never
    // suspends.
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), QDir::homePath(), filter(extension));
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

} // namespace

void registerVault(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    // The services are looked up when a holder is made, not here. The locator is captured by
    // reference and must outlive the factory.
    l.registerFactory<VaultHolder>([&l] {
        VaultHolder::Services services;
        services.auth = l.get<AuthHolder>();
        services.config = l.get<AppConfigHolder>();
        services.offline = l.get<OfflinePersistanceHolder>();
        services.saveFile = saveKeyFile;
        services.openFile = openKeyFile;
        if (l.isRegistered<DesktopWindow>()) {
            std::shared_ptr<DesktopWindow> window = l.get<DesktopWindow>();
            services.showWindow = [window] { window->show(); };
        }
        return std::make_shared<VaultHolder>(std::move(services));
    });
}

} // namespace quillet
