/*
 * Runs the actions on a clipboard item (share, call, open, delete, copy back, export) and checks
 * what leaves the program and what the user is told. Addresses and files go to a recording opener
 * instead of the desktop, and its answer field decides whether an application "took" them.
 * Messages are read from the snackbar queue of a real window, which tests clear between steps so
 * that an old bar isn't mistaken for a new one. The copy tests add a database, a fake clipboard
 * port and a scripted save dialog, and so can also check the stored copy count.
 */
#include "clipboard/ItemFiles.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/FakeClipboardPort.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "ui/browser/actions/CopyBack.h"
#include "ui/browser/actions/DesktopOpener.h"
#include "ui/browser/actions/ItemFileActions.h"
#include "ui/browser/support/RecordingOpener.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/WebLinks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWidget>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Fixture with a temporary directory, a shown window that carries the snackbars, and the recording
// opener that is passed to each action.
class ItemActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check: without the directory the tests would have nowhere to write their files.
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        host = SnackbarHost::install(window.get());
    }
    // The text of the bar on screen, or none.
    Opt<QString> snackbar() const {
        const Snackbar *current = host->queue().current();
        if (!current) return std::nullopt;
        return current->text;
    }
    // The size of 5 fits the text "notes" that the tests write. The path is taken as given, so the
    // item can also stand for a file that is gone.
    static ClipboardItem fileItem(const QString &path) {
        return ClipboardItem::fromFile(path, ".txt", "text/plain", QStringLiteral("notes.txt"), 5);
    }

    QTemporaryDir dir;
    std::unique_ptr<QWidget> window;
    SnackbarHost *host = nullptr;
    std::shared_ptr<RecordingOpener> recording = std::make_shared<RecordingOpener>();
    // Shorthand for the object the shared pointer owns. It must stay declared after the pointer,
    // because members are initialised in order of declaration.
    RecordingOpener &opener = *recording;
};

} // namespace

// Sends texts full of URL delimiters through the mail share, then parses the resulting address
// again and compares subject and body with the originals.
TEST_F(ItemActionsTest, TextsAreSharedByMailWithTheirDelimitersEncoded) {
    struct Case {
        QString title;
        QString text;
    } cases[] = {
        {"", "a & b"},
        {"Shop list", "milk & eggs? yes #1\nbread = 2 + 3\r\n100% sure"},
        {"what? & why #", "subject=evil&to=someone@example.org"},
        {"", "  spaced  out  "},
    };
    for (const Case &c : cases) {
        ClipboardItem item = ClipboardItem::fromText(c.text);
        // An empty title is left unset, and such a mail must carry no subject key at all.
        if (!c.title.isEmpty()) item = item.copyWith({.title = c.title});
        opener.urls.clear();
        ASSERT_TRUE(awaitTask(shareItem(item, recording)));
        ASSERT_EQ(opener.urls.size(), 1);
        const QUrl sent = opener.urls.first();

        // What a mail program reads back: the same subject and body, and nothing more.
        const QUrl parsed(QString::fromLatin1(sent.toEncoded()), QUrl::StrictMode);
        ASSERT_TRUE(parsed.isValid()) << sent.toEncoded().toStdString();
        EXPECT_EQ(parsed.scheme(), "mailto");
        EXPECT_TRUE(parsed.path().isEmpty());
        EXPECT_FALSE(parsed.hasFragment()) << sent.toEncoded().toStdString();
        const QUrlQuery query(parsed);
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), c.text) << sent.toEncoded().toStdString();
        QStringList keys;
        for (const auto &[key, value] : query.queryItems()) keys << key;
        EXPECT_EQ(keys, c.title.isEmpty() ? QStringList{"body"} : (QStringList{"subject", "body"}));
        if (!c.title.isEmpty()) {
            EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), c.title);
        }
        const QByteArray encoded = sent.toEncoded();
        // These must be percent-encoded: # would start a fragment, and a reader that treats + as a
        // space would turn "2 + 3" into "2   3".
        for (const char raw : {' ', '\n', '\r', '#', '+'}) EXPECT_FALSE(encoded.contains(raw)) << encoded.toStdString();
    }

    // A link is the body of its mail, escapes and all.
    const ClipboardItem link = ClipboardItem::fromUrl("https://example.org/a?x=1&y=2");
    opener.urls.clear();
    ASSERT_TRUE(awaitTask(shareItem(link, recording)));
    ASSERT_EQ(opener.urls.size(), 1);
    EXPECT_EQ(QUrlQuery(opener.urls.first()).queryItemValue("body", QUrl::FullyDecoded),
              "https://example.org/a?x=1&y=2");
}

