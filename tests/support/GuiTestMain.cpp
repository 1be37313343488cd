// Entry point of the X11 clipboard tests: they need a QGuiApplication, whose clipboard owns
// the selection in the tests that read this process's own clipboard.

#include "clipboard/x11/X11SelectionReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);

    // Nothing Qt reads or writes on the way lands in the real home.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    // Without a display the tests that need one skip, but the application still needs a
    // platform plugin to start.
    qputenv("QT_QPA_PLATFORM", quillet::X11SelectionReader::available() ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
