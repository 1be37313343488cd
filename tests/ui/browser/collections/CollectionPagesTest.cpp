// The collections tab and a collection's detail page as widgets over a real database: the
// grid's columns by width, the tiles' texts and menu, the pro tip by account mode, the states
// of the list, and the detail page following deletions and moves made elsewhere.

#include "../frame/FrameTestSupport.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppliedTheme.h"
#include "support/ProgramButton.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/collections/CollectionChooser.h"
#include "ui/browser/collections/CollectionClipsHolder.h"
#include "ui/browser/collections/CollectionDetailListeners.h"
#include "ui/browser/collections/CollectionDetailPage.h"
#include "ui/browser/collections/CollectionGrid.h"
#include "ui/browser/collections/CollectionTile.h"
#include "ui/browser/collections/CollectionsPage.h"
#include "ui/browser/collections/NoCollectionsView.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/ProTipCard.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Puts the collections tab, its tiles, the chooser and a collection's detail page on screen as
// real widgets and checks their texts, positions, visible views and menu actions. Two layout
// functions are checked by numbers alone. In CollectionPagesTest rows are stored, a shared
// ClipCollectionHolder loads them, and the page built on that holder follows its state. The detail
// tests do the same with CollectionClipsHolder, one of them feeding in changes by hand through
// CollectionDetailListeners. Pages update through the event loop, so tests wait or process events
// before they look at tiles.
TEST(CollectionGrid, ColumnsPaddingAndShapeByWidth) {
    // The widths stand on both sides of each limit: 576 gives one column and 577 two, 992 gives
    // two and 993 three. A single column runs from edge to edge, without side padding or rounded
    // corners.
    const struct {
        int width;
        int columns;
        QMargins padding;
        int radius;
    } cases[] = {
        {400, 1, {0, 0, 0, 12}, 0},    {576, 1, {0, 0, 0, 12}, 0},    {577, 2, {12, 12, 12, 12}, 8},
        {992, 2, {12, 12, 12, 12}, 8}, {993, 3, {12, 12, 12, 12}, 8}, {1600, 3, {12, 12, 12, 12}, 8},
    };
    for (const auto &c : cases) {
        const CollectionGridLayout layout = collectionGridLayout(c.width);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_EQ(layout.padding, c.padding) << c.width;
        EXPECT_EQ(layout.cornerRadius, c.radius) << c.width;
        EXPECT_EQ(layout.rowHeight, 68);
    }
}

TEST(CollectionTileLayout, PartsInReadingOrderAndMirroredRightToLeft) {
    // A tile 400 x 68 with a 22 px title, a 20 px subtitle and a 10 px chevron.
    const CollectionTileLayout ltr = layoutCollectionTile({400, 68}, 22, 20, 10, Qt::LeftToRight);
    EXPECT_EQ(ltr.emoji, QRect(16, 4, 40, 60));
    // The title starts at 16 + 40 + 16 = 72. The chevron starts at 400 - 16 - 10 = 374, so the
    // title ends at 358 and is 286 wide. Vertically the pair takes 22 + 2 + 20 = 44 of 68, which
    // leaves 12 above it and puts the subtitle at 12 + 22 + 2 = 36.
    EXPECT_EQ(ltr.title, QRect(72, 12, 286, 22)) << "between the emoji and the chevron, 16 px from each";
    EXPECT_EQ(ltr.subtitle, QRect(72, 36, 286, 20)) << "2 px below the title; the pair centred in the height";
    EXPECT_EQ(ltr.chevron, QRect(374, 4, 10, 60));

    // Mirroring turns x into 400 - x - width and leaves sizes and heights alone: the emoji goes to
    // 400 - 16 - 40 = 344, the title to 400 - 72 - 286 = 42 and the chevron to 400 - 374 - 10 =
    // 16.
    const CollectionTileLayout rtl = layoutCollectionTile({400, 68}, 22, 20, 10, Qt::RightToLeft);
    EXPECT_EQ(rtl.emoji, QRect(344, 4, 40, 60));
    EXPECT_EQ(rtl.title, QRect(42, 12, 286, 22));
    EXPECT_EQ(rtl.chevron, QRect(16, 4, 10, 60));

    // At 60 px the chevron would start at 34, so the title would have to end at 18 although it
    // starts at 72. The width of -54 that follows is held at 0.
    EXPECT_EQ(layoutCollectionTile({60, 68}, 22, 20, 10, Qt::LeftToRight).title.width(), 0) << "no room, no text";
}

