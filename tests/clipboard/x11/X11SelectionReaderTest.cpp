// X11SelectionReader against a real X server: owners are xclip, the clipboard owner test
// program and this process itself (through QClipboard).

#include "support/TestFiles.h"
#include "support/X11TestSupport.h"

#include "clipboard/x11/X11SelectionReader.h"
#include "model/Errors.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testsupport::awaitTask;
using testsupport::OwnerProcess;

QByteArray pngBytes() {
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 24, 32, QColor(200, 40, 60));
    painter.fillRect(24, 8, 24, 16, QColor(20, 120, 220, 128));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pseudoRandomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// Spins the event loop for a little while.
void pause(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `task` and answers the error it fails with; fails the test when it succeeds.
template <typename T> std::optional<QString> failureOf(QCoro::Task<T> task, bool *timedOut) {
    try {
        awaitTask(std::move(task));
    } catch (const TimeoutError &error) {
        *timedOut = true;
        return error.message();
    } catch (const Error &error) {
        *timedOut = false;
        return error.message();
    }
    ADD_FAILURE() << "the request succeeded";
    return std::nullopt;
}

class X11SelectionReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLET_REQUIRE_X11_DISPLAY();
        ASSERT_TRUE(m_files.isValid());
    }

    void TearDown() override {
        m_owners.clear();
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->ownsClipboard()) clipboard->clear();
    }

    QString writeFile(const QString &name, const QByteArray &bytes) {
        return testsupport::writeTestFile(m_files, name, bytes);
    }

    // The owner test program with these arguments, once it owns the selection; null when
    // it did not come up.
    OwnerProcess *startOwner(const QStringList &arguments) {
        auto owner = std::make_unique<OwnerProcess>();
        if (!owner->startOwner(arguments)) return nullptr;
        m_owners.push_back(std::move(owner));
        return m_owners.back().get();
    }

    static QStringList target(const QString &name, const QString &path) {
        return {QStringLiteral("--target"), name + u'=' + path};
    }

    // Asks for the targets until `condition` holds for them; answers the last list.
    QStringList targetsOnce(const std::function<bool(const QStringList &)> &condition) {
        const QDeadlineTimer deadline(8000);
        QStringList targets;
        for (;;) {
            targets = awaitTask(m_reader.targets(2s));
            if (condition(targets) || deadline.hasExpired()) return targets;
            pause(20ms);
        }
    }

    QTemporaryDir m_files;
    std::vector<std::unique_ptr<OwnerProcess>> m_owners;
    X11SelectionReader m_reader;
};

TEST_F(X11SelectionReaderTest, ReadsTheTextXclipOwns) {
    const QByteArray text = QStringLiteral("Grüße from xclip ✓").toUtf8();
    auto xclip = std::make_unique<OwnerProcess>();
    ASSERT_TRUE(xclip->startXclip(text)) << "xclip is needed";
    m_owners.push_back(std::move(xclip));

    // xclip does not say when it owns the selection; its targets show it.
    const QStringList targets =
        targetsOnce([](const QStringList &targets) { return targets.contains(QStringLiteral("UTF8_STRING")); });
    EXPECT_TRUE(targets.contains(QStringLiteral("UTF8_STRING"))) << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("TARGETS")));

    const std::optional<QByteArray> read = awaitTask(m_reader.read(QStringLiteral("UTF8_STRING"), 3s));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, text);
}

TEST_F(X11SelectionReaderTest, ReadsEachTargetOfAnOwner) {
    const QByteArray png = pngBytes();
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QByteArray text = QStringLiteral("Zwei Zeilen\nmit Umlauten: äöü\n").toUtf8();
    const QByteArray uris = "file:///tmp/quillet/a.txt\r\nfile:///tmp/quillet/b%20c.png\r\n";
    ASSERT_TRUE(startOwner(target(QStringLiteral("image/png"), writeFile(QStringLiteral("picture.png"), png)) +
                           target(QStringLiteral("text/plain"), writeFile(QStringLiteral("text.txt"), text)) +
                           target(QStringLiteral("text/uri-list"), writeFile(QStringLiteral("list.txt"), uris))));

    const QStringList targets = awaitTask(m_reader.targets(3s));
    const QStringList expected = {QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP"), QStringLiteral("image/png"),
                                  QStringLiteral("text/plain"), QStringLiteral("text/uri-list")};
    EXPECT_EQ(targets, expected);

    const std::optional<QByteArray> readPng = awaitTask(m_reader.read(QStringLiteral("image/png"), 3s));
    ASSERT_TRUE(readPng.has_value());
    EXPECT_EQ(readPng->size(), png.size());
    EXPECT_TRUE(*readPng == png) << "the PNG bytes differ";
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/plain"), 3s)), std::optional<QByteArray>(text));
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/uri-list"), 3s)), std::optional<QByteArray>(uris));

    // A target the owner does not offer, and one no program has ever named.
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("UTF8_STRING"), 3s)), std::nullopt);
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("application/x-quillet-never-named"), 3s)), std::nullopt);
}

