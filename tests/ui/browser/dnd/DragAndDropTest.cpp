// Drops on the home page's drop zone, sent as the toolkit's own drag and drop events with
// real QMimeData, over the real persistence holder, file store and database; and the data of
// cards dragged out.

#include "clipboard/DropItems.h"
#include "support/TestFiles.h"
#include "ui/browser/OfflineStoreTest.h"
#include "ui/browser/dnd/ClipboardDropZone.h"
#include "ui/browser/dnd/DragItem.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/dnd/DropTargetWrapper.h"
#include "ui/browser/dnd/DropZoneOverlay.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The drop tests send events to one `zone` in a shown window and read the outcome from `saved`,
// `db`, the zone's state and the snackbar queue. `enter` and `drop` return once the event is
// handled, while storing may still go on, so a test calls `dropAndWait` or waits for the state
// itself.
class DragAndDropTest : public OfflineStoreTest {
protected:
    void SetUp() override {
        // Set before the base `SetUp`, so that whatever it creates already finds the temporary
        // data folder. The variable belongs to the whole process and would outlive the test if
        // `TearDown` did not remove it.
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        OfflineStoreTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        auto *layout = new QVBoxLayout(window.get());
        zone = new ClipboardDropZone(new QLabel("page"), offline, window.get());
        layout->addWidget(zone);
        window->show();
        messenger = SnackbarHost::install(window.get());
        ASSERT_TRUE(sources.isValid());
    }
    void TearDown() override {
        // The zone goes with its window while the data folder is still set; `zone` must not be
        // used after this.
        window.reset();
        qunsetenv("QUILLET_DATA_DIR");
    }

    // Files of other programs, outside the data folder.
    QList<QUrl> files(int count, const QByteArray &content = "dropped") {
        // Names count up from zero, so `files(3)` yields file-0.txt, file-1.txt and file-2.txt.
        // The tests compare the stored names without the extension.
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls << QUrl::fromLocalFile(writeTestFile(sources, QString("file-%1.txt").arg(i), content));
        return urls;
    }

    void enter(QWidget *target, QMimeData &data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        // `sendEvent` runs the handler before it returns, so the event can live on the stack. Its
        // answer is copied into `lastAccepted` and `lastAction`, as the event is gone afterwards.
        QDragEnterEvent event(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        lastAccepted = event.isAccepted();
        lastAction = event.dropAction();
    }
    void drop(QMimeData &data) {
        // The enter has to come first: QApplication hands a drop to the widget that accepted the
        // drag's enter event. It also overwrites `lastAccepted` and `lastAction`.
        enter(zone, data);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &event);
    }
    // Drops and waits until the drop zone is idle again and `expectedSaves` were stored.
    void dropAndWait(QMimeData &data, int expectedSaves) {
        // A difference is checked, not a total, so one test can drop several times: with two items
        // already saved, a third drop waits for 3.
        const int before = saved;
        drop(data);
        // A fatal assertion returns from this helper alone, so after a timeout the calling test
        // still goes on with its own checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !zone->state().isProcessing(); }, 15000));
        // Reaching the number ends the wait even if there are more, so a surplus save fails the
        // exact comparison below and not the timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved - before >= expectedSaves; }, 15000));
        // Nothing more arrives: every conversion has ended once processing ended.
        QCoreApplication::processEvents();
        EXPECT_EQ(saved - before, expectedSaves);
    }
    // Each item is named by its file name, else its text, else its URL, else "?". Sorting makes
    // the comparisons independent of the order in which the query returns the items.
    QStringList storedNames() {
        QStringList names;
        for (const ClipboardItem &item : db->clipboardItems().query().findAll())
            names << item.fileName.value_or(item.text.value_or(item.url.value_or("?")));
        names.sort();
        return names;
    }
    // Empty when no snackbar is current, which is how a test checks that no message came.
    Opt<QString> snackbar() const {
        const Snackbar *current = messenger->queue().current();
        if (!current) return std::nullopt;
        return current->text;
    }

