// Launch at startup through the autostart entry in a temporary config folder.

#include "desktop/x11/XdgLaunchAtStartup.h"
#include "model/Errors.h"
#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quillet {
namespace {

using testsupport::awaitTask;
using testsupport::readTestFile;

class LaunchAtStartupTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config.isValid()); }

    // Each call gives a new object on the same temporary folder, so no test touches the user's own
    // autostart entries. The $ in the program path makes the Exec quoting visible in the written
    // entry.
    XdgLaunchAtStartup launch() const {
        return XdgLaunchAtStartup(QStringLiteral("Quillet Clipboard"),
                                  QStringLiteral("/opt/Quillet $1/quillet-clipboard"), config.path());
    }
    QString entryPath() const { return config.filePath(QStringLiteral("autostart/quillet-clipboard.desktop")); }

    QTemporaryDir config;
};

TEST_F(LaunchAtStartupTest, EnableWritesTheAutostartEntryAndDisableRemovesIt) {
    XdgLaunchAtStartup startup = launch();
    EXPECT_EQ(startup.entryPath(), entryPath());
    EXPECT_FALSE(startup.isEnabled());

    awaitTask(startup.enable());
    EXPECT_TRUE(startup.isEnabled());
    // The $ gets one backslash as a quoted argument, which is doubled as a string value: two in
    // the file, four in this literal. No %u follows the program, as no link is passed at login.
    EXPECT_EQ(readTestFile(entryPath()), QByteArray("[Desktop Entry]\n"
                                                    "Type=Application\n"
                                                    "Name=Quillet Clipboard\n"
                                                    "Exec=\"/opt/Quillet \\\\$1/quillet-clipboard\"\n"
                                                    "X-GNOME-Autostart-enabled=true\n"));

    awaitTask(startup.enable()); // on again: the same entry
    // Listing the folder also shows that writing twice left no second or temporary file behind.
    EXPECT_EQ(QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{QStringLiteral("quillet-clipboard.desktop")});

    awaitTask(startup.disable());
    EXPECT_FALSE(startup.isEnabled());
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    awaitTask(startup.disable()); // already off: fine
}

TEST_F(LaunchAtStartupTest, TheDefaultFolderIsXdgConfigHome) {
    const XdgLaunchAtStartup startup(QStringLiteral("Quillet Clipboard"), QStringLiteral("/usr/bin/quillet-clipboard"));
    // Relies on XDG_CONFIG_HOME being set for the test run. Only the path is compared; nothing is
    // written there.
    EXPECT_EQ(startup.entryPath(), QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME")) +
                                       QStringLiteral("/autostart/quillet-clipboard.desktop"));
}

TEST_F(LaunchAtStartupTest, EnableThrowsWhenTheEntryCannotBeWritten) {
    // A file in place of the autostart folder blocks the write whatever the user's rights are,
    // which permission bits would not do for root.
    testsupport::writeTestFile(config, QStringLiteral("autostart"), "a file, not a folder");
    XdgLaunchAtStartup startup = launch();

    // awaitTask passes the task's exception on to the caller, so the throw can be checked here.
    EXPECT_THROW(awaitTask(startup.enable()), Error);
    EXPECT_FALSE(startup.isEnabled());
    // The failed attempt must not replace or empty what stood in the way.
    EXPECT_EQ(readTestFile(config.filePath(QStringLiteral("autostart"))), QByteArray("a file, not a folder"));
}

TEST_F(LaunchAtStartupTest, DisableThrowsWhenTheEntryStays) {
    // A folder in the entry's place cannot be removed as a file.
    ASSERT_TRUE(QDir().mkpath(entryPath() + QStringLiteral("/inside")));
    XdgLaunchAtStartup startup = launch();

    EXPECT_THROW(awaitTask(startup.disable()), Error);
    // The error is truthful: what stood at the entry's path is still there.
    EXPECT_TRUE(QFileInfo(entryPath()).isDir());
}

} // namespace
} // namespace quillet
