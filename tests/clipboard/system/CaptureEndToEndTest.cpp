/*
 * Runs the capture on the real clipboard, with helper processes playing the programs that copy.
 * Each helper owns the selection, the program's monitor notices and reads it, and the holder
 * stores an item that the tests find in the database. Everything on the program's side runs in the
 * test's event loop, so waits have to keep that loop turning. Most checks wait for the expected
 * result and then a little longer, because a second capture of the same copy would come late.
 */
#include "clipboard/RealClipboardFixture.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <iostream>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The whole capture road on the real clipboard: another program copies, the program stores.
class CaptureEndToEndTest : public RealClipboardFixture {
protected:
    CaptureEndToEndTest() : RealClipboardFixture("e2e-device") {}
    void SetUp() override {
        RealClipboardFixture::SetUp();
        // A skip or a failed ASSERT in the base only leaves the base's SetUp. Without this check
        // the code below would use a holder that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        listening = holder->listen(
            [this](const OfflinePersistanceState &, const OfflinePersistanceState &s) { states << s.toString(); });
        awaitTask(holder->startWatchingClipboard());
    }
    void TearDown() override {
        // The owners go first, and the notice of their leaving is handled here, not by the
        // next test's program.
        owners.clear();
        QTest_wait(300);
        RealClipboardFixture::TearDown();
    }

    // Waits until `count` items are stored; then a little longer, so that a second capture of
    // the same copy would show.
    QList<ClipboardItem> waitForItems(int count) {
        // An EXPECT and not an ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return stored().size() >= count; })) << "stored " << stored().size();
        QTest_wait(400);
        return stored();
    }
    // Processes events while it waits. A plain sleep would also stop the capture that the tests
    // are waiting for.
    static void QTest_wait(int ms) {
        QDeadlineTimer until(ms);
        while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QString fixture(const QString &name, const QByteArray &bytes) { return writeTestFile(dir, name, bytes); }
    bool copyText(const QByteArray &text) { return owner().startXclip(text); }
    // Starts a new helper entry for each call and keeps the earlier ones until the test ends. The
    // entries are held by pointer, so a reference stays valid when the vector grows.
    OwnerProcess &owner() {
        owners.push_back(std::make_unique<OwnerProcess>());
        return *owners.back();
    }
    // The data folder is "data" inside the temporary folder here, while the sources written by
    // fixture() lie beside it.
    QStringList offlineFiles() const {
        QStringList out;
        QDirIterator it(dir.filePath("data/offline"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
        return out;
    }
    static QByteArray readAll(const QString &path) { return readTestFile(path); }
    // A plain image of one colour; the tests need a valid PNG of a given size and do not care what
    // it shows.
    static QByteArray pngOf(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    std::vector<std::unique_ptr<OwnerProcess>> owners;
    QStringList states;
    Subscription listening;
};

} // namespace

// All cases run against one database, so each copy has to add exactly one item to those before it.
// In the link with a query "%20" becomes a space, but "%26" stays, as a bare "&" would split the
// query. The same kind of escape in an ordinary text is left alone.
TEST_F(CaptureEndToEndTest, TextsLinksAndCategories) {
    struct Case {
        QByteArray copied;
        ClipItemType type;
        QString stored;
        Opt<TextCategory> category;
    } cases[] = {
        {"hello world", ClipItemType::text, "hello world", std::nullopt},
        {"line one\nline two\r\n\tindented 100%25", ClipItemType::text, "line one\nline two\n\tindented 100%25",
         std::nullopt},
        {"#ff8800", ClipItemType::text, "#ff8800", TextCategory::color},
        {"cafe", ClipItemType::text, "cafe", TextCategory::color},
        {"me@example.org", ClipItemType::text, "me@example.org", TextCategory::email},
        {"+49 1234567890", ClipItemType::text, "+49 1234567890", TextCategory::phone},
        {"https://example.org/a%20b?q=1%262", ClipItemType::url, "https://example.org/a b?q=1%262", std::nullopt},
        {"javascript:alert(1)", ClipItemType::text, "javascript:alert(1)", std::nullopt},
        // Shaped like "scheme:rest", yet texts: stored exactly as copied.
        {"ID:12345", ClipItemType::text, "ID:12345", std::nullopt},
        {"Note:Hello%20World", ClipItemType::text, "Note:Hello%20World", std::nullopt},
        {"C:\\Users\\Ann\\Report.docx", ClipItemType::text, "C:\\Users\\Ann\\Report.docx", std::nullopt},
        {"HTTP://Example.org/x", ClipItemType::url, "http://example.org/x", std::nullopt},
        {"100\xc2\xa0km", ClipItemType::text, "100 km", std::nullopt},
    };
    int expected = 0;
    for (const Case &c : cases) {
        ASSERT_TRUE(copyText(c.copied));
        const QList<ClipboardItem> items = waitForItems(++expected);
        // Stops at the first wrong count, since each later case would look at the wrong item.
        ASSERT_EQ(items.size(), expected) << c.copied.toStdString();
        const ClipboardItem &item = items.last();
        EXPECT_EQ(item.type, c.type) << c.copied.toStdString();
        // A link is kept in another field than a text.
        EXPECT_EQ(c.type == ClipItemType::url ? item.url : item.text, c.stored) << c.copied.toStdString();
        EXPECT_EQ(item.textCategory, c.category) << c.copied.toStdString();
        EXPECT_EQ(item.deviceId, "e2e-device");
    }
}

TEST_F(CaptureEndToEndTest, AnImageIsStoredByteForByte) {
    const QByteArray png = pngOf(40, 30);
    const QString source = fixture("shot.png", png);
    // One owner offers both targets at once, each given as the type and the file that holds its
    // bytes.
    ASSERT_TRUE(
        owner().startOwner({"--target", "image/png=" + source, "--target", "text/plain=" + fixture("t", "caption")}));
    const QList<ClipboardItem> items = waitForItems(1);
    ASSERT_EQ(items.size(), 1);
    const ClipboardItem &item = items.first();
    EXPECT_EQ(item.type, ClipItemType::media); // PNG wins over the text
    EXPECT_EQ(item.fileMimeType, "image/png");
    EXPECT_EQ(item.fileExtension, ".png");
    EXPECT_EQ(item.fileSize, png.size());
    ASSERT_TRUE(item.localPath);
    EXPECT_TRUE(item.localPath->startsWith(dir.filePath("data/offline/medias/")));
    // The bytes are those of the source, so the image was not decoded and encoded again on the
    // way.
    EXPECT_EQ(readAll(*item.localPath), png);
}

TEST_F(CaptureEndToEndTest, FilesAreCopiedAndTheFirstOfSeveralIsKept) {
    const QString report = fixture("report.pdf", "%PDF-1.4 test document");
    const QString other = fixture("other.txt", "second file");
    // Each line of a URI list ends in "\r\n", also when there is just one.
    const QString list = fixture("one.list", QUrl::fromLocalFile(report).toEncoded() + "\r\n");
    ASSERT_TRUE(owner().startOwner({"--target", "text/uri-list=" + list}));
    QList<ClipboardItem> items = waitForItems(1);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].type, ClipItemType::file);
    EXPECT_EQ(items[0].title, "report");
    EXPECT_EQ(items[0].fileName, "report");
    EXPECT_EQ(items[0].fileExtension, ".pdf");
    EXPECT_EQ(items[0].fileMimeType, "application/pdf");
    EXPECT_TRUE(items[0].localPath->startsWith(dir.filePath("data/offline/files/")));
    EXPECT_EQ(readAll(*items[0].localPath), "%PDF-1.4 test document");

    // The other file comes first this time. The report was captured before and is listed again, so
    // the result depends on the order in the list alone.
    const QString two = fixture("two.list", QUrl::fromLocalFile(other).toEncoded() + "\r\n" +
                                                QUrl::fromLocalFile(report).toEncoded() + "\r\n");
    ASSERT_TRUE(owner().startOwner({"--target", "text/uri-list=" + two}));
    items = waitForItems(2);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(readAll(*items[1].localPath), "second file");
}