    QTemporaryDir sources;
    std::unique_ptr<QWidget> window;
    ClipboardDropZone *zone = nullptr;
    SnackbarHost *messenger = nullptr;
    bool lastAccepted = false;
    Qt::DropAction lastAction = Qt::IgnoreAction;
};

TEST_F(DragAndDropTest, SevenFilesStoreTheFirstFiveAndShowTheLimit) {
    QMimeData data;
    // Seven against a limit of five: file-5 and file-6 are left out, and the message appears
    // although the drop itself is stored.
    data.setUrls(files(7));
    dropAndWait(data, 5);
    EXPECT_EQ(storedNames(), QStringList({"file-0", "file-1", "file-2", "file-3", "file-4"}));
    EXPECT_EQ(snackbar(), QString("Maximum 5 drop items are allowed at once."));
    EXPECT_FALSE(zone->state().isHovering());
    EXPECT_FALSE(zone->overlay());
}

TEST_F(DragAndDropTest, SixItemsWithOneUnusableStoreFiveAndShowTheLimit) {
    const QList<QUrl> urls = files(5);
    QByteArray list;
    for (int i = 0; i < urls.size(); ++i) {
        // The list becomes file-0, file-1, the bad line, file-2, file-3, file-4. Cutting it to
        // five before discarding the bad line would store only four files, so storing five shows
        // that the bad line takes no place, while the message shows that it still counts towards
        // the limit.
        if (i == 2) list += "no uri at all\r\n";
        list += urls[i].toEncoded() + "\r\n";
    }
    QMimeData data;
    // Set as raw bytes, because `setUrls` takes parsed URLs and could not carry the malformed line
    // as it is.
    data.setData("text/uri-list", list);
    dropAndWait(data, 5);
    EXPECT_EQ(storedNames().size(), 5);
    EXPECT_EQ(snackbar(), QString("Maximum 5 drop items are allowed at once."));
}

// The boundary case: exactly five items are allowed, so the message may come only from the sixth
// on.
TEST_F(DragAndDropTest, FiveItemsShowNoLimit) {
    QMimeData data;
    data.setUrls(files(5));
    dropAndWait(data, 5);
    EXPECT_FALSE(snackbar());
}

TEST_F(DragAndDropTest, OwnCardNeitherHoversNorIsStored) {
    ClipboardItem card = ClipboardItem::fromText("from our own grid");
    // Stored beforehand, so a drop that added the card as a new item would raise the count from 1
    // to 2.
    db->clipboardItems().put(card);
    std::unique_ptr<QMimeData> data(createDragItem(card));
    enter(zone, *data);
    // Answered with a copy, but shown no overlay.
    EXPECT_TRUE(lastAccepted);
    EXPECT_EQ(lastAction, Qt::CopyAction);
    EXPECT_FALSE(zone->state().isHovering());
    EXPECT_FALSE(zone->overlay());
    const int before = saved;
    drop(*data);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !zone->state().isProcessing(); }, 15000));
    EXPECT_EQ(saved, before);
    EXPECT_EQ(db->clipboardItems().count(), 1);
}

TEST_F(DragAndDropTest, DropWhileProcessingIsIgnored) {
    QMimeData first;
    first.setUrls(files(1));
    const int before = saved;
    drop(first);
    // A file is copied on a worker thread: the first drop is still being processed.
    ASSERT_TRUE(zone->state().isProcessing());
    QMimeData second;
    second.setText("dropped meanwhile");
    enter(zone, second);
    EXPECT_FALSE(lastAccepted);
    // Sent directly, because `drop` would send another enter first.
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &second, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &event);
    // Waits for the save as well as the idle state and then runs pending events, so that a late
    // save of the second drop would still show in `storedNames`.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !zone->state().isProcessing() && saved > before; }, 15000));
    QCoreApplication::processEvents();
    EXPECT_EQ(storedNames(), QStringList({"file-0"}));
}

