// Cards dragged with the mouse on the X server (the run with QUILLET_TEST_PLATFORM=xcb): the
// pointer is moved by xdotool from a card of a real grid to a second window of the test, which
// records what it was given; and files dragged from that window onto the home page's drop zone
// are stored.

#include "support/TestFiles.h"
#include "ui/browser/OfflineStoreTest.h"
#include "ui/browser/dnd/DragItem.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/dnd/DropTargetWrapper.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// A window of another program: it takes any drop and keeps a copy of its data.
class DropRecorder : public QWidget {
public:
    // Qt sends drag events only to widgets that accept drops. Accepting the enter and the moves
    // below keeps the drop possible until the button is released.
    DropRecorder() { setAcceptDrops(true); }

    int drops = 0;
    QMap<QString, QByteArray> formats;
    Qt::DropActions offered;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override {
        // Clearing keeps the formats of an earlier card out of the checks for the next. The data
        // is copied inside the handler, because the mime data belongs to the drag and must not be
        // used after the event.
        formats.clear();
        for (const QString &format : event->mimeData()->formats()) formats[format] = event->mimeData()->data(format);
        offered = event->possibleActions();
        event->acceptProposedAction();
        ++drops;
    }
};

// A window of another program that starts a drag of `data` when pressed and moved.
class DragSource : public QWidget {
public:
    // A factory and not a fixed object: QDrag takes ownership of its data, so each drag needs a
    // fresh one.
    std::function<QMimeData *()> data;

protected:
    void mouseMoveEvent(QMouseEvent *event) override {
        // `exec` runs its own event loop, so more moves can arrive before it returns; the flag
        // stops them from starting a second drag.
        if (!(event->buttons() & Qt::LeftButton) || m_dragging) return;
        m_dragging = true;
        auto *drag = new QDrag(this);
        drag->setMimeData(data());
        drag->exec(Qt::CopyAction | Qt::MoveAction);
        m_dragging = false;
    }

private:
    bool m_dragging = false;
};

// The mouse is driven by a separate process, while both windows live in this one. A test therefore
// starts the tool and keeps the event loop running in `qWaitFor`, where the drag takes place.
class DragOutX11Test : public OfflineStoreTest {
protected:
    void SetUp() override {
        // A skip returns before anything is set up. GoogleTest still calls `TearDown`, where
        // removing a variable that was not set does no harm.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "runs on the xcb platform only";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        OfflineStoreTest::SetUp();
        run(config->setEnableDragNDrop(true));
        ASSERT_TRUE(sources.isValid());
    }
    void TearDown() override { qunsetenv("QUILLET_DATA_DIR"); }

    static void place(QWidget &window, const QRect &geometry) {
        // Without a window manager the window gets no frame and stays where it is put, which the
        // pointer positions rely on. The flag comes before `show`, since changing it on a shown
        // window hides it.
        window.setWindowFlag(Qt::BypassWindowManagerHint);
        window.setGeometry(geometry);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Presses the left button at `from`, moves in steps to `to` and lets go there.
    static void dragWithTheMouse(QProcess &tool, QPoint from, QPoint to) {
        QStringList args{"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
        for (int step = 1; step <= 8; ++step) {
            // Eight equal steps: from x 100 to x 500 the stops are 150, 200 and so on up to 500.
            // Gradual moves carry the pointer past the distance at which a drag begins.
            const QPoint at = from + (to - from) * step / 8;
            args << "mousemove" << QString::number(at.x()) << QString::number(at.y());
        }
        // Two pixels on and back again, so the target sees motion with the pointer already inside
        // it before the button goes up.
        args << "mousemove" << QString::number(to.x() + 2) << QString::number(to.y() + 2);
        args << "mousemove" << QString::number(to.x()) << QString::number(to.y()) << "mouseup"
             << "1";
        // Only starts the tool. The caller has to keep `tool` alive during the drag, because
        // destroying a running QProcess kills it.
        tool.start(QStringLiteral("xdotool"), args);
        ASSERT_TRUE(tool.waitForStarted(5000));
    }

    QTemporaryDir sources;
};

TEST_F(DragOutX11Test, CardsGiveAnotherWindowTheirTextLinkOrFile) {
    const QString picture = writeTestFile(sources, "picture.png", "png bytes");
    ClipboardItem text = ClipboardItem::fromText("dragged words");
    ClipboardItem link = ClipboardItem::fromUrl("https://example.org/dragged");
    link.title = QStringLiteral("Dragged page");
    ClipboardItem media = ClipboardItem::fromMedia(picture, ".png", "image/png", QString("picture"), 9);
    text.id = 21;
    link.id = 22;
    media.id = 23;

    ClipboardListView view;
    view.showItems(ClipItemList({text, link, media}), false, false);
    DraggableClip draggable(&view, config);
    place(view, QRect(0, 0, 420, 700));
    DropRecorder target;
    // The windows stand apart, the view at x 0 to 419 and the target from x 600 on, so the view
    // does not cover the release point.
    place(target, QRect(600, 100, 200, 200));

    struct Case {
        int row;
        QString format;
        QByteArray value;
    };
    const Case cases[] = {
        {0, "text/plain", "dragged words"},
        {1, "text/uri-list", "https://example.org/dragged\r\n"},
        {2, "text/uri-list", QUrl::fromLocalFile(picture).toEncoded() + "\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const QRect card = view.visualRect(view.model()->index(c.row, 0));
        ASSERT_TRUE(card.isValid());
        // `visualRect` is in viewport coordinates, so the mapping starts from the viewport and not
        // from the view.
        const QPoint from = view.viewport()->mapToGlobal(card.center());
        const int before = target.drops;
        QProcess tool;
        dragWithTheMouse(tool, from, target.mapToGlobal(target.rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.drops > before; }, 15000));
        // Lets the tool exit before the next round starts another one that moves the same pointer.
        tool.waitForFinished(5000);
        EXPECT_EQ(target.formats.value(c.format), c.value);
        // The recorder would take a move as well, so this shows that the card itself offers
        // nothing but a copy.
        EXPECT_EQ(target.offered, Qt::CopyAction);
        // The id travels as decimal text, "21" for the first card.
        const QByteArray id = QByteArray::number(view.clipModel()->itemAt(c.row)->id);
        EXPECT_EQ(target.formats.value(kDragItemIdMimeType), id);
        if (c.row == 1) {
            const QByteArray moz = target.formats.value("text/x-moz-url");
            EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(moz.constData()), moz.size() / 2),
                      "https://example.org/dragged\nDragged page");
        }
        if (c.row == 2) {
            EXPECT_FALSE(target.formats.contains("text/plain"));
        }
    }
}

TEST_F(DragOutX11Test, FilesDraggedFromAnotherWindowAreStored) {
    const QString file = writeTestFile(sources, "dragged-in.txt", "from another program");
    // Built after `SetUp` switched the setting on, so the wrapper has a drop zone without any
    // further change.
    DropTargetWrapper home(new QLabel("home"), config, offline);
    place(home, QRect(0, 0, 400, 400));
    DragSource source;
    source.data = [file] {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        return data;
    };
    place(source, QRect(600, 100, 150, 150));
    QProcess tool;
    dragWithTheMouse(tool, source.mapToGlobal(source.rect().center()), home.mapToGlobal(home.rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved == 1; }, 15000));
    tool.waitForFinished(5000);
    const QList<ClipboardItem> stored = db->clipboardItems().query().findAll();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].type, ClipItemType::file);
    EXPECT_EQ(stored[0].fileName, QStringLiteral("dragged-in"));
}

} // namespace