TEST_F(X11SelectionReaderTest, QueuedRequestsAreAnsweredInTurn) {
    const QByteArray png = pngBytes();
    const QByteArray text = "queued text";
    ASSERT_TRUE(startOwner(target(QStringLiteral("image/png"), writeFile(QStringLiteral("picture.png"), png)) +
                           target(QStringLiteral("text/plain"), writeFile(QStringLiteral("text.txt"), text))));

    // All asked before any is answered.
    QCoro::Task<QStringList> targets = m_reader.targets(5s);
    QCoro::Task<std::optional<QByteArray>> readPng = m_reader.read(QStringLiteral("image/png"), 5s);
    QCoro::Task<std::optional<QByteArray>> readText = m_reader.read(QStringLiteral("text/plain"), 5s);
    QCoro::Task<std::optional<QByteArray>> readMissing = m_reader.read(QStringLiteral("text/html"), 5s);

    EXPECT_EQ(awaitTask(std::move(readText)), std::optional<QByteArray>(text));
    EXPECT_EQ(awaitTask(std::move(readMissing)), std::nullopt);
    EXPECT_TRUE(awaitTask(std::move(targets)).contains(QStringLiteral("image/png")));
    EXPECT_EQ(awaitTask(std::move(readPng)), std::optional<QByteArray>(png));
}

TEST_F(X11SelectionReaderTest, ReadsFiveMegabytesInIncrementalChunks) {
    const QByteArray big = pseudoRandomBytes(5 * 1024 * 1024, 20240611);
    const QByteArray text = "small";
    // Chunks of 256 KiB: twenty of them, each asked for by deleting the property.
    ASSERT_TRUE(
        startOwner(target(QStringLiteral("application/octet-stream"), writeFile(QStringLiteral("big.bin"), big)) +
                   target(QStringLiteral("text/plain"), writeFile(QStringLiteral("text.txt"), text)) +
                   QStringList{QStringLiteral("--chunk-bytes"), QStringLiteral("262144")}));

    for (int round = 0; round < 2; ++round) {
        const std::optional<QByteArray> read =
            awaitTask(m_reader.read(QStringLiteral("application/octet-stream"), 10s));
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->size(), big.size());
        EXPECT_TRUE(*read == big) << "the transferred bytes differ in round " << round;
    }
    // The connection is in order after the transfers.
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/plain"), 3s)), std::optional<QByteArray>(text));
}

TEST_F(X11SelectionReaderTest, TransferThatTimesOutHalfwayLeavesNothingBehind) {
    const QByteArray big = pseudoRandomBytes(1024 * 1024, 99);
    // Sixteen chunks, each written 40 ms after it was asked for.
    ASSERT_TRUE(
        startOwner(target(QStringLiteral("application/octet-stream"), writeFile(QStringLiteral("big.bin"), big)) +
                   QStringList{QStringLiteral("--chunk-bytes"), QStringLiteral("65536"),
                               QStringLiteral("--chunk-delay-ms"), QStringLiteral("40")}));

    // The chunks keep coming, so only the cap ends this read: halfway through.
    bool timedOut = false;
    EXPECT_TRUE(
        failureOf(m_reader.read(QStringLiteral("application/octet-stream"), 200ms, 300ms), &timedOut).has_value());
    EXPECT_TRUE(timedOut);

    // The owner still has the first transfer open; none of its chunks may end up in this one.
    const std::optional<QByteArray> read = awaitTask(m_reader.read(QStringLiteral("application/octet-stream"), 8s));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), big.size());
    EXPECT_TRUE(*read == big) << "the transferred bytes differ";
}

