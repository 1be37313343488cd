/*
 * Drives the real monitor over the fake port and checks when it reads, what it publishes and what
 * it leaves alone. Setting the port's items changes the clipboard silently, while copy() also
 * tells the monitor of a change; the tests depend on that difference. Contents come back either
 * from a direct read or through the subscription that watch() sets up.
 */
#include "EngineFixture.h"

using namespace quillet;
using namespace quillet::testsupport;
using F = ClipboardFormat;

namespace {

class MonitorTest : public EngineTest {
protected:
    QList<CapturedContents> published;
    // Started without a callback, the monitor reads the clipboard itself after a change and
    // publishes the result to its subscribers.
    void watch() {
        awaitTask(monitor->start());
        monitor->subscribe([this](const CapturedContents &c) { published << c; });
    }
};

// Turns contents into one line to compare, such as "text:caption, media:.png". An item without a
// name shows just its extension.
QString describe(const CapturedContents &contents) {
    QStringList parts;
    for (const Opt<ClipContent> &c : contents) {
        // An item that converted to nothing keeps its place in the list as an empty entry.
        if (!c)
            parts << "none";
        else if (c->type() == ClipItemType::text)
            parts << "text:" + c->textValue().value_or("");
        else if (c->type() == ClipItemType::url)
            parts << "url:" + c->urlValue()->toString();
        else
            parts << enumName(c->type()) + ":" + c->name().value_or("") + c->extension().value_or("");
    }
    return parts.join(", ");
}

} // namespace

// Each clipboard item gives one entry, for the one format that won. There is no second try: BMP
// ranks above plain text, so the last case gives "none" although a usable text was offered too.
TEST_F(MonitorTest, OneFormatPerItem) {
    struct Case {
        const char *name;
        QList<FakeClipboardItem> items;
        QString expected;
    } cases[] = {
        {"PNG beats text",
         {FakeClipboardItem().text(F::plainText, "x").file(F::png, pngBytes(), "shot.png")},
         "media:shot.png"},
        {"a text that is a link",
         {FakeClipboardItem().uri(F::uri, QUrl("https://example.org/a")).text(F::plainText, "https://example.org/a")},
         "url:https://example.org/a"},
        {"text that is no URI",
         {FakeClipboardItem().empty(F::uri).text(F::plainText, "just words")},
         "text:just words"},
        {"text item and PNG item",
         {FakeClipboardItem().text(F::plainText, "caption"), FakeClipboardItem().file(F::png, pngBytes())},
         "text:caption, media:.png"},
        {"HTML only stores nothing", {FakeClipboardItem().text(F::html, "<b>x</b>")}, "none"},
        {"BMP gives nothing", {FakeClipboardItem().file(F::bmp, "BM...").text(F::plainText, "fallback")}, "none"},
    };
    for (const Case &c : cases) {
        port->items = c.items;
        EXPECT_EQ(describe(readNow()), c.expected) << c.name;
    }
}

TEST_F(MonitorTest, SeveralFilesGiveTheFirstFile) {
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    // Each file holds its own path as its bytes, so reading the stored copy tells which of the two
    // was taken.
    for (const QString &p : {a, b}) writeTestFile(dir, QFileInfo(p).fileName(), p.toUtf8());
    port->items = {FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(a)),
                   FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(b))};
    const CapturedContents contents = readNow();
    // Two items with file URIs make one entry, unlike a text item and an image item, which make
    // two.
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(readAll(*contents[0]->file()), a.toUtf8());
    EXPECT_EQ(contents[0]->name(), "a");
}

TEST_F(MonitorTest, PublishesOnChangeAndIgnoresOwnWrites) {
    watch();
    port->copy({FakeClipboardItem().text(F::plainText, "first")});
    ASSERT_TRUE(waitUntil([&] { return published.size() == 1; }));
    EXPECT_EQ(describe(published[0]), "text:first");

    // Our own write and whatever changes come within 100 ms of it are not read.
    const int opened = port->readersOpened;
    QList<ClipboardWriterItem> write{ClipboardWriterItem{{{"text/plain", "mine"}}}};
    awaitTask(monitor->write(write));
    EXPECT_TRUE(monitor->ignoresChanges());
    port->copy({FakeClipboardItem().text(F::plainText, "during the quiet time")});
    // The end of the quiet time has to be awaited, or the count below would be compared too early.
    ASSERT_TRUE(waitUntil([&] { return !monitor->ignoresChanges(); }));
    EXPECT_EQ(port->readersOpened, opened);

    // Also after a failed write.
    port->failWrites = true;
    EXPECT_THROW(awaitTask(monitor->write(write)), Error);
    EXPECT_TRUE(monitor->ignoresChanges());
    // A copy made before the quiet time ends would be ignored like the one above, and the wait for
    // "after" would fail.
    ASSERT_TRUE(waitUntil([&] { return !monitor->ignoresChanges(); }));
    port->copy({FakeClipboardItem().text(F::plainText, "after")});
    // "after" is the second entry, so the text copied during the quiet time was not published late
    // either.
    ASSERT_TRUE(waitUntil([&] { return published.size() == 2; }));
    EXPECT_EQ(describe(published[1]), "text:after");
}