// Sharing a file shows it through the opener and sends no address. The feedback variant is then
// tried on an item without a file, which stays quiet, and on two broken items, which must produce
// a message.
TEST_F(ItemActionsTest, SharingFilesShowsThemAndFailuresAreTold) {
    const QString path = writeTestFile(dir, "notes.txt", "notes");
    ASSERT_TRUE(awaitTask(shareItem(fileItem(path), recording)));
    EXPECT_EQ(opener.shownFiles, QStringList{path});
    EXPECT_TRUE(opener.urls.isEmpty());

    // Without a file on this device nothing is shared, and that is no failure.
    ClipboardItem remote = fileItem(path).copyWith({.localPath = Opt<QString>()});
    EXPECT_FALSE(isAvailableLocally(remote));
    awaitTask(shareItemWithFeedback(remote, recording));
    EXPECT_EQ(opener.shownFiles.size(), 1);
    EXPECT_EQ(snackbar(), std::nullopt);

    // A link that does not parse, a text item without text: "Failed".
    ClipboardItem badLink = ClipboardItem::fromUrl("https://example.org").copyWith({.url = QString("http://[::1")});
    ClipboardItem noText = ClipboardItem::fromText("x").copyWith({.text = Opt<QString>()});
    for (const ClipboardItem &item : {badLink, noText}) {
        // Cleared for each item, so that the second "Failed" can't be the first one still showing.
        host->queue().clear();
        awaitTask(shareItemWithFeedback(item, recording));
        EXPECT_EQ(snackbar(), "Failed");
    }
    EXPECT_TRUE(opener.urls.isEmpty());
}

// Whatever the text holds, it must end up as the path of a tel address, with no query, fragment or
// host of its own and no other scheme.
TEST_F(ItemActionsTest, APhoneCallStaysATelUrlWhateverTheText) {
    // Each text would change the address if merely appended to "tel:". In "123?x=1#y" the
    // delimiters would split off a query and a fragment, "//host/path" would gain a host, and
    // "1%0A2" would decode to a line break unless its percent sign is itself encoded.
    for (const QString text : {"+49 30 1234567", "123?x=1#y", "javascript:alert(1)", "tel:123", "https://evil.example/",
                               "1%0A2", "//host/path"}) {
        opener.urls.clear();
        ASSERT_TRUE(awaitTask(makePhoneCall(text, recording)));
        ASSERT_EQ(opener.urls.size(), 1);
        const QUrl sent = opener.urls.first();
        // As the handler sees it after parsing the text it is given.
        const QUrl reparsed(QString::fromLatin1(sent.toEncoded()), QUrl::StrictMode);
        EXPECT_EQ(reparsed.scheme(), "tel") << sent.toEncoded().toStdString();
        EXPECT_FALSE(reparsed.hasQuery()) << sent.toEncoded().toStdString();
        EXPECT_FALSE(reparsed.hasFragment()) << sent.toEncoded().toStdString();
        EXPECT_TRUE(reparsed.host().isEmpty()) << sent.toEncoded().toStdString();
        // Decoding the path gives back the exact text, so nothing was dropped or rewritten to make
        // it fit.
        EXPECT_EQ(reparsed.path(QUrl::FullyDecoded), text) << sent.toEncoded().toStdString();
        EXPECT_TRUE(sent.toEncoded().startsWith("tel:")) << sent.toEncoded().toStdString();
    }
    // Blank text holds no number, and the call reports failure.
    EXPECT_FALSE(awaitTask(makePhoneCall("   ", recording)));
}

