// Opening addresses: the address reaches the desktop's opener as one argument, and an address
// that no program takes answers false.

#include "ui/common/WebLinks.h"

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quillet;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// PATH set to `folder` for the life of the object.
class PathOnly {
public:
    explicit PathOnly(const QString &folder) : m_saved(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
    ~PathOnly() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

// An xdg-open in `folder` that writes how many arguments it got and each one on its own line
// into `seen`.
void writeOpener(const QString &folder, const QString &seen) {
    QFile opener(QDir(folder).filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '%1.part'\n"
                                "mv '%1.part' '%1'\n")
                     .arg(seen)
                     .toUtf8());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(OpenUrl, AnswersFalseWhenNoProgramTakesTheAddress) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    PathOnly path(empty.path());
    EXPECT_FALSE(awaitTask(openUrl(QStringLiteral("https://example.org/start"))));
}

TEST(OpenUrl, RefusesWhatIsNotAnAddressWithoutAskingTheDesktop) {
    // An opener is there; none of these reaches it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString seen = QDir(folder.path()).filePath(QStringLiteral("seen"));
    writeOpener(folder.path(), seen);
    PathOnly path(folder.path() + QStringLiteral(":/usr/bin:/bin"));
    for (const char *address : {"", "no scheme at all", "http://exa mple.org/a b"})
        EXPECT_FALSE(awaitTask(openUrl(QString::fromUtf8(address)))) << address;
    EXPECT_FALSE(QFile::exists(seen));
}

TEST(OpenUrl, HandsTheAddressToTheOpenerAsItsOneArgument) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString seen = QDir(folder.path()).filePath(QStringLiteral("seen"));
    writeOpener(folder.path(), seen);
    PathOnly path(folder.path() + QStringLiteral(":/usr/bin:/bin"));

    const QString address = QStringLiteral("https://example.org/find?q=$(touch%20x);a=1&b='2'");
    ASSERT_TRUE(awaitTask(openUrl(address)));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(seen); }));
    QFile written(seen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("1\n") + address + QLatin1Char('\n'));
}
