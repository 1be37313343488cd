// Collections with the real program in the local mode: the user creates "Work" with the
// default emoji, moves a copied text into it through the card's "Change Collection", opens
// the collection, and finds it all again after a restart.

#include "AppProcess.h"
#include "desktop/PackageInfo.h"
#include "support/AwaitTask.h"
#include "support/X11TestSupport.h"

#include <QRegularExpression>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

using CollectionsEndToEndTest = WindowManagedAppTest;

// Pointer presses at a place of the window: from its top left corner, or from its centre
// where the dialogs sit (they are centred and of a fixed size).
struct Window {
    QByteArray id;
    QSize size;

    static Window find() {
        Window w;
        w.id = visibleWindow();
        const QByteArray geometry = runTool("xdotool", {"getwindowgeometry", QString::fromLatin1(w.id)});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(QString::fromLatin1(geometry));
        if (m.hasMatch()) w.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        return w;
    }
    void press(QPoint at, const char *button = "1") const {
        runTool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(id)});
        pressWithoutFocus(at, button);
    }
    // For a press into a popup menu, which a change of the focus would close.
    void pressWithoutFocus(QPoint at, const char *button = "1") const {
        runTool("xdotool", {"mousemove", "--window", QString::fromLatin1(id), QString::number(at.x()),
                            QString::number(at.y()), "click", button});
    }
    // Opens the context menu at `at` and waits until its popup window shows.
    bool openMenu(QPoint at) const {
        const auto visible = [] { return runTool("xdotool", {"search", "--onlyvisible", "--name", ""}).count('\n'); };
        const qsizetype before = visible();
        press(at, "3");
        return waitUntil([&] { return visible() > before; }, std::chrono::milliseconds(10000));
    }
    void pressFromCentre(QPoint offset) const { press(QPoint(size.width() / 2, size.height() / 2) + offset); }
    void key(const QString &keys) const {
        runTool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(id)});
        runTool("xdotool", {"key", keys});
    }
    void type(const QString &text) const { runTool("xdotool", {"type", "--delay", "30", text}); }
};

// Places on the wide layout of the window (the navigation rail at the left).
const QPoint kCreateButton(40, 123);          // the rail's floating button on the collections tab
const QPoint kFirstTile(280, 84);             // the first collection tile
const QPoint kFirstCard(200, 160);            // the first card of the home grid
const QPoint kChangeCollectionEntry(90, 145); // from the pointer: the fourth entry of a text's menu
const QPoint kTitleField(0, -80);             // from the centre: the editor's "Title"
const QPoint kSaveButton(218, 246);           // from the centre: the editor's "Save"
const QPoint kFirstChooserRow(-210, -183);    // from the centre: the chooser's first row

TEST_F(CollectionsEndToEndTest, ACollectionMadeAndFilledInTheAppSurvivesARestart) {
    chooseLocalMode(environment);
    const auto itemsOf = [&](qint64 collectionId) {
        QList<ClipboardItem> members;
        for (const ClipboardItem &item : storedItemsIn(dataFolder()))
            if (item.collectionId == collectionId) members << item;
        return members;
    };
    const QString text = QStringLiteral("notes of the Monday meeting");
    {
        AppProcess app(environment);
        app.start();
        ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
        const Window window = Window::find();
        ASSERT_FALSE(window.id.isEmpty());
        ASSERT_TRUE(window.size.isValid());

        {
            OwnerProcess copier;
            ASSERT_TRUE(copier.startXclip(text.toUtf8()));
            ASSERT_TRUE(waitUntil(
                [&] {
                    const QList<ClipboardItem> items = storedItemsIn(dataFolder());
                    return !items.isEmpty() && items.first().text == text;
                },
                std::chrono::milliseconds(20000)))
                << app.log().toStdString();
        }

        // Ctrl+C opens the collections tab; its button the editor for a new collection.
        window.key(QStringLiteral("ctrl+c"));
        ASSERT_TRUE(app.waitForLog("go /collections")) << app.log().toStdString();
        window.press(kCreateButton);
        ASSERT_TRUE(app.waitForLog("go /collections/write/new")) << app.log().toStdString();
        window.pressFromCentre(kTitleField);
        window.type(QStringLiteral("Work"));
        window.pressFromCentre(kSaveButton);
        ASSERT_TRUE(app.waitForLog("pop back to /collections")) << app.log().toStdString();
        ASSERT_TRUE(
            waitUntil([&] { return storedCollectionsIn(dataFolder()).size() == 1; }, std::chrono::milliseconds(20000)));
        const ClipCollection work = storedCollectionsIn(dataFolder()).first();
        EXPECT_EQ(work.title, "Work");
        EXPECT_EQ(work.emoji, "🏆");
        EXPECT_EQ(work.userId, "local_user");
        EXPECT_EQ(work.deviceId, readDeviceId());
        EXPECT_FALSE(work.description.has_value());

        // Home, the card's menu, "Change Collection", the collection.
        window.key(QStringLiteral("ctrl+d"));
        ASSERT_TRUE(waitUntil([&] { return app.log().count("go /home") >= 2; }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();
        ASSERT_TRUE(window.openMenu(kFirstCard));
        window.pressWithoutFocus(kFirstCard + kChangeCollectionEntry);
        // The chooser opens inside the window, before the next press reaches it.
        window.pressFromCentre(kFirstChooserRow);
        ASSERT_TRUE(waitUntil([&] { return !itemsOf(work.id).isEmpty(); }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();

        // The tile opens the collection's page.
        window.key(QStringLiteral("ctrl+c"));
        ASSERT_TRUE(
            waitUntil([&] { return app.log().count("go /collections\n") >= 2; }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();
        window.press(kFirstTile);
        ASSERT_TRUE(app.waitForLog(QStringLiteral("go /collections/%1").arg(work.id).toUtf8()))
            << app.log().toStdString();
        EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    }

    AppProcess again(environment);
    again.start();
    ASSERT_TRUE(again.waitForLog("go /home")) << again.log().toStdString();
    const Window window = Window::find();
    window.key(QStringLiteral("ctrl+c"));
    ASSERT_TRUE(again.waitForLog("go /collections")) << again.log().toStdString();
    const QList<ClipCollection> collections = storedCollectionsIn(dataFolder());
    ASSERT_EQ(collections.size(), 1);
    window.press(kFirstTile);
    ASSERT_TRUE(again.waitForLog(QStringLiteral("go /collections/%1").arg(collections.first().id).toUtf8()))
        << "the tile is there after the restart\n"
        << again.log().toStdString();
    const QList<ClipboardItem> members = itemsOf(collections.first().id);
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.first().text, text);
}

} // namespace