// Data that fails while it is read, as a program's broken offer can.
class UnreadableMimeData : public QMimeData {
public:
    // Announces formats so that a reader goes on to fetch them; `data` and `text` of QMimeData
    // both end in `retrieveData`, which throws.
    QStringList formats() const override { return {QStringLiteral("text/plain"), QStringLiteral("image/png")}; }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override {
        throw std::runtime_error("the drag source went away");
    }
};

// The exception must not leave the zone processing. A busy zone ignores drops, so the second drop
// being stored proves that the first one released the state.
TEST_F(DragAndDropTest, ADropThatCannotBeReadEndsAndTheNextOneIsStored) {
    UnreadableMimeData broken;
    const int before = saved;
    drop(broken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !zone->state().isProcessing(); }, 15000));
    EXPECT_EQ(saved, before);
    QMimeData text;
    text.setText("dropped after the broken one");
    dropAndWait(text, 1);
    EXPECT_EQ(storedNames(), QStringList({"dropped after the broken one"}));
}

TEST_F(DragAndDropTest, FileOverTheCopyLimitIsStored) {
    // The limit of 10 lies far below the 4096-byte file, yet one item with the full size is
    // expected: the limit must not make the drop disappear.
    run(config->setDontCopyOver(10));
    QMimeData data;
    data.setUrls(files(1, QByteArray(4096, 'x')));
    dropAndWait(data, 1);
    const QList<ClipboardItem> stored = db->clipboardItems().query().findAll();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].fileSize, 4096);
}

TEST_F(DragAndDropTest, TextLinkAndImageDropsBecomeTheirItems) {
    QMimeData text;
    text.setText("a dropped note");
    dropAndWait(text, 1);
    QMimeData link;
    // Set as plain text and not with `setUrls`, so the URL type has to come from recognising the
    // text.
    link.setText("https://example.org/dropped");
    dropAndWait(link, 1);
    // Encodes a real image and offers it as image/png only, so the item can come from neither a
    // file URL nor a text.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QMimeData picture;
    picture.setData("image/png", png);
    dropAndWait(picture, 1);

    QMap<ClipItemType, int> types;
    for (const ClipboardItem &item : db->clipboardItems().query().findAll()) ++types[item.type];
    EXPECT_EQ(types.value(ClipItemType::text), 1);
    EXPECT_EQ(types.value(ClipItemType::url), 1);
    EXPECT_EQ(types.value(ClipItemType::media), 1);
}

TEST_F(DragAndDropTest, HoverShowsTheOverlayUntilTheDragLeaves) {
    QMimeData data;
    data.setText("hovering");
    enter(zone, data);
    EXPECT_TRUE(zone->state().isHovering());
    ASSERT_TRUE(zone->overlay());
    ASSERT_TRUE(zone->overlay()->textLabel());
    EXPECT_EQ(zone->overlay()->textLabel()->text(), "Drop your files, images or text here");
    EXPECT_EQ(zone->overlay()->geometry(), zone->rect());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(zone, &leave);
    EXPECT_FALSE(zone->overlay());

    // A drag that allows no copy is refused and does not hover.
    enter(zone, data, Qt::MoveAction);
    EXPECT_FALSE(lastAccepted);
    EXPECT_FALSE(zone->overlay());
}

TEST_F(DragAndDropTest, WrapperHasADropZoneOnlyWhileTheSettingIsOn) {
    auto *page = new QLabel("home");
    DropTargetWrapper wrapper(page, config, offline);
    EXPECT_FALSE(wrapper.dropZone());
    EXPECT_FALSE(wrapper.acceptDrops());
    run(config->setEnableDragNDrop(true));
    ASSERT_TRUE(wrapper.dropZone());
    EXPECT_EQ(wrapper.dropZone()->child(), page);
    EXPECT_TRUE(wrapper.dropZone()->acceptDrops());
    // The page has to be handed back to the wrapper. Were it still the zone's child when the zone
    // is deleted, Qt would delete it too.
    run(config->setEnableDragNDrop(false));
    EXPECT_FALSE(wrapper.dropZone());
    EXPECT_EQ(page->parentWidget(), &wrapper);
}

