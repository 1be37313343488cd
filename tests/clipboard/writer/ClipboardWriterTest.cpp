/*
 * Checks what copying a stored clipboard item gives other programs, what it changes in the
 * database, and when it becomes an export to a file. Most checks store an item, copy it through
 * the holder, and then read the selection with xclip or the target folder from disk. A listener
 * gathers the holder's states in one list, which is emptied after each store so that what follows
 * comes from the copy. The event loop has to keep running meanwhile, as it serves the selection
 * and brings late states. The last check drives the writer alone over a fake port that refuses
 * writes.
 */
#include "clipboard/RealClipboardFixture.h"
#include "clipboard/writer/ClipboardWriterService.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/FakeClipboardPort.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// What another program gets when it asks the clipboard for `target` (xclip reads it while
// this process serves the selection from its event loop).
QByteArray readBack(const QString &target) {
    QProcess xclip;
    // The state is polled instead of calling waitForFinished, which would block the event loop
    // that has to answer xclip. After a time-out the check fails without ending the test, and
    // whatever output has arrived is returned.
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    EXPECT_TRUE(waitUntil([&] { return xclip.state() == QProcess::NotRunning; })) << target.toStdString();
    return xclip.readAllStandardOutput();
}

// Runs the event loop for the full time, with no early end. It serves checks that something does
// not happen: an unwanted state or row gets its chance to show up first.
void pump(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A holder watching the real clipboard, over a real database in a temporary folder.
class ClipboardWriterTest : public RealClipboardFixture {
protected:
    ClipboardWriterTest() : RealClipboardFixture("writer-device") {}
    void SetUp() override {
        RealClipboardFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // asked for here before the holder is used.
        if (IsSkipped() || HasFatalFailure()) return;
        listening =
            holder->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &s) { states << s; });
    }

    // Stores `item` and answers it as stored, then forgets the states this caused.
    ClipboardItem store(ClipboardItem item) {
        awaitTask(holder->saveItem(std::move(item)));
        const auto *saved = states.last().as<OfflinePersistanceState::Saved>();
        EXPECT_NE(saved, nullptr);
        // The item is copied out before the clear below, which destroys the state it came from. If
        // the save ended in another state, the check above has failed and an empty item is
        // returned; an ASSERT cannot be used in a function that returns a value.
        const ClipboardItem stored = saved ? saved->item : ClipboardItem();
        states.clear();
        return stored;
    }
    ClipboardItem fileItem(const QString &path, const QString &mimeType, ClipItemType type = ClipItemType::media) {
        const QFileInfo info(path);
        // The suffix comes without its dot, so "shot one.png" gives ".png". The size is read from
        // disk, so the file must be written before this is called.
        ClipboardItem item =
            type == ClipItemType::media
                ? ClipboardItem::fromMedia(path, "." + info.suffix(), mimeType, info.fileName(), info.size())
                : ClipboardItem::fromFile(path, "." + info.suffix(), mimeType, info.fileName(), info.size());
        return store(item);
    }
    // The copy count as stored, once the raised count was saved.
    Opt<ClipboardItem> savedCopy() {
        // Looks at the last state only, so a Saved left from earlier would end the wait at once;
        // store() empties the list for that reason. The result of the wait is dropped because the
        // next line tests the same condition and turns a time-out into nullopt.
        waitUntil([&] { return !states.isEmpty() && states.last().is<OfflinePersistanceState::Saved>(); });
        if (states.isEmpty() || !states.last().is<OfflinePersistanceState::Saved>()) return std::nullopt;
        return states.last().as<OfflinePersistanceState::Saved>()->item;
    }

    QList<OfflinePersistanceState> states;
    // Members are destroyed in reverse order, so the subscription goes before the list its
    // callback appends to.
    Subscription listening;
};

} // namespace