TEST_F(X11SelectionReaderTest, ATransferThatKeepsDeliveringIsNotCutOff) {
    const QByteArray big = pseudoRandomBytes(1024 * 1024, 7);
    // Sixteen chunks 100 ms apart: the transfer takes over 1.6 s, four times the timeout,
    // yet the owner is never silent for long.
    ASSERT_TRUE(
        startOwner(target(QStringLiteral("application/octet-stream"), writeFile(QStringLiteral("big.bin"), big)) +
                   QStringList{QStringLiteral("--chunk-bytes"), QStringLiteral("65536"),
                               QStringLiteral("--chunk-delay-ms"), QStringLiteral("100")}));
    const std::optional<QByteArray> read = awaitTask(m_reader.read(QStringLiteral("application/octet-stream"), 400ms));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == big) << "the transferred bytes differ";

    // An owner that stops sending halfway is silent: the read ends long before the cap.
    const QByteArray second = pseudoRandomBytes(1024 * 1024, 8);
    OwnerProcess *stalling =
        startOwner(target(QStringLiteral("application/octet-stream"), writeFile(QStringLiteral("b2.bin"), second)) +
                   QStringList{QStringLiteral("--chunk-bytes"), QStringLiteral("65536"),
                               QStringLiteral("--chunk-delay-ms"), QStringLiteral("1500")});
    ASSERT_TRUE(stalling);
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    EXPECT_TRUE(failureOf(m_reader.read(QStringLiteral("application/octet-stream"), 400ms, 30s), &timedOut));
    EXPECT_TRUE(timedOut);
    EXPECT_LT(clock.elapsed(), 20000) << "the read waited for the cap, not for the silence";
}

TEST_F(X11SelectionReaderTest, SilentOwnerTimesOutAndTheNextOwnerIsRead) {
    const QString textFile = writeFile(QStringLiteral("text.txt"), "answered");
    ASSERT_TRUE(startOwner(target(QStringLiteral("text/plain"), textFile) + QStringList{QStringLiteral("--silent")}));

    // The main thread goes on while the worker waits.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10ms);

    bool timedOut = false;
    EXPECT_TRUE(failureOf(m_reader.read(QStringLiteral("text/plain"), 300ms), &timedOut).has_value());
    EXPECT_TRUE(timedOut);
    EXPECT_GT(ticks, 0);

    // Requests queued behind the silent owner each end with their own time-out.
    QCoro::Task<QStringList> first = m_reader.targets(300ms);
    QCoro::Task<std::optional<QByteArray>> second = m_reader.read(QStringLiteral("text/plain"), 400ms);
    timedOut = false;
    const std::optional<QString> firstFailure = failureOf(std::move(first), &timedOut);
    EXPECT_TRUE(timedOut) << firstFailure.value_or(QString()).toStdString();
    timedOut = false;
    const std::optional<QString> secondFailure = failureOf(std::move(second), &timedOut);
    EXPECT_TRUE(timedOut) << secondFailure.value_or(QString()).toStdString();
    ASSERT_TRUE(secondFailure.has_value());
    EXPECT_TRUE(secondFailure->contains(QStringLiteral("text/plain"))) << secondFailure->toStdString();
    ticker.stop();

    // A proper owner takes the selection over; the silent one exits on losing it.
    OwnerProcess *silent = m_owners.back().get();
    ASSERT_TRUE(startOwner(target(QStringLiteral("text/plain"), textFile)));
    EXPECT_TRUE(silent->waitForExit());
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/plain"), 3s)), std::optional<QByteArray>("answered"));
    EXPECT_TRUE(awaitTask(m_reader.targets(3s)).contains(QStringLiteral("text/plain")));
}

TEST_F(X11SelectionReaderTest, LateAnswerToATimedOutRequestIsIgnored) {
    const QByteArray text = "late but right";
    ASSERT_TRUE(startOwner(target(QStringLiteral("text/plain"), writeFile(QStringLiteral("text.txt"), text)) +
                           QStringList{QStringLiteral("--delay-ms"), QStringLiteral("600")}));

    // The owner answers the first request while the second one waits for the same target:
    // that answer names another property and another time, so it is not taken for the
    // second one's.
    bool timedOut = false;
    EXPECT_TRUE(failureOf(m_reader.read(QStringLiteral("text/plain"), 150ms), &timedOut).has_value());
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/plain"), 5s)), std::optional<QByteArray>(text));
    EXPECT_TRUE(awaitTask(m_reader.targets(5s)).contains(QStringLiteral("text/plain")));
}

