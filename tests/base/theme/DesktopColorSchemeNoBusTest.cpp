// Without any session bus the desktop counts as light, at once and without an error.

#include "base/theme/DesktopColorScheme.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace quillet::theme;

namespace {

TEST(DesktopColorSchemeWithoutBus, CountsAsLight) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing listens on this socket; the session bus is asked for here for the first time.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.filePath(QStringLiteral("no-bus"))).toUtf8());
    EXPECT_FALSE(desktopPrefersDark());
    SystemColorSchemeWatcher watcher;
    EXPECT_FALSE(watcher.prefersDark());
    EXPECT_FALSE(watcher.isListening());
}

} // namespace
