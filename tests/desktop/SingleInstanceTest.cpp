// One instance per user over real local sockets in a temporary folder: handing a start over,
// refusing bad lines, a socket left by a crash, and who may open the socket.

#include "desktop/SingleInstance.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testsupport::waitUntil;

// What the primary instance reported.
struct Received {
    // Counts each accepted hand-over, with or without a link: an empty argument raises only this,
    // while a link raises this and is added to `links` as well.
    int activations = 0;
    QList<QUrl> links;
};

// Each test gets its own fixture object and so its own folder, which keeps the sockets of
// different tests apart. The primaries are locals of the test bodies and end before `received`,
// which their connected lambdas write to.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The file name has to stay the one that userSocketPath() uses, because the runtime folder
    // test compares the two paths.
    QString socketPath() const { return dir.filePath(QStringLiteral("quillet-clipboard.sock")); }

    // A primary instance on the test's socket, whose signals land in `received`.
    std::unique_ptr<SingleInstance> startPrimary() {
        // The checks here are EXPECT_ and not ASSERT_, since the ASSERT_ macros only work in
        // functions that return void.
        auto primary = std::make_unique<SingleInstance>(socketPath());
        EXPECT_TRUE(primary->tryBecomePrimary());
        EXPECT_TRUE(primary->isPrimary());
        // The lambdas capture the fixture and have no context object, so the connections last
        // until the primary is destroyed. The returned pointer must therefore not outlive the
        // test.
        QObject::connect(primary.get(), &SingleInstance::activationRequested, [this] { ++received.activations; });
        QObject::connect(primary.get(), &SingleInstance::deepLinkReceived,
                         [this](const QUrl &link) { received.links.append(link); });
        return primary;
    }

    // A later start handing `argument` over, as the program's main does.
    void startSecond(const QString &argument) {
        SingleInstance second(socketPath());
        // A failed ASSERT_ leaves only this helper and not the calling test, which then fails in
        // its own wait for the signal.
        ASSERT_FALSE(second.tryBecomePrimary());
        EXPECT_FALSE(second.isPrimary());
        // True says that the argument was handed over, not that the signals have been seen.
        // Callers wait for those with waitUntil.
        EXPECT_TRUE(second.sendToPrimary(argument));
    }

    // Writes raw bytes as a client and waits until the primary closes the connection.
    void sendRaw(const QByteArray &bytes) {
        QLocalSocket client;
        client.connectToServer(socketPath());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(bytes);
        client.flush();
        // The client never disconnects by itself, so reaching this state means that the other end
        // closed. Callers count warnings right after this returns, so the primary has to log a
        // refusal no later than it closes the connection.
        ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }))
            << "the primary kept the connection open";
    }

    QTemporaryDir dir;
    Received received;
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsArgumentToThePrimary) {
    auto primary = startPrimary();

    // An empty argument is a plain start: it activates the primary and carries no link.
    startSecond(QString());
    ASSERT_TRUE(waitUntil([&] { return received.activations == 1; }));
    EXPECT_TRUE(received.links.isEmpty());

    const QString link = QStringLiteral("clipboard://drive-connect?code=4/0AbCd&scope=a%20b");
    startSecond(link);
    ASSERT_TRUE(waitUntil([&] { return received.links.size() == 1; }));
    // One from the plain start and one from the link, so a link also asks for activation.
    EXPECT_EQ(received.activations, 2);
    // The strict comparison shows that the slash in the code and the escaped space `%20` arrive as
    // they were sent.
    EXPECT_EQ(received.links.first(), QUrl(link, QUrl::StrictMode));
    EXPECT_EQ(received.links.first().host(), QStringLiteral("drive-connect"));
}

TEST_F(SingleInstanceTest, TheLogShowsTheLinkWithoutItsCode) {
    auto primary = startPrimary();
    // Created after the primary has started, so only what is logged during the hand-over is looked
    // at.
    testsupport::LogCapture log("quillet.desktop");

    startSecond(QStringLiteral("clipboard://auth?code=SECRET-CODE&type=recovery"));
    ASSERT_TRUE(waitUntil([&] { return received.links.size() == 1; }));

    EXPECT_FALSE(log.joined().contains(QStringLiteral("SECRET-CODE"))) << log.joined().toStdString();
    // The check above would also pass on an empty log. This one proves that the link was logged
    // and that only the value of `code` was replaced, while `type` stayed readable.
    EXPECT_TRUE(log.joined().contains(QStringLiteral("clipboard://auth?code=***&type=recovery")))
        << log.joined().toStdString();
}