class CollectionPagesTest : public LocalStoreTest {
protected:
    // The test and the widgets share this one holder, so a load or save made through it is what
    // moves the page. `auth` is a member and therefore ready before this runs.
    void SetUp() override {
        LocalStoreTest::SetUp();
        repository = std::make_shared<ClipCollectionRepository>(nullptr, collections);
        holder = std::make_shared<ClipCollectionHolder>(auth.holder, repository, QStringLiteral("device-1"));
    }
    ClipCollection storeCollection(QString title, Opt<QString> description, QString emoji = QStringLiteral("📁")) {
        ClipCollection c;
        c.title = std::move(title);
        c.description = std::move(description);
        c.emoji = std::move(emoji);
        // Taken at the moment of storing, so the collection stored last is the newest and is
        // listed first. The copy returned below has the id that put() gave it.
        c.created = DateTime::now();
        db->clipCollections().put(c);
        return c;
    }
    std::unique_ptr<CollectionsPage> makePage(int width) {
        CollectionsPage::Services services;
        services.collections = holder;
        services.auth = auth.holder;
        // Opening and editing just record the id, so a test can check which collection was meant
        // without another page being shown.
        services.openCollection = [this](qint64 id) { opened << id; };
        services.editCollection = [this](qint64 id) { edited << id; };
        auto page = std::make_unique<CollectionsPage>(std::move(services));
        page->resize(width, 600);
        page->show();
        // EXPECT, because a fatal ASSERT returns without a value and cannot be used in a function
        // that returns the page. Once the window is exposed, its geometry is real and isVisible()
        // on its children means something.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }

    frametest::OfflineAuth auth;
    std::shared_ptr<ClipCollectionRepository> repository;
    std::shared_ptr<ClipCollectionHolder> holder;
    QList<qint64> opened;
    QList<qint64> edited;
};

TEST_F(CollectionPagesTest, TilesShowTheirTextsInTheColumnsOfTheWindowWidth) {
    storeCollection("Work", QStringLiteral("Things for work"), QStringLiteral("🏆"));
    storeCollection("<b>Home</b>", std::nullopt);
    // An empty description has to read the same as a missing one; both tiles are expected to say
    // "No description".
    storeCollection("Blank", QStringLiteral(""));
    run(holder->load());
    // 576 and 992 are the widest pages for one and two columns, and 993 is the narrowest for
    // three.
    for (const auto &[width, columns] : {std::pair{576, 1}, {992, 2}, {993, 3}}) {
        auto page = makePage(width);
        // Lets pending layout work finish, since the tiles' y positions are compared below.
        QApplication::processEvents();
        EXPECT_EQ(page->columnCount(), columns) << width;
        ASSERT_EQ(page->tiles().size(), 3);
        EXPECT_EQ(page->currentView()->objectName(), "collectionsGrid");
        const QList<CollectionTile *> tiles = page->tiles();
        EXPECT_EQ(tiles[0]->shownTitle(), "Blank") << "newest first";
        EXPECT_EQ(tiles[0]->shownSubtitle(), "No description");
        // The tags are expected letter for letter: a title is plain text and is not rendered as
        // markup.
        EXPECT_EQ(tiles[1]->shownTitle(), "<b>Home</b>");
        EXPECT_EQ(tiles[1]->shownSubtitle(), "No description");
        EXPECT_EQ(tiles[2]->collection().emoji, "🏆");
        EXPECT_EQ(tiles[2]->shownSubtitle(), "Things for work");
        if (columns > 1)
            EXPECT_EQ(tiles[0]->y(), tiles[1]->y()) << "side by side at " << width;
        else
            EXPECT_LT(tiles[0]->y(), tiles[1]->y());
    }
}

TEST(CollectionTile, LongTextsAreCutToTheTileAndShownWholeWhenItGrows) {
    ClipCollection c;
    c.title = QString(60, QLatin1Char('W'));
    c.description = QStringLiteral("A description of some length, cut at the end");
    c.emoji = QStringLiteral("📁");
    CollectionTile tile(c, {}, 0);
    // The tile is never shown in this test, so the cut texts have to follow from its size without
    // a paint. Growing it to 3000 px brings back the whole texts, which means that the tile keeps
    // the originals and cuts again on a resize.
    tile.resize(300, 68);
    EXPECT_TRUE(tile.shownTitle().endsWith(QChar(0x2026))) << tile.shownTitle().toStdString();
    EXPECT_TRUE(tile.shownSubtitle().endsWith(QChar(0x2026)));
    EXPECT_LT(tile.shownTitle().size(), c.title.size());
    tile.resize(3000, 68);
    EXPECT_EQ(tile.shownTitle(), c.title);
    EXPECT_EQ(tile.shownSubtitle(), *c.description);
}

TEST_F(CollectionPagesTest, ATileOpensAndItsMenuEditsAndDeletesWithoutAQuestion) {
    const ClipCollection work = storeCollection("Work", std::nullopt);
    storeCollection("Home", std::nullopt);
    run(holder->load());
    auto page = makePage(800);
    // "Work" was stored first, which makes it the oldest and so the last tile.
    CollectionTile *tile = page->tiles().last();
    ASSERT_EQ(tile->collection().id, work.id);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(opened, QList<qint64>{work.id});

    const ContextMenuEntries entries = tile->menuEntries();
    ASSERT_EQ(entries->size(), 3);
    EXPECT_EQ(entries->at(0).label, "Edit");
    EXPECT_EQ(entries->at(1).type, MenuItemType::divider);
    EXPECT_EQ(entries->at(2).label, "Delete");
    entries->at(0).onTap();
    EXPECT_EQ(edited, QList<qint64>{work.id});
    entries->at(2).onTap();
    // The tile goes some time after the tap, so the test waits for it and does not touch `tile`
    // again. The title needs a wait of its own: shownTitle() is cut to the width, and the
    // remaining tile has its full text once it is laid out.
    EXPECT_TRUE(waitUntil([&] { return page->tiles().size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return page->tiles().first()->shownTitle() == "Home"; })) << "once laid out";
    EXPECT_EQ(db->clipCollections().query().findAll().size(), 1);
}

// Each change of the list changes only its own tile: the other tiles are the same widgets,
// a changed collection is shown changed on its tile, and the order stays the list's.
TEST_F(CollectionPagesTest, TilesFollowEveryChangeAndOnlyTheChangedOnesAreTouched) {
    storeCollection("Work", std::nullopt);
    storeCollection("Home", QStringLiteral("At home"));
    storeCollection("Trips", std::nullopt);
    run(holder->load());
    auto page = makePage(1000);
    // A QPointer turns null when its widget is destroyed, so tiles that went can be looked up
    // after a step without touching freed memory.
    QHash<qint64, QPointer<CollectionTile>> before;
    const auto remember = [&] {
        before.clear();
        for (CollectionTile *tile : page->tiles()) before.insert(tile->collection().id, tile);
    };
    const auto byTitle = [&](const QString &title) {
        // Reads from the store, so the copy carries the row's id and saving it is an update.
        // Without a match the result is an empty collection.
        for (const ClipCollection &c : db->clipCollections().query().findAll())
            if (c.title == title) return c;
        return ClipCollection();
    };
    // The steps build on one another and depend on their order: each `shown` list starts from what
    // the step before left behind. "Books" gets the newest time and goes first, and the later
    // steps keep it there.
    const struct Step {
        const char *what;
        std::function<void()> change;
        QStringList shown;  // the tiles' titles in order
        QStringList remade; // titles whose tile is new
    } steps[] = {
        {"nothing changed, read again", [&] { run(holder->load(true)); }, {"Trips", "Home", "Work"}, {}},
        {"renamed",
         [&] {
             ClipCollection home = byTitle("Home");
             home.title = QStringLiteral("House");
             // A failed ASSERT leaves just this lambda, so the checks in the loop below still run
             // for the step.
             ASSERT_FALSE(run(holder->saveCollection(home)));
         },
         {"Trips", "House", "Work"},
         {}},
        {"created",
         [&] {
             ClipCollection books;
             books.title = QStringLiteral("Books");
             books.emoji = QStringLiteral("📚");
             books.created = DateTime::now();
             ASSERT_FALSE(run(holder->saveCollection(books)));
         },
         {"Books", "Trips", "House", "Work"},
         {"Books"}},
        {"deleted",
         [&] { ASSERT_FALSE(run(holder->deleteCollection(byTitle("Trips")))); },
         {"Books", "House", "Work"},
         {}},
        {"changed by another writer, read again",
         [&] {
             ClipCollection work = byTitle("Work");
             work.description = QStringLiteral("Desk");
             // Written past the holder, which learns of the change only from the refresh that
             // follows. The tile has to stay the same widget although its content came from a new
             // read.
             db->clipCollections().put(work);
             run(holder->load(true));
         },
         {"Books", "House", "Work"},
         {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        remember();
        step.change();
        // Most steps keep the number of tiles, and then this is true at once; it is for the
        // creation and the deletion that the wait counts. Other pending updates are handled by
        // processEvents().
        ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == step.shown.size(); }));
        QApplication::processEvents();
        QStringList shown;
        for (CollectionTile *tile : page->tiles()) {
            shown << tile->collection().title;
            // An id that was not there before the step yields a null pointer, which is what a
            // newly made tile is recognised by.
            const QPointer<CollectionTile> earlier = before.value(tile->collection().id);
            if (step.remade.contains(tile->collection().title))
                EXPECT_TRUE(earlier.isNull()) << tile->collection().title.toStdString();
            else
                EXPECT_EQ(earlier.data(), tile) << tile->collection().title.toStdString() << " was made again";
            EXPECT_EQ(tile->shownTitle(), tile->collection().title);
        }
        EXPECT_EQ(shown, step.shown);
        for (qsizetype i = 1; i < page->tiles().size(); ++i) {
            const CollectionTile *previous = page->tiles()[i - 1];
            const CollectionTile *tile = page->tiles()[i];
            // Reading order: a tile is either in a lower row than the one before it or further
            // right in the same row. At 1000 px there are three columns, so with four tiles the
            // last one wraps into a second row.
            EXPECT_TRUE(previous->y() < tile->y() || (previous->y() == tile->y() && previous->x() < tile->x()))
                << "tile " << i << " is out of order";
        }
        // A pointer that is still set but no longer among the page's tiles means that the widget
        // was taken off the page without being destroyed.
        for (const QPointer<CollectionTile> &earlier : before)
            if (earlier && !page->tiles().contains(earlier.data())) ADD_FAILURE() << "a tile that went is still there";
    }
    const QList<CollectionTile *> tiles = page->tiles();
    EXPECT_EQ(tiles.last()->shownSubtitle(), "Desk") << "the other writer's change is shown";
}

