// Entry point of the window tests on X11: a QApplication on the X server in DISPLAY, with HOME
// and the XDG folders in a fresh temporary folder. Without a display that opens, it runs on the
// offscreen platform and the X11 cases skip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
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
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("QUILLET_DATA_DIR", home.filePath(QStringLiteral("data")).toUtf8());

    qputenv("QT_QPA_PLATFORM", displayOpens() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