TEST_F(MonitorTest, AChangeNoticedJustBeforeOurOwnWriteDoesNotReadIt) {
    // Long enough for our write to fall between the notice of the change and the read it asks for.
    monitor->setReadDelay(std::chrono::milliseconds(100));
    watch();
    // Another program lets go of the clipboard; while its read waits, we write our own item.
    port->copy({});
    QList<ClipboardWriterItem> write{ClipboardWriterItem{{{"text/plain", "copied back"}}}};
    awaitTask(monitor->write(write));
    // Set without a notice. A read still pending from the earlier change would find this text and
    // publish it.
    port->items = {FakeClipboardItem().text(F::plainText, "copied back")}; // what the clipboard now holds
    ASSERT_TRUE(waitUntil([&] { return !monitor->ignoresChanges(); }));
    // The condition is never met, so this waits the full 150 ms, longer than the read delay of 100
    // ms.
    waitUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_TRUE(published.isEmpty()) << "our own item was captured again";
}

TEST_F(MonitorTest, StartStopAndTheCallback) {
    int calls = 0;
    awaitTask(monitor->start([&] { ++calls; }));
    // Had the second callback replaced the first or joined it, the count below would be 100 or 101
    // instead of 1.
    awaitTask(monitor->start([&] { calls += 100; })); // the first callback stays
    EXPECT_TRUE(port->notifying);
    port->copy({FakeClipboardItem().text(F::plainText, "x")});
    // No wait is needed: the callback has run by the time copy() returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(port->readersOpened, 0); // with a callback the monitor itself does not read
    awaitTask(monitor->stop());
    // Stopping twice is allowed and changes nothing.
    awaitTask(monitor->stop());
    EXPECT_FALSE(port->notifying);
    port->copy({FakeClipboardItem().text(F::plainText, "y")});
    EXPECT_EQ(calls, 1);
}

// The flag of read() decides where the result goes: true returns it to the caller, false publishes
// it and returns nothing.
TEST_F(MonitorTest, ReturnResultPublishesNothing) {
    watch();
    port->items = {FakeClipboardItem().text(F::plainText, "asked")};
    EXPECT_EQ(describe(*awaitTask(monitor->read(true))), "text:asked");
    EXPECT_FALSE(awaitTask(monitor->read(false)));
    // Two reads were made but one was published, the one with false.
    EXPECT_EQ(published.size(), 1);
    EXPECT_TRUE(published.size() == 1 && describe(published[0]) == "text:asked");
}

// Without a clipboard and with an empty one the result is an empty optional, not an empty list.
TEST_F(MonitorTest, NoClipboardAndEmptyClipboard) {
    port->available = false;
    EXPECT_FALSE(awaitTask(monitor->read(true)));
    port->available = true;
    port->items = {};
    EXPECT_FALSE(awaitTask(monitor->read(true)));
}

TEST_F(MonitorTest, ImageReadsRetryWithoutVirtualFilesAfterATimeout) {
    FakeClipboardItem slow = FakeClipboardItem().file(F::png, pngBytes(), "late.png");
    slow.virtualFilesTimeOut = true;
    port->items = {slow};
    EXPECT_EQ(describe(readNow()), "media:late.png");
    // The list holds the timeout of each attempt in order: 3 seconds for the first, 10 for the
    // second. The fake only records them.
    EXPECT_EQ(port->fileReadTimeouts,
              (QList<std::chrono::milliseconds>{std::chrono::milliseconds(3000), std::chrono::milliseconds(10000)}));
}

TEST_F(MonitorTest, AFailedConversionLeavesNoStoredFile) {
    // The image is stored, then reading the file URI fails: the read fails and the image's
    // file is removed again.
    FakeClipboardItem image = FakeClipboardItem().file(F::png, pngBytes());
    FakeClipboardItem broken = FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile("/tmp/x"));
    // A format marked as failing makes the read throw, whereas a file that is not there just gives
    // no content.
    broken.failing << F::fileUri;
    port->items = {image, broken};
    EXPECT_THROW(readNow(), Error);
    EXPECT_EQ(storedFiles(), QStringList());
}