TEST_F(CollectionPagesTest, TheListAreaFollowsTheStateAndTheProTipTheAccount) {
    auto page = makePage(800);
    EXPECT_TRUE(page->proTip()->isVisible()) << "signed out";
    EXPECT_FALSE(page->currentView()->objectName() == "collectionsGrid") << "a spinner before the first load";
    run(holder->load());
    EXPECT_EQ(page->currentView(), page->emptyView());
    EXPECT_EQ(page->emptyView()->placeholder()->messageLabel()->text(), "No collection found");
    EXPECT_EQ(page->emptyView()->createButton()->text(), "Create Collection");

    // The tip is hidden in local mode alone: it shows while signed out, goes when the user
    // continues without an account and returns with the sign-in, all on the same open page.
    auth.holder->continueWithoutAccount();
    EXPECT_FALSE(page->proTip()->isVisible()) << "local mode";
    auth.signInWithAccount();
    EXPECT_TRUE(page->proTip()->isVisible());

    storeCollection("Work", std::nullopt);
    // There is no WHERE, so every stored collection becomes unreadable and the refresh has to end
    // in the error state.
    db->sql().exec(QStringLiteral("UPDATE \"ClipCollection\" SET obj = x'0100'"));
    run(holder->load(true));
    EXPECT_EQ(page->currentView(), page->errorLabel());
    EXPECT_FALSE(page->errorLabel()->text().isEmpty());
}

