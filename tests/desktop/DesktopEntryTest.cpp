// Desktop entry values: the quoting of the executable in Exec lines, checked byte for byte and,
// where GLib's gio is installed, by letting it start a program from such a path.

#include "desktop/x11/DesktopEntry.h"
#include "desktop/x11/XdgUrlScheme.h"
#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quillet {
namespace {

struct ExecCase {
    const char *path;
    const char *written; // the Exec program exactly as it appears in the file
};

// The path is quoted as an Exec argument ('"', '`', '$' and '\' get a backslash), then escaped
// as a string value (every backslash doubled), and literal '%' is doubled for the field codes.
const ExecCase kExecCases[] = {
    {"/usr/bin/quillet-clipboard", R"("/usr/bin/quillet-clipboard")"},
    {"/opt/My Apps/quillet clipboard", R"("/opt/My Apps/quillet clipboard")"},
    {R"(/home/a"b/quillet)", R"("/home/a\\"b/quillet")"},
    {"/home/$USER/quillet", R"("/home/\\$USER/quillet")"},
    {R"(/srv/back\slash/quillet)", R"("/srv/back\\\\slash/quillet")"},
    {"/srv/`tick`/quillet", R"("/srv/\\`tick\\`/quillet")"},
    {"/srv/100%/quillet", R"("/srv/100%%/quillet")"},
    {"/srv/semi;colon='single'/quillet", R"("/srv/semi;colon='single'/quillet")"},
    {"/srv/tab\there/new\nline", R"("/srv/tab\there/new\nline")"},
    {R"(/a b/"q"/$x\y`z`%u)", R"("/a b/\\"q\\"/\\$x\\\\y\\`z\\`%%u")"},
    {"/home/jörg/Программы/quillet", R"("/home/jörg/Программы/quillet")"},
};

TEST(DesktopEntryExec, QuotesTheExecutablePathByTheDesktopEntryRules) {
    for (const ExecCase &c : kExecCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(desktopEntryExecProgram(QString::fromUtf8(c.path)), QString::fromUtf8(c.written));
    }
}

TEST(DesktopEntryExec, UrlSchemeEntryHasExactlyItsLines) {
    EXPECT_EQ(urlSchemeDesktopEntry(QStringLiteral("/opt/Quillet Apps/$1/quillet-clipboard")),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Quillet Clipboard\n"
                         "Exec=\"/opt/Quillet Apps/\\\\$1/quillet-clipboard\" %u\n"
                         "Terminal=false\n"
                         "Categories=Utility;\n"
                         "MimeType=x-scheme-handler/clipboard;\n"));
}

// GLib reads the entry as desktops do: the program it starts must be the one at the tricky
// path, and the link must arrive as its one argument. (No '%' in the path: GLib looks for the
// program before it turns "%%" into '%', so it cannot start one from such a folder at all.)
TEST(DesktopEntryExec, GioStartsTheProgramAtATrickyPathWithTheLink) {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral(R"(odd "dir" $HOME `x` \back 'single' ;semi)"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = QDir(folder).filePath(QStringLiteral("quillet clipboard"));
    const QString report = dir.filePath(QStringLiteral("report"));
    testsupport::writeTestFile(dir, QDir(dir.path()).relativeFilePath(program),
                               "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" \"$1\" > \"$QUILLET_TEST_REPORT\"\n");
    ASSERT_TRUE(
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString entry =
        testsupport::writeTestFile(dir, QStringLiteral("quillet-clipboard.desktop"), urlSchemeDesktopEntry(program));

    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLET_TEST_REPORT"), report);
    launch.setProcessEnvironment(environment);
    launch.start(gio, {QStringLiteral("launch"), entry, QStringLiteral("clipboard://auth?code=1")});
    ASSERT_TRUE(launch.waitForFinished(20000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // gio starts the program and does not wait for it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::readTestFile(report).count('\n') >= 3; }));

    EXPECT_EQ(QString::fromUtf8(testsupport::readTestFile(report)),
              program + QStringLiteral("\n1\nclipboard://auth?code=1\n"));
}

} // namespace
} // namespace quillet