TEST_F(CaptureEndToEndTest, AFileOverTheLimitLeavesNothing) {
    // The file below has 100 bytes, ten times the limit.
    awaitTask(config->setDontCopyOver(10));
    const QString big = fixture("big.bin", QByteArray(100, 'z'));
    const QString list = fixture("big.list", QUrl::fromLocalFile(big).toEncoded() + "\r\n");
    ASSERT_TRUE(owner().startOwner({"--target", "text/uri-list=" + list}));
    ASSERT_TRUE(waitUntil([&] { return !states.isEmpty() && states.last().contains("auto-copy-restrictions"); }));
    // Gives a late save the time to show before the folder and the database are checked.
    QTest_wait(300);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(offlineFiles(), QStringList());
}

TEST_F(CaptureEndToEndTest, PausedCopiesAreNotRead) {
    // The holder has been watching since SetUp, so this shows that a pause set afterwards takes
    // effect as well.
    awaitTask(config->setPausedTill(DateTime::now().addSeconds(600)));
    ASSERT_TRUE(copyText("while paused"));
    ASSERT_TRUE(waitUntil([&] { return !states.isEmpty() && states.last().contains("Copying is paused!"); }));
    QTest_wait(300);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(CaptureEndToEndTest, OurOwnWriteIsNotCapturedAgain) {
    ClipboardWriterItem item;
    item.data = {{"text/plain", "written by us"}};
    const QList<ClipboardWriterItem> write{item};
    awaitTask(monitor->write(write));
    // Well past the 100 ms in which changes are ignored after a write, so a read that was merely
    // put off would have stored the text by now.
    QTest_wait(600);
    EXPECT_TRUE(stored().isEmpty());
    // The ignoring must end: the next copy by another program is stored as usual, and as the first
    // item.
    ASSERT_TRUE(copyText("copied later"));
    const QList<ClipboardItem> items = waitForItems(1);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].text, "copied later");
}

