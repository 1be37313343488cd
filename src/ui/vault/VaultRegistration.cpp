#include "VaultRegistration.h"

#include "VaultHolder.h"
#include "base/registry/AppRegistry.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "desktop/DesktopWindow.h"
#include "store/settings/AppConfigHolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace quillet {

namespace {

QString filter(const QString &extension) {
    return QCoreApplication::translate("VaultPage", "E2EE Vault Key (*.%1)").arg(extension);
}

QCoro::Task<Opt<QString>> saveKeyFile(QString defaultName, QString extension) {
    QString path =
        QFileDialog::getSaveFileName(nullptr, QString(), QDir::home().filePath(defaultName), filter(extension));
    if (path.isEmpty()) co_return std::nullopt;
    if (!path.endsWith(QLatin1Char('.') + extension)) path += QLatin1Char('.') + extension;
    co_return path;
}

QCoro::Task<Opt<QString>> openKeyFile(QString extension) {
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), QDir::homePath(), filter(extension));
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

} // namespace

void registerVault(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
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
