// Entry point of the window tests on X11: a QApplication on the X server in DISPLAY, with HOME
// and the XDG folders in a fresh temporary folder. Without a display that opens, it runs on the
// offscreen platform and the X11 cases skip.

#include <gtest/gtest.h>

#include "support/PrivateHome.h"

#include <QApplication>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

bool displayOpens() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool opened = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return opened;
}

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);

    QTemporaryDir home;
    if (!home.isValid()) return 1;
    quillet::testsupport::usePrivateHome(home.path());

    qputenv("QT_QPA_PLATFORM", displayOpens() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