// "Create Collection", the editor's "Back" and the chooser's "+" are the program's buttons, not
// the toolkit's plain ones.
TEST_F(CollectionPagesTest, ItsButtonsTakeTheProgramsStyles) {
    // Declared before the window, so it is destroyed after it and the widgets do not outlive the
    // theme object.
    AppliedTheme theme;
    theme.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    QWidget window;
    window.resize(700, 700);
    auto *column = new QVBoxLayout(&window);
    auto *empty = new NoCollectionsView([] {});
    auto *bar = new PageAppBar(QStringLiteral("Create Collection"), [] {});
    auto *chooser = new CollectionChooserDialog(holder, std::nullopt, [] {});
    // The casts give the list one element type. Adding the widgets to the window's layout makes
    // them its children, so the window deletes them, and the chooser is laid out inside it
    // although it is a dialog.
    for (QWidget *w : {static_cast<QWidget *>(bar), static_cast<QWidget *>(empty), static_cast<QWidget *>(chooser)})
        column->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectProgramButton(empty->createButton(), theme.scheme, "Create Collection");
    expectProgramButton(bar->backButton(), theme.scheme, "Back");
    expectProgramButton(chooser->createButton(), theme.scheme, "the chooser's +");
}

// The chosen emoji is drawn in colour on the tile and in the chooser's rows.
TEST_F(CollectionPagesTest, EmojiAreDrawnInColourOnTheTileAndInTheChooser) {
    const ClipCollection stored = storeCollection(QStringLiteral("Trips"), std::nullopt, QStringLiteral("🚀"));
    run(holder->load());
    // A picture in colour has pixels whose channels stand far apart; a grey or tinted outline
    // glyph has none.
    const auto colourful = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Nearly transparent edge pixels, greys and very dark pixels are left out, all on
                // scales up to 255. More than 20 remaining pixels count as a picture in colour,
                // which leaves room for a few stray tinted ones.
                if (c.alpha() > 200 && c.saturation() > 120 && c.value() > 80) ++count;
            }
        return count;
    };
    CollectionTile tile(stored, {}, 0);
    tile.resize(400, 68);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    EXPECT_GT(colourful(tile.grab().toImage()), 20) << "the tile";

    CollectionChooserDialog chooser(holder, std::nullopt, [] {});
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    ASSERT_EQ(chooser.list()->count(), 1);
    // The rectangle is in the viewport's coordinates, so the viewport is what gets grabbed.
    // Limiting the picture to the row keeps the chooser's other parts out of the count.
    const QRect row = chooser.list()->visualItemRect(chooser.list()->item(0));
    EXPECT_GT(colourful(chooser.list()->viewport()->grab(row).toImage()), 20) << "the chooser's row";
}

