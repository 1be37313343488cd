// Entry point of the X11 clipboard tests: they need a QGuiApplication, whose clipboard owns
// the selection in the tests that read this process's own clipboard.

#include "clipboard/x11/X11SelectionReader.h"

#include <gtest/gtest.h>

#include "support/PrivateHome.h"
#include <QDir>
#include <QFile>

#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);

    // Nothing Qt reads or writes on the way lands in the real home.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    quillet::testsupport::usePrivateHome(home.path());

    // Without a display the tests that need one skip, but the application still needs a
    // platform plugin to start.
    qputenv("QT_QPA_PLATFORM", quillet::X11SelectionReader::available() ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
