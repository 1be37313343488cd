#include "Startup.h"

#include "AppLogger.h"

#include "base/i18n/RelativeTime.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowOptions.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "desktop/x11/XdgUrlScheme.h"
#include "store/Paths.h"
#include "store/db/DatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

namespace quillet {

QCoro::Task<DesktopServices> setUpDesktop(QWidget *window) {
    const QString executable = QCoreApplication::applicationFilePath();
    registerUrlScheme(executable);
    auto package = std::make_shared<PackageInfo>(readPackageInfo());
    DesktopServices desktop;
    desktop.packageInfo = package;
    desktop.launchAtStartup = std::make_shared<XdgLaunchAtStartup>(package->appName, executable);
    // Prepared now, shown later by whoever needs the window.
    applyWindowOptions(window);
    desktop.window = std::make_shared<DesktopWindow>(window);
    co_return desktop;
}

MessageBoxRequest damagedHistoryQuestion(const QString &path) {
    MessageBoxRequest request;
    request.title = QStringLiteral("Quillet Clipboard");
    request.text = QCoreApplication::translate("Startup", "The history file is damaged and cannot be read:\n%1\n\n"
                                                          "It can be kept aside under a new name, never deleted, "
                                                          "and a new history started.")
                       .arg(QDir::toNativeSeparators(path));
    request.positiveButton = QCoreApplication::translate("Startup", "Keep It Aside and Start a New History");
    request.negativeButton = QCoreApplication::translate("Startup", "Quit");
    return request;
}

QCoro::Task<DamagedHistoryChoice> askAboutDamagedHistory(QString path) {
    const MessageBoxButton answer = co_await showNativeMessageBox(damagedHistoryQuestion(path));
    co_return answer == MessageBoxButton::positive ? DamagedHistoryChoice::keepAsideAndStartNew
                                                   : DamagedHistoryChoice::quit;
}

QCoro::Task<bool> checkHistoryFile(QString folder, DamagedHistoryQuestion ask) {
    if (inspectDatabaseFile(allSchemas(), folder) != DatabaseFileState::damaged) co_return true;
    const QString path = QDir(folder).filePath(kDatabaseInstanceName + QStringLiteral(".sqlite"));
    qCCritical(appLogger).noquote() << "The history file is damaged:" << path;
    const DamagedHistoryChoice choice = co_await ask(path);
    if (choice != DamagedHistoryChoice::keepAsideAndStartNew) co_return false;
    const QString aside = keepDamagedDatabaseAside(folder);
    qCWarning(appLogger).noquote() << "The damaged history file was kept as" << aside << "; a new history starts";
    co_return true;
}

QCoro::Task<bool> startApp(QWidget *window) {
    DesktopServices desktop = co_await setUpDesktop(window);
    const bool goOn = co_await checkHistoryFile(Paths::dataFolder(), askAboutDamagedHistory);
    if (!goOn) co_return false;
    co_await configureDependencies(std::move(desktop));
    registerRelativeTimeLocales();
    co_return true;
}

} // namespace quillet