// The bytes of a case include the closing newline, so a refusal is due to the content and not to
// an incomplete line.
struct RefusedCase {
    const char *name;
    QByteArray bytes;
};

TEST_F(SingleInstanceTest, BadLinesAreRefusedAndIgnored) {
    auto primary = startPrimary();
    // Each line breaks one rule: no scheme, a valid address with a foreign scheme, bare spaces
    // that only tolerant parsing would accept, and the bytes FF FE, which never occur in UTF-8.
    const RefusedCase cases[] = {
        {"not a link", "just some words\n"},
        {"another scheme", "https://example.com/?code=SECRET1\n"},
        {"not strict", "clipboard://auth?code=SECRET2 with spaces\n"},
        {"not UTF-8", "clipboard://auth?code=\xff\xfe\n"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case makes the expected count one per line instead of a running
        // total.
        testsupport::LogCapture log("quillet.desktop");
        sendRaw(c.bytes);
        EXPECT_EQ(log.warnings().size(), 1) << log.joined().toStdString();
        EXPECT_FALSE(log.joined().contains(QStringLiteral("SECRET"))) << log.joined().toStdString();
    }
    // No wait is needed, because sendRaw returned only after the primary had closed each
    // connection.
    EXPECT_EQ(received.activations, 0);
    EXPECT_TRUE(received.links.isEmpty());

    // The primary still serves later starts.
    startSecond(QString());
    EXPECT_TRUE(waitUntil([&] { return received.activations == 1; }));
}

TEST_F(SingleInstanceTest, ALineIsBoundedTo8KiB) {
    auto primary = startPrimary();
    const QByteArray head = "clipboard://drive-connect?pad=";
    // Fills the link up to exactly kMaxLineBytes. The head has 30 bytes, so a limit of 8192 would
    // give 8162 letters.
    const QByteArray longest = head + QByteArray(SingleInstance::kMaxLineBytes - head.size(), 'a');

    {
        testsupport::LogCapture log("quillet.desktop");
        // One byte over the limit before the newline, the smallest line that has to be refused.
        sendRaw(longest + "a\n");
        EXPECT_EQ(log.warnings().size(), 1) << log.joined().toStdString();
        sendRaw(QByteArray(64 * 1024, 'x')); // no newline at all
        // The same capture is still in use, so the second refusal brings the count to two.
        EXPECT_EQ(log.warnings().size(), 2) << log.joined().toStdString();
    }
    EXPECT_EQ(received.activations, 0);

    // The newline does not count towards the limit: kMaxLineBytes bytes plus the newline are
    // accepted.
    sendRaw(longest + "\n");
    ASSERT_TRUE(waitUntil([&] { return received.links.size() == 1; }));
    // The link is plain ASCII that needs no escaping, so an encoded size equal to the limit shows
    // that nothing was cut off.
    EXPECT_EQ(received.links.first().toEncoded().size(), SingleInstance::kMaxLineBytes);
}

TEST_F(SingleInstanceTest, AConnectionWithoutACompleteLineIsDropped) {
    auto primary = startPrimary();
    // Shortened so that the silent connection below is dropped well within the wait in sendRaw.
    primary->setLineTimeout(200ms);
    testsupport::LogCapture log("quillet.desktop");

    // Silent after a partial line: dropped when its time is up.
    sendRaw("clipboard://auth");
    EXPECT_EQ(log.warnings().size(), 1) << log.joined().toStdString();

    // Closed by the client before the newline.
    {
        QLocalSocket client;
        client.connectToServer(socketPath());
        ASSERT_TRUE(client.waitForConnected(5000));
        // With a newline this would be a valid link, so the missing newline is the only reason to
        // ignore it.
        client.write("clipboard://auth?code=1");
        client.waitForBytesWritten(5000);
        client.disconnectFromServer();
    }
    // This client did not go through sendRaw, so the warning has to be waited for. The total of
    // two includes the one from the silent connection.
    EXPECT_TRUE(waitUntil([&] { return log.warnings().size() == 2; })) << log.joined().toStdString();
    EXPECT_EQ(received.activations, 0);
    EXPECT_TRUE(received.links.isEmpty());
}

TEST_F(SingleInstanceTest, TheSocketIsForTheUserOnly) {
    auto primary = startPrimary();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 077 keeps the bits of the group and of others: 0600 gives 0 and passes, 0755 gives
    // 055 and fails.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << (info.st_mode & 0777);
    EXPECT_EQ(info.st_uid, ::getuid());
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashIsTakenOver) {
    // A socket file nobody listens on, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    // Strictly less, because the copy below leaves out the terminating zero. The zeroed struct
    // supplies it as long as one byte stays free.
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), path.size());
    // Binding creates the socket file, and closing the descriptor does not remove it. As listen is
    // never called, a connection to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    auto primary = startPrimary();
    startSecond(QStringLiteral("clipboard://auth?code=1"));
    EXPECT_TRUE(waitUntil([&] { return received.links.size() == 1; }));
}