TEST_F(CaptureEndToEndTest, ASilentOwnerDoesNotStopCapture) {
    ASSERT_TRUE(owner().startOwner({"--silent", "--target", "image/png=" + fixture("x.png", pngOf(2, 2))}));
    // Lets the program start on the silent owner before the next copy takes the selection away
    // from it.
    QTest_wait(500);
    ASSERT_TRUE(copyText("after the silent one"));
    const QList<ClipboardItem> items = waitForItems(1);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.last().text, "after the silent one");
}

// One program copies 100 texts by handing the selection between two windows. When each copy
// stays until it was read and a little after, every copy is stored once, however busy the
// machine; at exact short gaps, reads find copies that earlier reads stored already, or copies
// that go while they are read: none is stored twice.
TEST_F(CaptureEndToEndTest, ABurstOfCopiesStoresEachCopyAtMostOnce) {
    struct Case {
        int gapMs;
        bool waitRead;                                              // the next copy comes gapMs after this one was read
        int atLeast;                                                // of 100
    } cases[] = {{200, true, 100}, {50, false, 0}, {10, false, 0}}; // how many fast copies are read is luck
    for (const Case &c : cases) {
        // Items of earlier gaps stay in the database; the prefix, such as "gap50-", tells the
        // bursts apart.
        const QString prefix = QStringLiteral("gap%1-").arg(c.gapMs);
        OwnerProcess &burst = owner();
        QStringList arguments{"--burst", "100", "--gap-ms", QString::number(c.gapMs), "--text-prefix", prefix};
        if (c.waitRead) arguments << "--wait-read";
        ASSERT_TRUE(burst.startOwner(arguments));
        QByteArray output;
        ASSERT_TRUE(waitUntil(
            [&] {
                // Output is collected over all polls, since "done" and its line break may arrive
                // in separate pieces.
                output += burst.process().readAllStandardOutput();
                return output.contains("done\n");
            },
            std::chrono::milliseconds(100 * c.gapMs + 30000)));
        // The last copy stays; the store is settled once nothing new came for a second.
        auto ofThisBurst = [&] {
            // Counts how often each text of this burst is stored: "gap10-7" with a count of 2
            // would be a copy captured twice.
            QMap<QString, int> counts;
            for (const ClipboardItem &item : stored())
                if (item.text && item.text->startsWith(prefix)) ++counts[*item.text];
            return counts;
        };
        // No real count is -1, so the first poll counts as a change and starts the second of
        // quiet.
        int seen = -1;
        QDeadlineTimer quietUntil(1000);
        ASSERT_TRUE(waitUntil(
            [&] {
                const int now = int(stored().size());
                if (now != seen) {
                    seen = now;
                    // Each new item starts the second again, so the wait ends only when the number
                    // has stood still for that long.
                    quietUntil.setRemainingTime(1000);
                }
                return quietUntil.hasExpired();
            },
            std::chrono::milliseconds(60000)));
        const QMap<QString, int> counts = ofThisBurst();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " stored more than once";
        // With --wait-read all 100 are required. At the fixed gaps the minimum is 0, as the number
        // depends on the speed of the machine.
        EXPECT_GE(counts.size(), c.atLeast) << "gap " << c.gapMs << " ms";
        // Nothing replaces the last copy, so it has to be stored at every gap, however many others
        // were missed.
        EXPECT_TRUE(counts.contains(prefix + "100")) << "the copy that stayed, gap " << c.gapMs << " ms";
        if (c.waitRead) {
            // Names the texts that are missing, which the count above cannot.
            for (int i = 1; i <= 100; ++i) EXPECT_TRUE(counts.contains(prefix + QString::number(i))) << i;
        }
        std::cout << "gap " << c.gapMs << " ms: " << counts.size() << " of 100 stored\n";
    }
}
