// The preview's views on the offscreen platform: each content type with its texts, the
// actions bar per item kind, and the layout chosen on each side of the compact width.

#include "ui/browser/preview/PreviewPage.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "base/router/ShellFrame.h"
#include "store/repository/ClipCollectionRepository.h"
#include "support/AppRouteTable.h"
#include "support/TestFiles.h"
#include "ui/browser/OfflineStoreTest.h"
#include "ui/browser/preview/EditDetailsPanel.h"
#include "ui/browser/preview/PreviewActionsBar.h"
#include "ui/browser/preview/PreviewContent.h"
#include "ui/browser/preview/PreviewRoute.h"
#include "ui/common/ProgressSpinner.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The helpers make items whose file lies in dir, since the views and the actions bar choose what
// to show by whether an item has a local file. Tests build one view straight from an item, or, for
// the layout and the route, let the page read the item from the database by its id.
class PreviewPageTest : public OfflineStoreTest {
protected:
    ClipboardItem localFile(const QString &name, const QString &mime) {
        const QString path = writeTestFile(dir, name, "content of the file");
        return ClipboardItem::fromFile(path, ".bin", mime, name, 1536);
    }
    ClipboardItem localImage() {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath("picture.png");
        image.save(path);
        return ClipboardItem::fromMedia(path, ".png", "image/png", QString("picture"), 100);
    }
    // The file stays in dir; what makes the item a remote one to the views is the empty localPath
    // next to a server id and a drive file id.
    static ClipboardItem waitingForDownload(ClipboardItem item) {
        item.localPath = std::nullopt;
        item.serverId = 9;
        item.driveFileId = QStringLiteral("drive-9");
        return item;
    }
    // The lambda copies the pointer, so the counter must outlive any page built with these
    // services. Without a counter, closing does nothing.
    PreviewServices services(int *closed = nullptr) {
        PreviewServices s;
        s.actions.offline = offline;
        s.close = [closed] {
            if (closed) ++*closed;
        };
        return s;
    }
};