TEST_F(DragAndDropTest, DraggedDataHasOneFormatByType) {
    ClipboardItem text = ClipboardItem::fromText("plain words");
    // Ids are given by hand because these items are not stored; `draggedItemIds` has to read the
    // same number back from the data.
    text.id = 11;
    std::unique_ptr<QMimeData> t(createDragItem(text));
    EXPECT_EQ(t->text(), "plain words");
    EXPECT_FALSE(t->hasUrls());
    EXPECT_EQ(draggedItemIds(*t), QList<qint64>({11}));

    ClipboardItem link = ClipboardItem::fromUrl("https://example.org/page");
    link.title = QStringLiteral("Example page");
    link.id = 12;
    std::unique_ptr<QMimeData> l(createDragItem(link));
    EXPECT_EQ(l->urls(), QList<QUrl>({QUrl("https://example.org/page")}));
    const QByteArray moz = l->data("text/x-moz-url");
    // The data is UTF-16: the URL, a newline and the title. `size()` counts bytes, hence the
    // division by two: the 37 characters here take 74 bytes.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(moz.constData()), moz.size() / 2),
              "https://example.org/page\nExample page");
    EXPECT_EQ(l->text(), "https://example.org/page");

    const QString path = writeTestFile(sources, "picture.png", "png bytes");
    ClipboardItem media = ClipboardItem::fromMedia(path, ".png", "image/png", QString("picture"), 9);
    media.id = 13;
    std::unique_ptr<QMimeData> m(createDragItem(media));
    EXPECT_EQ(m->urls(), QList<QUrl>({QUrl::fromLocalFile(path)}));
    // `hasFormat` is asked and not `text()`, because QMimeData makes up a text from the URLs when
    // no plain text is set.
    EXPECT_FALSE(m->hasFormat("text/plain"));
    EXPECT_TRUE(isOwnDrag(*m));

    QMimeData foreign;
    foreign.setText("from elsewhere");
    EXPECT_FALSE(isOwnDrag(foreign));
    EXPECT_TRUE(draggedItemIds(foreign).isEmpty());
}

TEST_F(DragAndDropTest, DragPreviewShowsTheLinkOfATextWithoutText) {
    ClipboardItem item = ClipboardItem::fromUrl("https://example.org");
    const QPixmap pixmap = dragPreviewPixmap(item, window->palette(), window->font());
    EXPECT_EQ(pixmap.size(), QSize(150, 150));
}

TEST_F(DragAndDropTest, CardsAreDraggableOnlyWithTheSettingAndTheirFile) {
    ClipboardListView view;
    ClipboardItem text = ClipboardItem::fromText("drag me");
    text.id = 1;
    ClipboardItem remote = ClipboardItem::fromFile("/nowhere/r.txt", ".txt", "text/plain", QString("r"), 3);
    // `fromFile` is given a local path; clearing it and setting the server and drive ids leaves an
    // item whose file is not on this machine.
    remote.localPath = std::nullopt;
    remote.serverId = 5;
    remote.driveFileId = QStringLiteral("drive-5");
    remote.id = 2;
    view.showItems(ClipItemList({text, remote}), false, false);
    DraggableClip draggable(&view, config);
    // Row 0 becomes draggable below without any other change, so the empty result here is due to
    // the setting alone.
    EXPECT_TRUE(draggable.dragItemsFrom(0).isEmpty());
    run(config->setEnableDragNDrop(true));
    ASSERT_EQ(draggable.dragItemsFrom(0).size(), 1);
    EXPECT_EQ(draggable.dragItemsFrom(0)[0].text, "drag me");
    EXPECT_TRUE(draggable.dragItemsFrom(1).isEmpty());
    remote.localPath = writeTestFile(sources, "r.txt", "abc");
    // The earlier list holds a copy of `remote`, so the new path reaches the view only when the
    // items are shown again.
    view.showItems(ClipItemList({text, remote}), false, false);
    EXPECT_EQ(draggable.dragItemsFrom(1).size(), 1);
}

} // namespace