TEST_F(SingleInstanceTest, APlainFileInTheSocketsPlaceIsTakenOver) {
    testsupport::writeTestFile(dir, QStringLiteral("quillet-clipboard.sock"), "left over");
    auto primary = startPrimary();
    startSecond(QString());
    EXPECT_TRUE(waitUntil([&] { return received.activations == 1; }));
}

TEST_F(SingleInstanceTest, AfterThePrimaryEndsTheNextStartIsPrimary) {
    // Destroys the first primary at once, so the next line sees what its destructor left behind.
    startPrimary().reset();
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
    auto next = startPrimary();
    startSecond(QString());
    EXPECT_TRUE(waitUntil([&] { return received.activations == 1; }));
}

TEST_F(SingleInstanceTest, WithoutASocketPathEveryStartRunsAlone) {
    testsupport::LogCapture log("quillet.desktop");
    // The braces matter: with parentheses this line would declare a function instead of an object.
    SingleInstance alone{QString()};
    EXPECT_TRUE(alone.tryBecomePrimary());
    EXPECT_EQ(log.warnings().size(), 1);
    // This instance never tried to become primary and nobody listens on the path, so handing over
    // has to report failure.
    SingleInstance notConnected(socketPath());
    EXPECT_FALSE(notConnected.sendToPrimary(QString()));
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char *name, const QByteArray &value) {
        // Has to come before the change, as it reads the value that is still set.
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name) {
        remember(name);
        qunsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void remember(const char *name) {
        // qgetenv returns an empty array for an unset variable and for an empty one alike. The
        // optional keeps them apart, so the destructor can unset the first and restore the second.
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    // Only the pointers to the names are kept, so they must live as long as the object. String
    // literals do.
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

TEST_F(SingleInstanceTest, TheSocketLivesInTheRuntimeFolder) {
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(SingleInstance::userSocketPath(), socketPath());
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheSocketLivesInAPrivateTemporaryFolder) {
    ScopedEnvironment environment;
    environment.unset("XDG_RUNTIME_DIR");
    environment.set("TMPDIR", QFile::encodeName(dir.path()));
    const QString folder = dir.filePath(QStringLiteral("quillet-clipboard-%1").arg(::getuid()));
    // lstat does not follow a link, so this is the mode of the entry itself. Where nothing exists
    // the zeroed struct gives 0, which fails the comparison with 0700.
    const auto mode = [&folder] {
        struct stat info {};
        ::lstat(QFile::encodeName(folder).constData(), &info);
        return info.st_mode & 0777;
    };

    // Asking for the path also creates the folder, so its mode can be checked right afterwards.
    EXPECT_EQ(SingleInstance::userSocketPath(), folder + QStringLiteral("/quillet-clipboard.sock"));
    EXPECT_EQ(mode(), 0700u);

    // A folder that others may enter is closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_EQ(SingleInstance::userSocketPath(), folder + QStringLiteral("/quillet-clipboard.sock"));
    EXPECT_EQ(mode(), 0700u);

    SingleInstance primary(SingleInstance::userSocketPath());
    EXPECT_TRUE(primary.tryBecomePrimary());
    SingleInstance second(SingleInstance::userSocketPath());
    EXPECT_FALSE(second.tryBecomePrimary());
}

TEST_F(SingleInstanceTest, ATemporaryFolderThatIsNotPrivateIsNotUsed) {
    ScopedEnvironment environment;
    // A relative runtime folder counts as none, which leads to the temporary folder below.
    environment.set("XDG_RUNTIME_DIR", "relative/runtime");
    environment.set("TMPDIR", QFile::encodeName(dir.path()));
    const QString name = QStringLiteral("quillet-clipboard-%1").arg(::getuid());

    // A link in the folder's place, to a folder of the user: not the private folder itself.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(name)));
    testsupport::LogCapture log("quillet.desktop");
    // An empty path is the answer for no usable place, and an instance given one runs alone.
    EXPECT_EQ(SingleInstance::userSocketPath(), QString());
    EXPECT_EQ(log.warnings().size(), 1) << log.joined().toStdString();
}

} // namespace
} // namespace quillet
