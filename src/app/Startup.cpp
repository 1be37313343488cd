#include "Startup.h"

#include "base/i18n/RelativeTime.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PackageInfo.h"
#include "desktop/WindowOptions.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "desktop/x11/XdgUrlScheme.h"

#include <QCoreApplication>
#include <QTimer>

namespace quillet {

namespace {
// A step that does nothing; the start-up waits for it like for the others.
QCoro::Task<void> emptyStartStep() { co_return; }
} // namespace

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

QCoro::Task<void> startApp(QWidget *window) {
    DesktopServices desktop = co_await setUpDesktop(window);
    co_await emptyStartStep();
    co_await configureDependencies(std::move(desktop));
    registerRelativeTimeLocales();
}

} // namespace quillet
