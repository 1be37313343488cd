#pragma once

#include "base/locator/ServiceLocator.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quillet {

class BackendClient;
class DesktopWindow;
class LaunchAtStartup;
struct PackageInfo;

// What the desktop set-up hands to the registrations.
struct DesktopServices {
    std::shared_ptr<PackageInfo> packageInfo;
    std::shared_ptr<LaunchAtStartup> launchAtStartup;
    // The window manager of the main window; without it nothing window-related is registered.
    std::shared_ptr<DesktopWindow> window;
};

// Fills the process-wide locator: the backend module, then the application module, then the
// features (`registerFeatures`, whose registry is kept in the locator as `AppRegistry`), then
// the package information. Each awaited registration is waited for in turn; a failure of one
// ends the start-up with that error.
QCoro::Task<void> configureDependencies(DesktopServices desktop);
QCoro::Task<void> initServiceLocator(ServiceLocator *locator, DesktopServices desktop);
QCoro::Task<void> registerBackendModule(ServiceLocator *locator, DesktopServices desktop);
QCoro::Task<void> registerAppModule(ServiceLocator *locator, DesktopServices desktop);

// The client of the hosted backend with the program's user-agent header; the session is kept
// in the data folder.
QCoro::Task<std::shared_ptr<BackendClient>> createBackendClient(QString url, QString key, PackageInfo package);

} // namespace quillet
