// Entry point of the view and desktop tests: a QApplication on the offscreen platform, with
// HOME and the XDG folders in a fresh temporary folder so nothing lands in the real home.
// A test that needs the real X server sets QUILLET_TEST_PLATFORM=xcb in its environment.

#include <gtest/gtest.h>

#include "support/PrivateHome.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);

    QTemporaryDir home;
    if (!home.isValid()) return 1;
    quillet::testsupport::usePrivateHome(home.path());

    // Without a display an X11 test runs offscreen.
    QByteArray platform = qgetenv("QUILLET_TEST_PLATFORM");
    if (platform.isEmpty() || (platform == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))) platform = "offscreen";
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