TEST_F(ClipboardWriterTest, TextsAndLinksAreReadBackByOtherPrograms) {
    // As a URI list the link is percent-encoded and ends in CRLF: the space becomes %20 while ?, &
    // and # stay. As plain text a link has no line end.
    struct Case {
        ClipboardItem item;
        QString target;
        QByteArray expected;
    } cases[] = {
        {ClipboardItem::fromText("plain words"), "UTF8_STRING", "plain words"},
        {ClipboardItem::fromText("Grüße & <tags>\nsecond line\t100%"), "UTF8_STRING",
         "Grüße & <tags>\nsecond line\t100%"},
        {ClipboardItem::fromText("text/plain too"), "text/plain", "text/plain too"},
        {ClipboardItem::fromUrl("https://example.org/a b?q=1&r=2#frag"), "text/uri-list",
         "https://example.org/a%20b?q=1&r=2#frag\r\n"},
        {ClipboardItem::fromUrl("https://example.org/path"), "UTF8_STRING", "https://example.org/path"},
    };
    for (Case &c : cases) {
        const ClipboardItem item = store(c.item);
        ASSERT_TRUE(awaitTask(holder->copyToClipboard(item))) << c.expected.toStdString();
        EXPECT_EQ(readBack(c.target), c.expected) << c.target.toStdString();
    }
}

TEST_F(ClipboardWriterTest, AFileIsOfferedAsItsUrlAndItsBytes) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The filler makes 5008 bytes that are no decodable picture, so the comparison below holds
    // only if the file's bytes are passed on as they are.
    png += QByteArray(5000, 'p');
    const QString path = writeTestFile(dir, "pictures/shot one.png", png);
    const ClipboardItem item = fileItem(path, "image/png");
    ASSERT_TRUE(awaitTask(holder->copyToClipboard(item)));

    const QByteArray fileUrl = QUrl::fromLocalFile(path).toEncoded();
    // Makes sure the expected URL is itself encoded, so the comparisons below do test the space in
    // the name.
    EXPECT_TRUE(fileUrl.contains("shot%20one.png"));
    const QList<QByteArray> targets = readBack("TARGETS").split('\n');
    for (const char *target : {"text/uri-list", "x-special/gnome-copied-files", "image/png"})
        EXPECT_TRUE(targets.contains(target)) << target;
    EXPECT_EQ(readBack("text/uri-list").trimmed(), fileUrl);
    // Compared without trimming: the word copy, one newline, the URL, and no line end after it.
    EXPECT_EQ(readBack("x-special/gnome-copied-files"), "copy\n" + fileUrl);
    EXPECT_EQ(readBack("image/png"), png);

    // The bytes are read when a program asks for them, not at the copy.
    const QByteArray changed = png + "changed";
    writeTestFile(dir, "pictures/shot one.png", changed);
    EXPECT_EQ(readBack("image/png"), changed);
}

TEST_F(ClipboardWriterTest, TheOwnWriteIsNotCapturedAgainAndRaisesTheCopyCount) {
    awaitTask(holder->startWatchingClipboard());
    const ClipboardItem item = store(ClipboardItem::fromText("copied back"));
    ASSERT_EQ(item.copiedCount, 0);

    ASSERT_TRUE(awaitTask(holder->copyToClipboard(item)));
    const Opt<ClipboardItem> counted = savedCopy();
    ASSERT_TRUE(counted);
    EXPECT_EQ(readBack("UTF8_STRING"), "copied back");
    // Long enough for a capture of the write to have shown.
    pump(500);

    // The raised count gives exactly these two states. A capture of the own write would have added
    // more during the pump.
    ASSERT_EQ(states.size(), 2);
    ASSERT_TRUE(states[0].is<OfflinePersistanceState::UpdatingItem>());
    const auto *saved = states[1].as<OfflinePersistanceState::Saved>();
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->created);
    EXPECT_EQ(saved->updatedFields, QStringList{"copiedCount"});

    const QList<ClipboardItem> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, item.id);
    EXPECT_EQ(rows[0].copiedCount, 1);
    ASSERT_TRUE(rows[0].lastCopied);
    EXPECT_EQ(rows[0].text, "copied back");

    // A copy by another program is still captured.
    OwnerProcess other;
    // This also proves that the watcher was running, so the single row above is not due to a watch
    // that never started.
    ASSERT_TRUE(other.startXclip("from elsewhere"));
    EXPECT_TRUE(waitUntil([&] { return stored().size() == 2; }));
}