TEST_F(PreviewPageTest, TextAndLinkShowTheirValueOrNothingHere) {
    struct Case {
        const char *name;
        ClipboardItem item;
        QString shown;
    };
    // These items start out valid and then lose their value, to tell an empty text, which is shown
    // as it is, from a missing one, which gives "Nothing Here".
    ClipboardItem emptyText = ClipboardItem::fromText("x");
    emptyText.text = QString();
    ClipboardItem missingText = ClipboardItem::fromText("x");
    missingText.text = std::nullopt;
    ClipboardItem missingUrl = ClipboardItem::fromUrl("https://example.org");
    missingUrl.url = std::nullopt;
    const Case cases[] = {
        {"text", ClipboardItem::fromText("hello <b>there</b>"), "hello <b>there</b>"},
        {"empty text", emptyText, ""},
        {"missing text", missingText, "Nothing Here"},
        {"url", ClipboardItem::fromUrl("https://example.org/a"), "https://example.org/a"},
        {"missing url", missingUrl, "Nothing Here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> content(previewContentFor(c.item, false, {}));
        auto *text = dynamic_cast<TextPreview *>(content.get());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->textLabel()->text(), c.shown);
        // Left to detect the format itself, a QLabel would take "hello <b>there</b>" for markup
        // and drop the tags from view.
        EXPECT_EQ(text->textLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(text->textLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
}

TEST_F(PreviewPageTest, ColourTextLiesOnItsColour) {
    const ClipboardItem item = ClipboardItem::fromText("#ff0000", TextCategory::color);
    TextPreview preview(item, true);
    EXPECT_EQ(preview.fillColor(), QColor(255, 0, 0));
    EXPECT_NE(preview.textLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(PreviewPageTest, FileShowsItsNameTypeAndSize) {
    const ClipboardItem item = localFile("a-long-file-name.pdf", "application/pdf");
    FilePreview preview(item, false, {});
    preview.resize(600, 400);
    preview.show();
    EXPECT_EQ(preview.nameLabel()->text(), "a-long-file-name.pdf");
    EXPECT_EQ(preview.nameLabel()->toolTip(), "");
    ASSERT_TRUE(preview.mimeLabel());
    EXPECT_EQ(preview.mimeLabel()->text(), "(application/pdf)");
    ASSERT_TRUE(preview.sizeLabel());
    EXPECT_EQ(preview.sizeLabel()->text(), "1.5 KB");
    EXPECT_TRUE(preview.openButton());

    FilePreview remote(waitingForDownload(item), false, {});
    EXPECT_FALSE(remote.openButton());
    // Without a name the label stays, with an empty text, while the labels of type and size are
    // not made at all and their getters return null. A caller has to check those two before use.
    ClipboardItem bare = item;
    bare.fileName = std::nullopt;
    bare.fileMimeType = std::nullopt;
    bare.fileSize = std::nullopt;
    FilePreview nameless(bare, false, {});
    EXPECT_EQ(nameless.nameLabel()->text(), "");
    EXPECT_FALSE(nameless.mimeLabel());
    EXPECT_FALSE(nameless.sizeLabel());
}

// A name longer than the card is cut in the middle, so that its start and its extension show,
// and the whole name, shown as it is, is the tool tip; a name that fits is shown whole.
TEST_F(PreviewPageTest, ALongFileNameIsCutInTheMiddleWithTheWholeNameAsItsToolTip) {
    const QString name = QStringLiteral("report-2024-<b>quarterly-figures-for-the-board-final.pdf");
    FilePreview preview(localFile(name, "application/pdf"), true, {});
    preview.resize(240, 400);
    preview.show();
    // The cut depends on the width the layout gives the label, so the pending resize has to be
    // handled before the text is read.
    QApplication::processEvents();
    MiddleElidedLabel *label = preview.nameLabel();
    EXPECT_LE(label->width(), 240);
    const QString shown = label->text();
    EXPECT_NE(shown, name);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("report-20"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".pdf"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The tool tip says the name as it is: its markup is shown, not applied.
    QTextDocument tip;
    // Qt reads a tool tip as markup when it looks like some, so the name has to be escaped in it.
    // Parsing the tip the same way gives back "<b>" from "&lt;b&gt;"; an unescaped name would lose
    // the tag and differ.
    tip.setHtml(label->toolTip());
    EXPECT_EQ(tip.toPlainText(), name);

    // 1000 pixels hold the whole name. It can come back only if the label kept it and cuts anew
    // when its width changes, not from the text already cut.
    preview.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->toolTip(), "");
}

TEST(FileSize, WholeBytesThenOneDecimalInTheLargestUnitBelow1024) {
    struct Case {
        qint64 bytes;
        const char *text;
    };
    // Below 1024 the bytes are whole, without a decimal: 22 gives "22 B". From there on the number
    // is divided until it fits: 23068672 / 1024 / 1024 = 22.0 MB. The LL suffix keeps the last
    // product in 64 bits, where int would overflow.
    const Case cases[] = {
        {0, "0 B"},
        {22, "22 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1.0 MB"}, // 1023.999 KB rounds up into the next unit
        {23068672, "22.0 MB"},
        {1073741824, "1.0 GB"},
        {5LL * 1024 * 1024 * 1024 * 1024, "5.0 TB"},
    };
    for (const Case &c : cases) EXPECT_EQ(formatFileSize(c.bytes), c.text) << c.bytes;
}

TEST_F(PreviewPageTest, MediaSourceAndOverlayByFileAndType) {
    ClipboardItem image = localImage();
    MediaPreview shown(image, false, {});
    EXPECT_EQ(shown.source(), MediaSource::file);
    EXPECT_EQ(shown.image().size(), QSize(40, 20)); // full resolution
    EXPECT_EQ(shown.overlay(), MediaOverlay::imageIcon);

    // With the local file gone, the sources are tried in order: the blur hash if there is one that
    // can be decoded, and the blurred asset otherwise. "bad" is too short for a blur hash, which
    // takes at least six characters.
    ClipboardItem hashed = waitingForDownload(image);
    hashed.imgBlurHash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
    EXPECT_EQ(MediaPreview(hashed, true, {}).source(), MediaSource::blurHash);
    hashed.imgBlurHash = QStringLiteral("bad");
    EXPECT_EQ(MediaPreview(hashed, true, {}).source(), MediaSource::blurredAsset);
    EXPECT_FALSE(MediaPreview(hashed, true, {}).image().isNull());

    const QString svgPath = writeTestFile(
        dir, "drawing.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
    ClipboardItem svg = ClipboardItem::fromMedia(svgPath, ".svg", "image/svg+xml", QString("drawing"), 90);
    EXPECT_EQ(MediaPreview(svg, false, {}).source(), MediaSource::vector);

    struct Case {
        QString mime;
        bool local;
        MediaOverlay overlay;
    };
    const Case cases[] = {{"image/gif", true, MediaOverlay::imageIcon},
                          {"video/mp4", true, MediaOverlay::openButton},
                          {"video/mp4", false, MediaOverlay::videoIcon},
                          {"audio/ogg", true, MediaOverlay::audioIcon},
                          {"application/zip", true, MediaOverlay::none}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mime.toStdString());
        // The item still comes from the PNG and changes only its MIME type, so the overlay follows
        // the type the item states. A video shows the open button when its file is local and the
        // plain video icon when it is not.
        ClipboardItem item = image;
        item.fileMimeType = c.mime;
        if (!c.local) item = waitingForDownload(item);
        EXPECT_EQ(mediaOverlayFor(item), c.overlay);
    }
}

TEST_F(PreviewPageTest, ActionsBarButtonsInOrderPerKind) {
    ClipboardItem downloading = waitingForDownload(localFile("remote.txt", "text/plain"));
    downloading.downloading = true;
    struct Case {
        const char *name;
        ClipboardItem item;
        QStringList tooltips;
    };
    // The lists are compared whole, so a button too many or out of place fails as well. Opening
    // and exporting need a local file, and a file that is still in the drive offers the download
    // in place of copying and sharing.
    const Case cases[] = {
        {"text", ClipboardItem::fromText("t"), {"Copy to Clipboard", "Share", "Delete"}},
        {"url",
         ClipboardItem::fromUrl("https://example.org"),
         {"Copy to Clipboard", "Share", "Open in browser", "Delete"}},
        {"local file",
         localFile("notes.txt", "text/plain"),
         {"Copy to Clipboard", "Share", "Open", "Export", "Delete"}},
        {"local media", localImage(), {"Copy to Clipboard", "Share", "Open", "Export", "Delete"}},
        {"file in the drive",
         waitingForDownload(localFile("r.txt", "text/plain")),
         {"Downloading for offline", "Delete"}},
        {"file downloading", downloading, {"Downloading", "Delete"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PreviewActionsBar bar(c.item, {}, {});
        QStringList tooltips;
        for (QToolButton *button : bar.buttons()) tooltips << button->toolTip();
        EXPECT_EQ(tooltips, c.tooltips);
        // button() gives null for an action the bar does not have, which is so for the items that
        // need no download. A running download disables the button, so that a click cannot start
        // it twice.
        if (QToolButton *download = bar.button(PreviewAction::download)) {
            EXPECT_EQ(download->isEnabled(), !c.item.downloading);
        }
    }
}

TEST_F(PreviewPageTest, DownloadClosesThePreviewAtOnce) {
    int closed = 0;
    bool downloadAsked = false;
    CardActions actions;
    // The callback notes the request and finishes no download. The close counted right after the
    // click therefore cannot have waited for one.
    actions.downloadItemFile = [&](QWidget *, ClipboardItem) { downloadAsked = true; };
    PreviewActionsBar bar(waitingForDownload(localFile("r.txt", "text/plain")), actions, [&] { ++closed; });
    bar.button(PreviewAction::download)->click();
    EXPECT_TRUE(downloadAsked);
    EXPECT_EQ(closed, 1);
}

TEST_F(PreviewPageTest, LayoutOnEachSideOfTheCompactWidth) {
    ClipboardItem stored = ClipboardItem::fromText("shown large");
    db->clipboardItems().put(stored);
    const qint64 id = stored.id;
    // 576 is the last compact width and 577 the first wide one.
    for (const int width : {576, 577}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 800);
        Router router(appRouteTable());
        RouterView view(&router, &window);
        int closed = 0;
        view.setPageBuilder(routes::preview,
                            [&](const RouteMatch &match) { return buildPreviewRoutePage(match, services(&closed)); });
        window.show();
        router.push(routes::preview, {{"id", QString::number(id)}});
        PreviewRoutePage *route = nullptr;
        // Two waits for two steps: first the router shows the route's page, then that page reads
        // the item from the database and builds the preview. Until the read is done, page() is
        // null.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (route = qobject_cast<PreviewRoutePage *>(view.currentPage())) != nullptr; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return route->page() != nullptr; }, 10000));
        PreviewPage *page = route->page();
        EXPECT_EQ(page->isCompact(), width == 576);
        if (width == 576) {
            ASSERT_TRUE(page->titleLabel());
            EXPECT_EQ(page->titleLabel()->text(), "Preview");
            page->closeButton()->click();
            EXPECT_EQ(closed, 1);
        } else {
            EXPECT_FALSE(page->titleLabel());
            EXPECT_EQ(page->sizeHint(), QSize(950, 600));
            EXPECT_EQ(route->sizeHint(), QSize(950, 600));
        }
    }
}

TEST_F(PreviewPageTest, PanelNamesTheItemsCollection) {
    ClipCollection trips;
    trips.title = QStringLiteral("Trips");
    trips.emoji = QStringLiteral("🚲");
    db->clipCollections().put(trips);
    PreviewServices s = services();
    s.collections = std::make_shared<ClipCollectionRepository>(nullptr, collections);
    ClipboardItem inTrips = ClipboardItem::fromText("ticket");
    inTrips.collectionId = trips.id;
    PreviewPage page(inTrips, false, s);
    // The name is looked up by the id and arrives later, so the row may still be empty right after
    // the page is built.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.editPanel()->collectionRow()->text().isEmpty(); }, 10000));
    EXPECT_EQ(page.editPanel()->collectionRow()->text(), "🚲 Trips");
    EXPECT_EQ(page.editPanel()->collectionRow()->textFormat(), Qt::PlainText);

    PreviewPage loose(ClipboardItem::fromText("no collection"), false, s);
    EXPECT_EQ(loose.editPanel()->collectionRow()->text(), "No collection");
}

// The row's choice is what "Save" writes: another collection, or none.
TEST_F(PreviewPageTest, SaveWritesTheCollectionTheChooserRowChose) {
    ClipCollection trips, work;
    trips.title = QStringLiteral("Trips");
    work.title = QStringLiteral("Work");
    work.serverId = 77;
    db->clipCollections().put(trips);
    db->clipCollections().put(work);
    struct Case {
        const char *name;
        Opt<qint64> chosen;
        Opt<qint64> chosenServerId;
    };
    // Work has a server id, so the first case shows both ids being written; the second starts in
    // Trips and must end with both empty.
    for (const Case &row : {Case{"another collection", work.id, work.serverId}, Case{"none", {}, {}}}) {
        SCOPED_TRACE(row.name);
        ClipboardItem item = ClipboardItem::fromText("ticket");
        item.collectionId = trips.id;
        db->clipboardItems().put(item);

        PreviewServices s = services();
        PreviewServices::CollectionChanged changed;
        QWidget *shownRow = nullptr;
        // The page calls this while it is being built and hands over tell, through which the row
        // reports a choice. The test keeps it and plays the chooser's part.
        s.collectionRow = [&](const ClipboardItem &forItem, PreviewServices::CollectionChanged tell) {
            EXPECT_EQ(forItem.collectionId, trips.id);
            changed = std::move(tell);
            shownRow = new QWidget;
            return shownRow;
        };
        PreviewPage page(item, false, s);
        ASSERT_TRUE(changed);
        EXPECT_EQ(page.editPanel()->collectionChooserRow(), shownRow);
        // The page is not shown, so isVisible() would be false for any row. isVisibleTo() asks
        // whether the row would be visible if the panel were.
        EXPECT_FALSE(page.editPanel()->collectionRow()->isVisibleTo(page.editPanel()));

        changed(row.chosen, row.chosenServerId);
        QTest::mouseClick(page.editPanel()->saveButton(), Qt::LeftButton);
        // The click starts the save and does not wait for it. The row still holds trips.id at
        // first, so the wait cannot end before the choice is written, for "none" either.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto stored = db->clipboardItems().get(item.id);
                return stored && stored->collectionId == row.chosen;
            },
            10000));
        EXPECT_EQ(db->clipboardItems().get(item.id)->serverCollectionId, row.chosenServerId);
    }
}

TEST_F(PreviewPageTest, RouteKeepsItsRingWithoutTheItem) {
    PreviewServices s = services();
    PreviewRoutePage route(123456, s);
    route.show();
    // page() is null before the read as well, so the check below says something only once the read
    // is known to be over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return route.hasRead(); }, 10000));
    EXPECT_FALSE(route.page());
    EXPECT_FALSE(route.spinner()->isHidden());
}

} // namespace
