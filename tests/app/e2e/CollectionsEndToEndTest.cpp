// Collections with the real program in the local mode: the user creates "Work" with the
// default emoji, moves a copied text into it through the card's "Change Collection", opens
// the collection, and finds it all again after a restart.

#include "AppProcess.h"
#include "desktop/PackageInfo.h"
#include "support/AwaitTask.h"
#include "support/X11TestSupport.h"

using namespace quillet;
using namespace quillet::testsupport;

namespace {

using CollectionsEndToEndTest = WindowManagedAppTest;

// The test copies a single text, so index 0 is that text's card.
const QString kFirstCard = QStringLiteral("clipboardListView[0]");
const QString kChangeCollection = QStringLiteral("contextMenu#Change Collection");

TEST_F(CollectionsEndToEndTest, ACollectionMadeAndFilledInTheAppSurvivesARestart) {
    chooseLocalMode(environment);
    // Reads the stored items afresh on each call, so it can be polled while the program writes,
    // and it serves the check after the restart as well.
    const auto itemsOf = [&](qint64 collectionId) {
        QList<ClipboardItem> members;
        for (const ClipboardItem &item : storedItemsIn(dataFolder()))
            if (item.collectionId == collectionId) members << item;
        return members;
    };
    const QString text = QStringLiteral("notes of the Monday meeting");
    {
        // Lives only in this block, so the first program is gone before the second one starts on
        // the same environment and data folder.
        AppProcess app(environment);
        app.start();
        ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
        const ProgramWindow window = ProgramWindow::find();
        ASSERT_FALSE(window.id.isEmpty());

        {
            // An X11 selection is served by its owner, so the copier has to stay alive until the
            // program has stored the text.
            OwnerProcess copier;
            ASSERT_TRUE(copier.startXclip(text.toUtf8()));
            ASSERT_TRUE(waitUntil(
                [&] {
                    const QList<ClipboardItem> items = storedItemsIn(dataFolder());
                    // The emptiness check comes first because first() must not be called on an
                    // empty list.
                    return !items.isEmpty() && items.first().text == text;
                },
                std::chrono::milliseconds(20000)))
                << app.log().toStdString();
        }

        // Ctrl+C opens the collections tab; its button the editor for a new collection.
        window.key(QStringLiteral("ctrl+c"));
        ASSERT_TRUE(app.waitForLog("go /collections")) << app.log().toStdString();
        ASSERT_TRUE(window.press(app, QStringLiteral("collection-fab")));
        ASSERT_TRUE(app.waitForLog("go /collections/write/new")) << app.log().toStdString();
        ASSERT_TRUE(window.press(app, QStringLiteral("collectionTitleField")));
        window.type(QStringLiteral("Work"));
        ASSERT_TRUE(window.press(app, QStringLiteral("collectionSaveButton")));
        ASSERT_TRUE(app.waitForLog("pop back to /collections")) << app.log().toStdString();
        // The log line tells only of the page change, so the stored row is awaited on its own; a
        // size of exactly 1 also makes first() valid below.
        ASSERT_TRUE(
            waitUntil([&] { return storedCollectionsIn(dataFolder()).size() == 1; }, std::chrono::milliseconds(20000)));
        const ClipCollection work = storedCollectionsIn(dataFolder()).first();
        EXPECT_EQ(work.title, "Work");
        // The test types only a title, so the emoji is the one the editor starts with and the
        // description stays unset.
        EXPECT_EQ(work.emoji, "🏆");
        EXPECT_EQ(work.userId, "local_user");
        EXPECT_EQ(work.deviceId, readDeviceId());
        EXPECT_FALSE(work.description.has_value());

        // Home, the card's menu, "Change Collection", the collection.
        window.key(QStringLiteral("ctrl+d"));
        // The log keeps the "go /home" of the start, so waiting for one occurrence would succeed
        // at once; the second one marks this return.
        ASSERT_TRUE(waitUntil([&] { return app.log().count("go /home") >= 2; }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();
        // Button 3 is the right mouse button, which opens the card's context menu.
        ASSERT_TRUE(window.press(app, kFirstCard, "3"));
        ASSERT_TRUE(window.press(app, kChangeCollection, "1", false)) << app.log().toStdString();
        ASSERT_TRUE(app.waitForShown(QStringLiteral("CollectionChooserDialog"))) << app.log().toStdString();
        ASSERT_TRUE(window.press(app, QStringLiteral("collectionChooserList[0]"))) << app.log().toStdString();
        // Polls the database rather than the dialog, so the test goes on only once the item's row
        // carries the collection's id.
        ASSERT_TRUE(waitUntil([&] { return !itemsOf(work.id).isEmpty(); }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();

        // The tile opens the collection's page.
        window.key(QStringLiteral("ctrl+c"));
        // The line break in the pattern leaves out longer routes: "go /collections/write/new" has
        // the same beginning but does not count. The first visit gives 1 and this one 2.
        ASSERT_TRUE(
            waitUntil([&] { return app.log().count("go /collections\n") >= 2; }, std::chrono::milliseconds(20000)))
            << app.log().toStdString();
        ASSERT_TRUE(window.press(app, QStringLiteral("CollectionTile")));
        // The route ends in the stored id, so for id 7 the line would be "go /collections/7".
        ASSERT_TRUE(app.waitForLog(QStringLiteral("go /collections/%1").arg(work.id).toUtf8()))
            << app.log().toStdString();
        EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    }

    AppProcess again(environment);
    again.start();
    ASSERT_TRUE(again.waitForLog("go /home")) << again.log().toStdString();
    const ProgramWindow window = ProgramWindow::find();
    window.key(QStringLiteral("ctrl+c"));
    ASSERT_TRUE(again.waitForLog("go /collections")) << again.log().toStdString();
    // Read again from disk, since `work` ended with the block above; a size of 1 shows the restart
    // neither lost nor doubled the collection.
    const QList<ClipCollection> collections = storedCollectionsIn(dataFolder());
    ASSERT_EQ(collections.size(), 1);
    ASSERT_TRUE(window.press(again, QStringLiteral("CollectionTile")));
    ASSERT_TRUE(again.waitForLog(QStringLiteral("go /collections/%1").arg(collections.first().id).toUtf8()))
        << "the tile is there after the restart\n"
        << again.log().toStdString();
    // Looking the item up by the id just read shows that the link between the two was kept, not
    // merely both rows.
    const QList<ClipboardItem> members = itemsOf(collections.first().id);
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.first().text, text);
}

} // namespace