TEST_F(ClipboardWriterTest, AMissingFileIsNoCopy) {
    const QString path = writeTestFile(dir, "gone.png", "\x89PNG\r\n\x1a\n");
    const ClipboardItem item = fileItem(path, "image/png");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_ANY_THROW(awaitTask(holder->copyToClipboard(item)));
    // Nor an export: it fails before the save dialog is asked.
    bool asked = false;
    holder->writer().setSavePathChooser([&](const QString &, const QString &) -> Opt<QString> {
        asked = true;
        return std::nullopt;
    });
    EXPECT_ANY_THROW(awaitTask(holder->copyToClipboard(item, true)));
    EXPECT_FALSE(asked);

    ClipboardItem withoutFile = item.copyWith({.localPath = Opt<QString>()});
    // The id is set so that a wrongly raised count would land on the stored row checked below. An
    // item without a path answers false, while a path whose file is gone throws.
    withoutFile.id = item.id;
    EXPECT_FALSE(awaitTask(holder->copyToClipboard(withoutFile)));

    pump(200);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(stored().at(0).copiedCount, 0);
}

TEST_F(ClipboardWriterTest, FilesNoFormatCarriesAreExportedWhereTheUserChooses) {
    // The length is given because of the NUL after "II*"; without it the array would end after 3
    // of its 14 bytes.
    const QByteArray tiff("II*\0tiff bytes", 14);
    const QString path = writeTestFile(dir, "scan.tiff", tiff);
    const ClipboardItem item = fileItem(path, "image/tiff");
    QStringList asked;
    Opt<QString> answer = dir.filePath("export/chosen.png");
    QDir().mkpath(dir.filePath("export"));
    // The answer is captured by reference, so assigning to it later steers the next dialog.
    holder->writer().setSavePathChooser([&](const QString &title, const QString &suggested) {
        asked << title << suggested;
        return answer;
    });

    LogCapture log("quillet.clipboard");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder must exist, or the suggestion would fall back to the home folder.
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(awaitTask(holder->copyToClipboard(item)));
    EXPECT_EQ(asked, (QStringList{"Save to", QDir(documents).filePath("scan.tiff")}));
    EXPECT_TRUE(log.joined().contains("Couldn't determine mime type for file " + path + " with mime type image/tiff"));
    // The extension is the source's: the chosen one is replaced.
    EXPECT_EQ(readTestFile(dir.filePath("export/chosen.tiff")), tiff);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("export/chosen.png")));
    ASSERT_TRUE(savedCopy());
    EXPECT_EQ(stored().at(0).copiedCount, 1);

    // An explicit export of a PNG asks too, and a name without extension gets the source's.
    const QString png = writeTestFile(dir, "pic.png", "\x89PNG\r\n\x1a\n");
    const ClipboardItem pngItem = fileItem(png, "image/png");
    answer = dir.filePath("export/plain");
    ASSERT_TRUE(awaitTask(holder->copyToClipboard(pngItem, true)));
    EXPECT_EQ(readTestFile(dir.filePath("export/plain.png")), "\x89PNG\r\n\x1a\n");
    // Waits for the count to be saved, so that its states cannot arrive after the clear below and
    // spoil the check for none.
    ASSERT_TRUE(savedCopy());

    // Cancelling: no copy, no count.
    states.clear();
    answer = std::nullopt;
    EXPECT_FALSE(awaitTask(holder->copyToClipboard(item, true)));
    pump(200);
    EXPECT_TRUE(states.isEmpty());
}

