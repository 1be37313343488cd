#pragma once

// The program's own services over a fresh data folder, and its root view in a window, as the
// start-up builds them. Tests drive it like a user would.

#include "app/ServiceRegistration.h"
#include "app/root/AppRoot.h"
#include "app/view/AppWindow.h"
#include "base/locator/ServiceLocator.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PackageInfo.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "servers/ntp/TestNtpServer.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace quillet::testsupport {

class RunningApp {
public:
    // Fills the locator; call from SetUp.
    void registerServices() {
        ASSERT_TRUE(data.isValid());
        // Work still on its way when the last test ended (a sync pass, a closed dialog not yet
        // deleted) holds its services a little longer: the database opens once they are gone.
        ASSERT_TRUE(waitUntil([] { return ObjectDatabase::findOpen() == nullptr; }))
            << "the services of an earlier test are still held";
        qputenv("QUILLET_DATA_DIR", data.path().toUtf8());
        // A signed-in start checks the device clock: against this time server, never one out
        // on the network, whose answer (or a clock that is off) no test controls.
        if (!m_ntpStarted) {
            ASSERT_TRUE(ntp.start());
            m_ntpStarted = true;
        }
        qputenv("QUILLET_NTP_HOST", ntp.hostSetting().toUtf8());
        window = std::make_unique<AppWindow>();
        window->resize(1280, 720);
        DesktopServices desktop;
        desktop.window = std::make_shared<DesktopWindow>(window.get());
        desktop.packageInfo = std::make_shared<PackageInfo>(readPackageInfo());
        desktop.launchAtStartup = std::make_shared<XdgLaunchAtStartup>(
            "Quillet Clipboard", "/usr/bin/quillet-clipboard", data.filePath("xdg"));
        awaitTask(initServiceLocator(&locator, desktop));
    }
    // The root view in a 1280 x 720 window.
    void startRoot() { root = std::make_unique<AppRoot>(locator, window.get()); }
    // The views go before the services they were built from.
    void shutDown() {
        root.reset();
        window.reset();
        locator.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("QUILLET_NTP_HOST");
    }

    QTemporaryDir data;
    ServiceLocator locator;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<AppRoot> root;
    testntp::TestNtpServer ntp;

private:
    bool m_ntpStarted = false;
};

} // namespace quillet::testsupport