class CollectionDetailPageTest : public LocalStoreTest {};

TEST_F(CollectionDetailPageTest, ShowsTheCollectionsCardsAndLetsMovedOrDeletedOnesGo) {
    ClipCollection work;
    work.title = "Work";
    work.emoji = "🏆";
    db->clipCollections().put(work);
    QList<ClipboardItem> stored =
        store({with(ClipboardItem::fromText("a"), [&](ClipboardItem &i) { i.collectionId = work.id; }),
               ClipboardItem::fromText("elsewhere"),
               with(ClipboardItem::fromText("b"), [&](ClipboardItem &i) { i.collectionId = work.id; })});
    // The page, the listeners and the test share this holder. A state handed to the listeners
    // changes the holder's list, and the page shows the result.
    auto clips = std::make_shared<CollectionClipsHolder>(std::make_shared<OfflineClipboardRepository>(items), work);
    CollectionDetailPage::Services services;
    services.clips = clips;
    QStringList failures;
    CollectionDetailPage page(services);
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(page.appBar()->title(), "🏆 • Work");
    // The test never calls load(); showing the page is enough to start it, and the results arrive
    // later.
    ASSERT_TRUE(waitUntil([&] { return clips->state().is<CollectionClipsState::Results>(); }));
    EXPECT_EQ(page.currentView(), page.listView());
    ASSERT_EQ(page.listView()->clipModel()->itemCount(), 2);
    EXPECT_EQ(page.listView()->clipModel()->itemAt(0)->text, "b");

    CollectionDetailListeners listeners(clips, {}, [&](const Failure &f) { failures << f.message(); });
    ClipboardItem moved = stored[2];
    moved.collectionId = std::nullopt;
    // The states are delivered by hand and the store is not written, so the removal can come only
    // from the item's missing collectionId.
    listeners.onOfflineState(OfflinePersistanceState::Saved{.item = moved});
    EXPECT_EQ(page.listView()->clipModel()->itemCount(), 1) << "moved out of the collection";
    ClipboardItem failed = stored[0];
    failed.title = QStringLiteral("upload failed");
    // A failed upload does two things: its message goes to the failure callback, and the item it
    // carries replaces the listed one, which still belongs to the collection.
    listeners.onCloudState(CloudPersistanceState::Error{.failure = Failure("no drive"), .item = failed});
    EXPECT_EQ(failures, QStringList{"no drive"});
    EXPECT_EQ(page.listView()->clipModel()->itemAt(0)->title, "upload failed");
    // stored[0] lacks the title set a moment ago, so the entry is matched by its identity and not
    // by its content. It was the last one, and the page changes to its placeholder.
    listeners.onOfflineState(OfflinePersistanceState::DeletedItem{.item = stored[0]});
    EXPECT_EQ(page.currentView(), page.emptyPlaceholder());
    EXPECT_EQ(page.emptyPlaceholder()->messageLabel()->text(), "No Results were found");
}

