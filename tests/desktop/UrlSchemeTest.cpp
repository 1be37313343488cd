// Registering the link handler in a temporary home: the two files, a later start from another
// folder, and the writes that fail without stopping the start-up.

#include "desktop/x11/XdgUrlScheme.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quillet {
namespace {

using testsupport::readTestFile;
using testsupport::writeTestFile;

// The explicit folders keep most tests inside their own temporary home. The two tests that use
// XdgFolders::current() depend on the environment variables instead.
class UrlSchemeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    XdgFolders folders() const {
        return XdgFolders{.dataHome = home.filePath(QStringLiteral("data")),
                          .configHome = home.filePath(QStringLiteral("config"))};
    }
    // The file name is also the value that mimeapps.list gives for the scheme, so both have to
    // change together.
    QString entryPath() const { return home.filePath(QStringLiteral("data/applications/quillet-clipboard.desktop")); }
    QString listPath() const { return home.filePath(QStringLiteral("config/mimeapps.list")); }

    QTemporaryDir home;
};

TEST_F(UrlSchemeTest, WritesTheEntryAndMakesItTheDefaultHandler) {
    // An association for another type is there beforehand, to show that registering adds to the
    // list and does not replace it.
    writeTestFile(home, QStringLiteral("config/mimeapps.list"),
                  "[Default Applications]\ntext/html=firefox-esr.desktop\n");

    EXPECT_TRUE(registerUrlScheme(QStringLiteral("/opt/quillet/quillet-clipboard"), folders()));

    // Compares with the generator's own output, so this checks what is written and where. The next
    // test checks the Exec line itself.
    EXPECT_EQ(readTestFile(entryPath()), urlSchemeDesktopEntry(QStringLiteral("/opt/quillet/quillet-clipboard")));
    EXPECT_EQ(readTestFile(listPath()), QByteArray("[Default Applications]\ntext/html=firefox-esr.desktop\n"
                                                   "x-scheme-handler/clipboard=quillet-clipboard.desktop\n"));
}

TEST_F(UrlSchemeTest, AStartFromAnotherFolderRewritesTheExecLine) {
    ASSERT_TRUE(registerUrlScheme(QStringLiteral("/home/user/Downloads/quillet-clipboard"), folders()));
    ASSERT_TRUE(registerUrlScheme(QStringLiteral("/opt/Quillet Clipboard/quillet-clipboard"), folders()));

    const QByteArray entry = readTestFile(entryPath());
    // The path contains a space and has to be quoted, while the field code `%u`, which stands for
    // the link, stays outside the quotes.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/Quillet Clipboard/quillet-clipboard\" %u\n")) << entry.toStdString();
    EXPECT_FALSE(entry.contains("Downloads"));
    // The exact comparison shows that the second registration did not add the handler line again,
    // and that a missing list is created with its group heading.
    EXPECT_EQ(readTestFile(listPath()), QByteArray("[Default Applications]\n"
                                                   "x-scheme-handler/clipboard=quillet-clipboard.desktop\n"));
}

TEST_F(UrlSchemeTest, TheDefaultFoldersComeFromTheXdgVariables) {
    // The test main points XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary home.
    const XdgFolders current = XdgFolders::current();
    // These are ASSERT_ checks because the call below writes into the default folders: if they are
    // not the ones from the variables, the test ends before writing.
    ASSERT_EQ(current.dataHome, QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")));
    ASSERT_EQ(current.configHome, QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME")));

    EXPECT_TRUE(registerUrlScheme(QStringLiteral("/usr/bin/quillet-clipboard")));
    EXPECT_TRUE(
        QFileInfo::exists(QDir(current.dataHome).filePath(QStringLiteral("applications/quillet-clipboard.desktop"))));
    // Looks for the line only, since this list is not in the fixture's own folder and may hold
    // other entries.
    EXPECT_TRUE(readTestFile(QDir(current.configHome).filePath(QStringLiteral("mimeapps.list")))
                    .contains("x-scheme-handler/clipboard=quillet-clipboard.desktop\n"));
}

TEST_F(UrlSchemeTest, UnsetOrRelativeXdgVariablesFallBackToTheHomeFolders) {
    // Both values are read before the change and put back right after current() has run, ahead of
    // the checks, so a failed check cannot leave the environment changed for later tests.
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    // A relative path has to be ignored just like an unset variable, so the two variables cover
    // one case each.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    const XdgFolders current = XdgFolders::current();
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CONFIG_HOME", config);

    EXPECT_EQ(current.dataHome, QDir::homePath() + QStringLiteral("/.local/share"));
    EXPECT_EQ(current.configHome, QDir::homePath() + QStringLiteral("/.config"));
}

TEST_F(UrlSchemeTest, AnEntryThatCannotBeWrittenIsLoggedAndTheHandlerIsStillSet) {
    // A file where the applications folder belongs.
    writeTestFile(home, QStringLiteral("data/applications"), "not a folder");
    testsupport::LogCapture log("quillet.desktop");

    // False means that at least one of the two writes failed. It does not mean that nothing was
    // registered, as the list below shows.
    EXPECT_FALSE(registerUrlScheme(QStringLiteral("/usr/bin/quillet-clipboard"), folders()));

    ASSERT_EQ(log.warnings().size(), 1) << log.joined().toStdString();
    EXPECT_TRUE(log.warnings().first().contains(QStringLiteral("applications"))) << log.joined().toStdString();
    // The file in the way is neither removed nor overwritten to make room for the folder.
    EXPECT_EQ(readTestFile(home.filePath(QStringLiteral("data/applications"))), QByteArray("not a folder"));
    EXPECT_EQ(readTestFile(listPath()), QByteArray("[Default Applications]\n"
                                                   "x-scheme-handler/clipboard=quillet-clipboard.desktop\n"));
}

TEST_F(UrlSchemeTest, AListThatCannotBeReadIsLeftAloneAndLogged) {
    // A folder where mimeapps.list belongs cannot be read as a list; nothing replaces it.
    ASSERT_TRUE(QDir().mkpath(listPath()));
    // A file inside the folder would reveal it if the folder were emptied or replaced by a new
    // list.
    writeTestFile(home, QStringLiteral("config/mimeapps.list/keep"), "kept");
    testsupport::LogCapture log("quillet.desktop");

    EXPECT_FALSE(registerUrlScheme(QStringLiteral("/usr/bin/quillet-clipboard"), folders()));

    ASSERT_EQ(log.warnings().size(), 1) << log.joined().toStdString();
    // The warning has to name the file concerned, so that a failed list can be told from a failed
    // entry.
    EXPECT_TRUE(log.warnings().first().contains(QStringLiteral("mimeapps.list"))) << log.joined().toStdString();
    EXPECT_TRUE(QFileInfo(listPath()).isDir());
    EXPECT_EQ(readTestFile(home.filePath(QStringLiteral("config/mimeapps.list/keep"))), QByteArray("kept"));
    // The desktop entry is written even though the list failed, the reverse of the test before.
    EXPECT_TRUE(QFileInfo::exists(entryPath()));
}

} // namespace
} // namespace quillet