TEST_F(ItemActionsTest, OnlyWebLinksOpenInTheBrowser) {
    const QString refused = "Only web links can be opened in the browser.";
    struct Case {
        QString link;
        bool opens;
    } cases[] = {
        {"https://example.org/a b?q=1", true},
        {"HTTP://Example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.org/f", false},
        {"http://", false},
    };
    for (const Case &c : cases) {
        host->queue().clear();
        opener.urls.clear();
        // Starts from a valid link item and swaps the address, so the refusal must come from the
        // action and not from how the item was created.
        ClipboardItem item = ClipboardItem::fromUrl("https://example.org").copyWith({.url = c.link});
        EXPECT_EQ(awaitTask(openItemInBrowser(item, recording)), c.opens) << c.link.toStdString();
        if (c.opens) {
            ASSERT_EQ(opener.urls.size(), 1);
            EXPECT_TRUE(opener.urls.first().scheme() == "http" || opener.urls.first().scheme() == "https");
            EXPECT_EQ(snackbar(), std::nullopt);
        } else {
            // A refused link must not reach the opener at all; a message alone would not be
            // enough.
            EXPECT_TRUE(opener.urls.isEmpty()) << c.link.toStdString();
            EXPECT_EQ(snackbar(), refused) << c.link.toStdString();
        }
    }
}

// Whatever the address, when no application takes it the user is told.
TEST_F(ItemActionsTest, AnAddressNoApplicationTookIsTold) {
    const ClipboardItem link = ClipboardItem::fromUrl("https://example.org/page");
    // Both actions go through the same checks, so each is wrapped as a call without arguments.
    const std::function<bool()> actions[] = {
        [&] { return awaitTask(openItemInBrowser(link, recording)); },
        [&] { return awaitTask(makePhoneCall("+49 30 1234567", recording)); },
    };
    for (const auto &act : actions) {
        host->queue().clear();
        // Success comes first and must leave the queue empty. The message seen after the second
        // call therefore belongs to the refusal.
        opener.answer = true;
        EXPECT_TRUE(act());
        EXPECT_EQ(snackbar(), std::nullopt);
        opener.answer = false;
        EXPECT_FALSE(act());
        EXPECT_EQ(snackbar(), noApplicationForAddressText());
    }
    // Two actions, each run with both answers, make four addresses: the opener records an address
    // even when it answers false.
    EXPECT_EQ(opener.urls.size(), 4);
}