// The save dialog offers the item's own name, never the name the store gave its file, in a
// folder that is there: the one chosen last, else the documents folder, else the home folder
// (a folder that is not there would open the dialog in the program's working folder).
TEST_F(ClipboardWriterTest, TheExportOffersTheItemsOwnNameInAFolderThatIsThere) {
    // A leading id with its underscore is cut, and the stored extension is added unless the name
    // has it: "report" gives report.pdf, "Bericht.pdf" stays. With no name left, .png gives
    // Image.png and .bin File.bin. In notes_2024.txt no id precedes the underscore, so the name
    // stays whole.
    struct Case {
        const char *stored; // the stored file's name
        Opt<QString> name;  // the item's own name
        const char *offered;
    };
    const Case cases[] = {
        {"104130b0-1b2c-4d3e-8f40-5a6b7c8d9e0f_report.pdf", QStringLiteral("report"), "report.pdf"},
        {"104130b0-1b2c-4d3e-8f40-5a6b7c8d9e0f_report.pdf", std::nullopt, "report.pdf"},
        {"104130b0-1b2c-4d3e-8f40-5a6b7c8d9e0f_report.pdf", QStringLiteral("Bericht.pdf"), "Bericht.pdf"},
        {"104130b0-1b2c-4d3e-8f40-5a6b7c8d9e0f_.png", QStringLiteral(""), "Image.png"},
        {"104130b0-1b2c-4d3e-8f40-5a6b7c8d9e0f_.bin", std::nullopt, "File.bin"},
        {"notes_2024.txt", std::nullopt, "notes_2024.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ClipboardWriterService::exportName(QDir("/data/offline/files").filePath(c.stored), c.name),
                  c.offered);
    }

    const QString stored = writeTestFile(dir, "104130b0-1b2c-4d3e-8f40-5a6b7c8d9e0f_report.pdf", "%PDF-1.4");
    const ClipboardItem item = store(
        ClipboardItem::fromFile(stored, ".pdf", "application/pdf", QStringLiteral("report"), QFileInfo(stored).size()));
    QStringList suggested;
    Opt<QString> answer;
    holder->writer().setSavePathChooser([&](const QString &, const QString &suggestion) {
        suggested << suggestion;
        return answer;
    });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(documents).removeRecursively();
    EXPECT_FALSE(awaitTask(holder->copyToClipboard(item, true)));
    ASSERT_TRUE(QDir().mkpath(documents));
    answer = dir.filePath("chosen/mine.pdf");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("chosen")));
    ASSERT_TRUE(awaitTask(holder->copyToClipboard(item, true)));
    answer = std::nullopt;
    EXPECT_FALSE(awaitTask(holder->copyToClipboard(item, true)));
    // One suggestion per call: home while the documents folder is gone, documents once it is back,
    // since the cancelled export left no folder to remember, then the folder of the export that
    // succeeded.
    EXPECT_EQ(suggested,
              (QStringList{QDir(QDir::homePath()).filePath("report.pdf"), QDir(documents).filePath("report.pdf"),
                           QDir(dir.filePath("chosen")).filePath("report.pdf")}));
    EXPECT_EQ(readTestFile(dir.filePath("chosen/mine.pdf")), "%PDF-1.4");
}

TEST(ClipboardWriterFailureTest, AFailedWriteIsLoggedAndAnswersFalse) {
    auto port = std::make_shared<FakeClipboardPort>();
    port->failWrites = true;
    auto monitor = std::make_shared<ClipboardMonitorService>(port);
    ClipboardWriterService writer(monitor);
    LogCapture log("quillet.clipboard");
    EXPECT_FALSE(awaitTask(writer.copyText("refused")));
    EXPECT_TRUE(log.joined().contains("the clipboard refused the write")) << log.joined().toStdString();
    // The own-write flag still goes back down.
    EXPECT_TRUE(monitor->ignoresChanges());
    // The flag is still up when the failed copy answers and drops later from the event loop, hence
    // the wait.
    EXPECT_TRUE(waitUntil([&] { return !monitor->ignoresChanges(); }));
    EXPECT_FALSE(awaitTask(writer.copyUrl(std::nullopt)));
}