TEST_F(X11SelectionReaderTest, OwnerExitsOnceItServedItsCount) {
    const QByteArray text = "once";
    OwnerProcess *owner = startOwner(target(QStringLiteral("text/plain"), writeFile(QStringLiteral("text.txt"), text)) +
                                     QStringList{QStringLiteral("--serve-count"), QStringLiteral("1")});
    ASSERT_TRUE(owner);
    // Listing the targets is no conversion of a served target.
    EXPECT_TRUE(awaitTask(m_reader.targets(3s)).contains(QStringLiteral("text/plain")));
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/plain"), 3s)), std::optional<QByteArray>(text));
    ASSERT_TRUE(owner->waitForExit());
    EXPECT_EQ(owner->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(owner->process().exitCode(), 0);
}

TEST_F(X11SelectionReaderTest, NoOwnerGivesNoTargets) {
    // Whoever owned the selection before this test has gone; the server lets go of the
    // selection once it notices.
    const QStringList targets = targetsOnce([](const QStringList &targets) { return targets.isEmpty(); });
    EXPECT_TRUE(targets.isEmpty()) << targets.join(u' ').toStdString();
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("text/plain"), 3s)), std::nullopt);
}

TEST_F(X11SelectionReaderTest, ReadsWhatThisProcessPutOnTheClipboard) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = QStringLiteral("Put here by Qt: ✓");
    const QByteArray png = pngBytes();
    // Larger than one GetProperty reply, whichever way Qt hands it over.
    const QByteArray big = pseudoRandomBytes(6 * 1024 * 1024, 7);
    auto *mime = new QMimeData;
    mime->setText(text);
    mime->setData(QStringLiteral("image/png"), png);
    mime->setData(QStringLiteral("application/x-quillet-big"), big);
    clipboard->setMimeData(mime);
    ASSERT_TRUE(clipboard->ownsClipboard());

    const QStringList targets = awaitTask(m_reader.targets(3s));
    EXPECT_TRUE(targets.contains(QStringLiteral("image/png"))) << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("UTF8_STRING"))) << targets.join(u' ').toStdString();

    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("UTF8_STRING"), 3s)), std::optional<QByteArray>(text.toUtf8()));
    EXPECT_EQ(awaitTask(m_reader.read(QStringLiteral("image/png"), 3s)), std::optional<QByteArray>(png));
    const std::optional<QByteArray> readBig =
        awaitTask(m_reader.read(QStringLiteral("application/x-quillet-big"), 10s));
    ASSERT_TRUE(readBig.has_value());
    ASSERT_EQ(readBig->size(), big.size());
    EXPECT_TRUE(*readBig == big) << "the large value differs";
}

TEST_F(X11SelectionReaderTest, DestroyingTheReaderFailsWhatIsPending) {
    // The target is named, so its atom exists and the request goes to the owner.
    ASSERT_TRUE(startOwner(target(QStringLiteral("text/plain"), writeFile(QStringLiteral("text.txt"), "unsaid")) +
                           QStringList{QStringLiteral("--silent")}));
    auto reader = std::make_unique<X11SelectionReader>();
    QCoro::Task<std::optional<QByteArray>> pending = reader->read(QStringLiteral("text/plain"), 8s);
    pause(50ms);    // the worker is waiting for the owner now
    reader.reset(); // stops the worker and waits for it

    bool timedOut = true;
    const std::optional<QString> failure = failureOf(std::move(pending), &timedOut);
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("shut down"))) << failure->toStdString();
}

TEST_F(X11SelectionReaderTest, RequestsAfterShutdownFail) {
    m_reader.shutdown();
    bool timedOut = true;
    EXPECT_TRUE(failureOf(m_reader.targets(1s), &timedOut).has_value());
    EXPECT_FALSE(timedOut);
}

// Runs whether or not there is a display: it takes DISPLAY away for itself.
TEST(X11SelectionReaderNoDisplayTest, RequestsFailWithAClearError) {
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    EXPECT_FALSE(X11SelectionReader::available());
    {
        X11SelectionReader reader;
        bool timedOut = true;
        const std::optional<QString> failure = failureOf(reader.read(QStringLiteral("text/plain"), 3s), &timedOut);
        EXPECT_FALSE(timedOut);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QStringLiteral("DISPLAY"))) << failure->toStdString();
        // The next request tries again, and fails the same way.
        timedOut = true;
        EXPECT_TRUE(failureOf(reader.targets(3s), &timedOut).has_value());
        EXPECT_FALSE(timedOut);
    }
    if (!display.isNull()) qputenv("DISPLAY", display);
}

} // namespace
} // namespace quillet
