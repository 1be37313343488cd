// The XDG opener with stand-in xdg-open scripts on PATH: the address reaches it as its one
// argument, its exit status is the answer, one that keeps running has taken the address, and
// what is not an address never reaches it.

#include "desktop/x11/XdgUrlOpener.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillet {
namespace {

using testsupport::awaitTask;
using namespace std::chrono_literals;

// PATH set to `folders` for the life of the object.
class PathSet {
public:
    explicit PathSet(const QString &folders) : m_saved(qgetenv("PATH")) { qputenv("PATH", folders.toLocal8Bit()); }
    ~PathSet() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const char *name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

    // An xdg-open that writes its argument count and arguments into "seen", then runs `rest`.
    void writeOpener(const QString &rest) {
        QFile opener(path("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '%1.part'\n"
                                    "mv '%1.part' '%1'\n%2\n")
                         .arg(path("seen"), rest)
                         .toUtf8());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString seen() const {
        QFile file(path("seen"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
};

TEST_F(UrlOpenerTest, AnswersWithTheExitStatusOfTheOpener) {
    struct Case {
        const char *rest;
        bool taken;
    };
    // 3 and 4 are what xdg-open ends with when no application handles the address.
    for (const Case &c :
         {Case{"exit 0", true}, Case{"exit 3", false}, Case{"exit 4", false}, Case{"kill -9 $$", false}}) {
        SCOPED_TRACE(c.rest);
        writeOpener(QString::fromLatin1(c.rest));
        PathSet onPath(folder.path() + QStringLiteral(":/usr/bin:/bin"));
        // Far longer than the stand-in runs: the answer is its exit status.
        XdgUrlOpener opener(60s);
        EXPECT_EQ(awaitTask(opener.open(QUrl(QStringLiteral("tel:+4930123")))), c.taken);
        EXPECT_EQ(seen(), QStringLiteral("1\ntel:+4930123\n"));
    }
}

TEST_F(UrlOpenerTest, HandsTheAddressOverAsItsOneArgument) {
    writeOpener(QStringLiteral("exit 0"));
    PathSet onPath(folder.path() + QStringLiteral(":/usr/bin:/bin"));
    XdgUrlOpener opener(60s);
    const QString address = QStringLiteral("https://example.org/find?q=$(touch%20x);a=1&b='2'");
    ASSERT_TRUE(awaitTask(opener.open(QUrl(address, QUrl::StrictMode))));
    EXPECT_EQ(seen(), QStringLiteral("1\n") + address + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(path("x")));
}

TEST_F(UrlOpenerTest, AnOpenerThatKeepsTheProgramInTheForegroundHasTakenTheAddress) {
    // It ends only when the test lets it, long after the settle time.
    writeOpener(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(path("stop")));
    PathSet onPath(folder.path() + QStringLiteral(":/usr/bin:/bin"));
    XdgUrlOpener opener(50ms);
    EXPECT_TRUE(awaitTask(opener.open(QUrl(QStringLiteral("https://example.org/")))));
    QFile stop(path("stop"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
}

TEST_F(UrlOpenerTest, WithoutAnOpenerNothingIsTaken) {
    PathSet onPath(folder.path());
    XdgUrlOpener opener(60s);
    EXPECT_FALSE(awaitTask(opener.open(QUrl(QStringLiteral("https://example.org/")))));
}

TEST_F(UrlOpenerTest, RefusesWhatIsNotAnAddressWithoutAskingTheDesktop) {
    writeOpener(QStringLiteral("exit 0"));
    PathSet onPath(folder.path() + QStringLiteral(":/usr/bin:/bin"));
    XdgUrlOpener opener(60s);
    for (const QUrl &url : {QUrl(), QUrl(QStringLiteral("no scheme at all")),
                            QUrl(QStringLiteral("http://exa mple.org/a b"), QUrl::StrictMode)}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_FALSE(awaitTask(opener.open(url)));
    }
    EXPECT_FALSE(QFile::exists(path("seen")));
}

} // namespace
} // namespace quillet