TEST_F(CollectionDetailPageTest, ItsCardsAreDraggedOutWhileDragAndDropIsOn) {
    ClipCollection work;
    work.title = "Work";
    db->clipCollections().put(work);
    store({with(ClipboardItem::fromText("a"), [&](ClipboardItem &i) { i.collectionId = work.id; })});
    auto config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
    run(config->loadConfig());
    // Switched on before the page is built, so the page has to take up the current setting and not
    // just later changes.
    run(config->setEnableDragNDrop(true));
    CollectionDetailPage::Services services;
    services.clips = std::make_shared<CollectionClipsHolder>(std::make_shared<OfflineClipboardRepository>(items), work);
    services.config = config;
    CollectionDetailPage page(services);
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(waitUntil([&] { return page.listView()->clipModel()->itemCount() == 1; }));
    auto *drag = page.findChild<DraggableClip *>();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->isEnabled());
    const QList<ClipboardItem> dragged = drag->dragItemsFrom(0);
    ASSERT_EQ(dragged.size(), 1);
    EXPECT_EQ(dragged[0].text, "a");
    // The page is already open here, so the same drag object has to follow the setting without
    // being made again.
    run(config->setEnableDragNDrop(false));
    EXPECT_FALSE(drag->isEnabled());
}

} // namespace