// Takes one file through its life: opened, refused by the desktop, unreadable, deleted, and
// finally acted on after it is gone.
TEST_F(ItemActionsTest, OpeningAndDeletingTheLocalFile) {
    const QString path = writeTestFile(dir, "notes.txt", "notes");
    const ClipboardItem item = fileItem(path);
    awaitTask(openWithSystemApp(item, recording));
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(snackbar(), std::nullopt);

    opener.answer = false;
    awaitTask(openWithSystemApp(item, recording));
    EXPECT_EQ(snackbar(), "No application knows how to open this file.");

    // Root may read a file whatever its mode, so the permission message can't be provoked when the
    // tests run as root.
    if (geteuid() != 0) {
        host->queue().clear();
        // Leaves the owner write access but no read access. The opener still answers false here,
        // so the different message shows that the missing permission is told apart from a missing
        // application.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        awaitTask(openWithSystemApp(item, recording));
        EXPECT_EQ(snackbar(), "You don't have permission to open this file.");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Starts before the first deletion, so the empty log at the end covers the successful one as
    // well as the ones with nothing to do.
    LogCapture log("quillet.clipboard");
    deleteLocalFile(item);
    EXPECT_FALSE(QFile::exists(path));
    // Gone already, or no file at all: nothing happens, nothing is logged.
    host->queue().clear();
    opener.urls.clear();
    deleteLocalFile(item);
    awaitTask(openWithSystemApp(item, recording));
    deleteLocalFile(ClipboardItem::fromText("text"));
    EXPECT_TRUE(opener.urls.isEmpty());
    EXPECT_EQ(snackbar(), std::nullopt);
    EXPECT_TRUE(log.all().isEmpty()) << log.joined().toStdString();
}

namespace {

// QFileInfo also reports what the current user may do, in separate User flags. Masking with this
// set drops them, so that owner, group and other bits can be compared with a plain mode.
constexpr QFile::Permissions kAllButUser = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Translates a POSIX mode into Qt's flags: 0644 becomes owner read and write, group read and other
// read. Execute bits are ignored, which suffices for modes derived from 0666.
QFile::Permissions modeToPermissions(mode_t mode) {
    QFile::Permissions out;
    if (mode & 0400) out |= QFileDevice::ReadOwner;
    if (mode & 0200) out |= QFileDevice::WriteOwner;
    if (mode & 0040) out |= QFileDevice::ReadGroup;
    if (mode & 0020) out |= QFileDevice::WriteGroup;
    if (mode & 0004) out |= QFileDevice::ReadOther;
    if (mode & 0002) out |= QFileDevice::WriteOther;
    return out;
}

// The copy back with its snackbars, over a real database and the tests' own clipboard.
class CopyFeedbackTest : public ItemActionsTest {
protected:
    // Builds on the base fixture, whose directory holds the database and whose window is the
    // parent of the dialog. The holder must exist before the dialog is installed, because the
    // dialog is attached to the holder's writer.
    void SetUp() override {
        ItemActionsTest::SetUp();
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.filePath("db")));
        auto repo = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db));
        auto config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        awaitTask(config->loadConfig());
        port = std::make_shared<FakeClipboardPort>();
        holder = std::make_shared<OfflinePersistanceHolder>(
            nullptr, repo, std::make_shared<ClipboardMonitorService>(port), config, "device");
        // Stands in for the real save dialog: it notes title and suggested name as one string and
        // answers at once with chosenPath. An empty chosenPath means the user cancelled.
        installSaveFileDialog(holder->writer(), window.get(),
                              [this](QWidget *parent, const QString &title, const QString &name) {
                                  dialogs << title + " " + name;
                                  EXPECT_EQ(parent, window.get());
                                  return chosenPath;
                              });
    }
    // Saves an item and returns it as the holder's Saved state reports it, so that later calls
    // refer to the stored row. If no such state arrives, the test is marked as failed and an empty
    // item is returned.
    ClipboardItem stored(ClipboardItem item) {
        Opt<ClipboardItem> out;
        Subscription listening = holder->listen([&](const OfflinePersistanceState &, const OfflinePersistanceState &s) {
            if (const auto *saved = s.as<OfflinePersistanceState::Saved>()) out = saved->item;
        });
        awaitTask(holder->saveItem(std::move(item)));
        // The listener writes to a local variable, so it is dropped before the function returns.
        listening.reset();
        EXPECT_TRUE(out);
        return out.value_or(ClipboardItem());
    }
    // Reads the count from the database, not from an item in hand, which may be out of date. A
    // missing row gives -1, distinct from a row never copied.
    qint64 copiedCount(qint64 id) {
        const Opt<ClipboardItem> row = awaitTask(holder->getItemById(id));
        return row ? row->copiedCount : -1;
    }

    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<FakeClipboardPort> port;
    std::shared_ptr<OfflinePersistanceHolder> holder;
    QStringList dialogs;
    QString chosenPath;
};

} // namespace

// Exports a stored file through the dialog and checks the suggested name, the written content, its
// permissions, the message and the count, then repeats it with a cancelled dialog.
TEST_F(CopyFeedbackTest, ExportWritesTheFileToTheChosenPath) {
    const QString source = writeTestFile(dir, "report.pdf", "%PDF-1.4 body");
    const ClipboardItem item =
        stored(ClipboardItem::fromFile(source, ".pdf", "application/pdf", QString("report.pdf"), 13));
    // Chosen without an extension: the export must add the item's own, giving "report copy.pdf".
    chosenPath = dir.filePath("chosen/report copy");
    QDir().mkpath(dir.filePath("chosen"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation names the folder without creating it, so the test makes sure it exists.
    ASSERT_TRUE(QDir().mkpath(documents));

    awaitTask(copyItemWithFeedback(holder, item, window.get(), {.asFile = true}));
    // The item's own name in the documents folder, not the name it is stored under.
    EXPECT_EQ(dialogs, QStringList{"Save to " + QDir(documents).filePath("report.pdf")});
    EXPECT_EQ(readTestFile(dir.filePath("chosen/report copy.pdf")), "%PDF-1.4 body");
    // The user's file gets the modes of the user's umask, not the program's private ones.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // With a umask of 022, for example, 0666 becomes 0644.
    EXPECT_EQ(QFileInfo(dir.filePath("chosen/report copy.pdf")).permissions() & kAllButUser,
              modeToPermissions(0666 & ~mask) & kAllButUser);
    EXPECT_EQ(snackbar(), "✅ Successfully exported");
    // The count may reach the database after the export has returned, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return copiedCount(item.id) == 1; }));
    // An export goes to a file and must leave the clipboard untouched.
    EXPECT_TRUE(port->writes.isEmpty());

    // Cancelled: nothing shown, nothing counted.
    host->queue().clear();
    chosenPath.clear();
    awaitTask(copyItemWithFeedback(holder, item, window.get(), {.asFile = true}));
    // The second entry proves that the dialog was asked and the export ended there, not earlier.
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_EQ(snackbar(), std::nullopt);
    EXPECT_EQ(copiedCount(item.id), 1);
}

// Exports over a file that already exists and makes the copy fail midway. The old content must
// survive, with no success message.
TEST_F(CopyFeedbackTest, AFailedExportLeavesTheFileItWouldReplace) {
    const QString source = writeTestFile(dir, "stored.pdf", "%PDF-1.4 new");
    const ClipboardItem item =
        stored(ClipboardItem::fromFile(source, ".pdf", "application/pdf", QString("report.pdf"), 12));
    const QString existing = writeTestFile(dir, "mine.pdf", "the user's own");
    chosenPath = existing;
    // The stored file goes while the dialog is open, so the copy fails.
    installSaveFileDialog(holder->writer(), window.get(), [&](QWidget *, const QString &, const QString &) {
        QFile::remove(source);
        return chosenPath;
    });
    awaitTask(copyItemWithFeedback(holder, item, window.get(), {.asFile = true}));
    EXPECT_EQ(readTestFile(existing), "the user's own");
    // No partial file may stay beside the target. Hidden files are listed too, since a name
    // starting with a dot would otherwise be missed.
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList{"*.part"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_NE(snackbar(), "✅ Successfully exported");
}

// Goes through the outcomes of a copy in turn: told, silent, without a view, refused by the
// clipboard, and failed for want of the file.
TEST_F(CopyFeedbackTest, CopiesTellSuccessAndErrorsButNotARefusedWrite) {
    const ClipboardItem text = stored(ClipboardItem::fromText("hello"));
    awaitTask(copyItemWithFeedback(holder, text, window.get()));
    EXPECT_EQ(snackbar(), "✅ Successfully copied to clipboard");
    ASSERT_EQ(port->writes.size(), 1);

    // Silent, or the asking view gone: the success is not told.
    host->queue().clear();
    awaitTask(copyItemWithFeedback(holder, text, window.get(), {.silent = true}));
    // An empty pointer is what remains of a QPointer once its widget is destroyed. The copy still
    // has to reach the clipboard.
    awaitTask(copyItemWithFeedback(holder, text, QPointer<QWidget>()));
    // One copy from before and the two quiet ones: all three were written, although just the first
    // was announced.
    EXPECT_EQ(port->writes.size(), 3);
    EXPECT_EQ(snackbar(), std::nullopt);

    // The clipboard refused: nothing shown, the count stays.
    const Opt<ClipboardItem> counted = awaitTask(holder->getItemById(text.id));
    ASSERT_TRUE(counted);
    // Each copy above raised the stored count, although all were asked with the first copy.
    EXPECT_EQ(counted->copiedCount, 3);
    // From here the port refuses writes. A refusal is neither an error for the user nor a copy to
    // be counted, so the count stays at 3.
    port->failWrites = true;
    awaitTask(copyItemWithFeedback(holder, *counted, window.get()));
    EXPECT_EQ(snackbar(), std::nullopt);
    EXPECT_EQ(copiedCount(text.id), 3);

    // A file gone from its path is an error, told also to a silent copy.
    port->failWrites = false;
    const QString path = writeTestFile(dir, "gone.png", "\x89PNG");
    const ClipboardItem image = stored(ClipboardItem::fromMedia(path, ".png", "image/png", QString("gone.png"), 4));
    // Removed after saving, so the row still names a path where nothing is left.
    QFile::remove(path);
    awaitTask(copyItemWithFeedback(holder, image, window.get(), {.silent = true}));
    EXPECT_EQ(snackbar(), "⭕️ Failed to copy. Something went wrong!");
    // The failed copy isn't counted. A 0 also shows that the row itself is still there, as a
    // missing one would give -1.
    EXPECT_EQ(copiedCount(image.id), 0);
}
