// Pictures of the sign-in page, the home shell and the search tab on the X server, in light and dark mode with
// two seed colours and in German, written to build/screenshots/ for a look by eye. Each one is
// also checked: the page is painted in the scheme's surface colour and shows its texts; the
// home grid's cards lie on the scheme's surface.

#include "app/ServiceRegistration.h"
#include "app/root/AppRoot.h"
#include "app/root/TrayHost.h"
#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "app/view/AppWindow.h"
#include "base/i18n/RelativeTime.h"
#include "base/locator/ServiceLocator.h"
#include "base/router/Router.h"
#include "base/theme/ColorScheme.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/drive/DriveToken.h"
#include "cloud/update/Appcast.h"
#include "desktop/PackageInfo.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "servers/backend/TestBackend.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppRouteTable.h"
#include "support/AwaitTask.h"
#include "support/ResizeWindow.h"
#include "ui/account/LoginPage.h"
#include "ui/account/Logout.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/collections/CollectionChooser.h"
#include "ui/browser/dnd/ClipboardDropZone.h"
#include "ui/browser/dnd/DropZoneOverlay.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/frame/DestinationButton.h"
#include "ui/browser/frame/MainActionButtons.h"
#include "ui/browser/home/UpdatePrompt.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/browser/preview/PreviewPage.h"
#include "ui/browser/search/ClipSearchBar.h"
#include "ui/browser/search/SearchFilterButton.h"
#include "ui/browser/search/SearchFilterDialog.h"
#include "ui/browser/search/SearchPage.h"
#include "ui/browser/search/SearchResultsView.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/Snackbars.h"
#include "ui/common/TimeSyncWarningDialog.h"
#include "ui/common/WhatsNewDialog.h"
#include "ui/drive/DriveConnectPage.h"
#include "ui/settings/AppearanceTiles.h"
#include "ui/settings/DriveConnectionTile.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsTile.h"
#include "ui/settings/SyncTiles.h"
#include "ui/vault/VaultHolder.h"
#include "ui/vault/VaultPage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// One row of the sign-in and home pictures. `name` is used twice: as the picture's file name, and
// with its dashes turned into underscores as the test's name, so it has to be unique and hold
// nothing but letters, digits and dashes.
struct Shot {
    const char *name;
    ThemeMode mode;
    quint32 seed;
    const char *locale;
    bool localMode; // the home shell instead of the sign-in page
    // The expected label of the local mode button in the row's language. It is read for the
    // sign-in page alone, so the home rows leave it empty.
    const char *buttonText;
};

// The fixture also serves the aliases below, such as ScreenshotsTest_CardKinds, whose tests are
// written with TEST_F. An alias gives such a test its own suite name, but no parameter comes with
// it: GetParam() may be called in a TEST_P body only.
class ScreenshotsTest : public ::testing::TestWithParam<Shot>, protected RunningApp {
protected:
    // Registers the services and nothing more. The window and the root view are made by each test,
    // so that a test can store items and change settings before anything is shown.
    void SetUp() override { registerServices(); }
    // gtest runs this also after an ASSERT has left the test's body early, so the tests need no
    // cleaning up of their own for the window and the root view.
    void TearDown() override { shutDown(); }

    // The app used locally in the light theme, its window 1280 x 720 on the home tab, over
    // `items` (stored first, which gives them their ids); `prepare` changes more settings
    // before the window is made. True once the home tab is shown.
    bool showHome(QList<ClipboardItem> &items, const std::function<void(AppConfigHolder &)> &prepare = {}) {
        // Takes the caller's own list, not a copy, because tests read the ids from it later, as in
        // pushing the preview of `items[i].id`. An empty list skips the database.
        if (!items.isEmpty()) locator.get<ObjectDatabase>()->clipboardItems().putAll(items);
        // Has to come before the root view is made: the route it starts on depends on it. Without
        // the local sign-in the app opens on the sign-in page, and the wait for the home route at
        // the end would run out.
        locator.get<AuthHolder>()->setLocalSignedIn(true);
        auto config = locator.get<AppConfigHolder>();
        // The settings are awaited one after the other, so they are in place when the window and
        // the pages are built and the first paint is already in the light theme.
        awaitTask(config->loadConfig());
        awaitTask(config->setThemeMode(ThemeMode::light));
        if (prepare) prepare(*config);
        window = std::make_unique<AppWindow>();
        root = std::make_unique<AppRoot>(locator, window.get());
        window->resize(1280, 720);
        window->showAndFocus();
        // Handed back as a bool because gtest's ASSERT macros work only in functions that return
        // void. The callers wrap the call in ASSERT_TRUE.
        return waitUntil([&] { return root->view()->router()->current().name == routes::home; });
    }
};

// The files behind the cards of a media and a file item: a picture of an evening sky over
// hills at `image` and 200000 bytes at `document`.
bool writeSampleFiles(const QString &image, const QString &document) {
    // The two fills overlap on purpose: the first covers all 400 rows, the second the lower 150
    // (250 + 150 = 400), so the thumbnail has two clearly different halves.
    QImage picture(640, 400, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(0xF6C19A));
    painter.fillRect(QRect(0, 250, 640, 150), QColor(0x50448A));
    // The painter has to let go of the picture before it is saved.
    painter.end();
    QFile pdf(document);
    // The chain stops at the first step that fails, and the caller sees one false for all of them.
    // The document is 200000 letters and no real PDF: the cards need its name and its size, which
    // the callers pass on as the same 200000. The file is closed when `pdf` goes out of scope at
    // the return.
    return picture.save(image) && pdf.open(QIODevice::WriteOnly) && pdf.write(QByteArray(200000, 'x')) == 200000;
}

using ScreenshotsTest_CardKinds = ScreenshotsTest;
using ScreenshotsTest_Preview = ScreenshotsTest;

// The settings are stored first and the window is built on top of them, so this covers a start
// with known settings; the home grid test below covers a theme that changes while the page is
// open. After the picture is saved, one pixel of it is compared with the colour worked out from
// the seed.
TEST_P(ScreenshotsTest, PageIsPaintedInTheSchemeOfItsSettings) {
    const Shot shot = GetParam();
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->loadConfig());
    awaitTask(config->setThemeMode(shot.mode));
    awaitTask(config->setThemeColor(shot.seed));
    awaitTask(config->setLocale(QString::fromLatin1(shot.locale)));
    if (shot.localMode) locator.get<AuthHolder>()->setLocalSignedIn(true);

    window = std::make_unique<AppWindow>();
    root = std::make_unique<AppRoot>(locator, window.get());
    window->resize(1280, 720);
    window->showAndFocus();
    // The local sign-in made above decides which page the app starts on, so the same flag picks
    // the route to wait for.
    const QString route = shot.localMode ? routes::home : routes::login;
    ASSERT_TRUE(waitUntil([&] { return root->view()->router()->current().name == route; }));
    if (!shot.localMode) {
        auto *login = window->findChild<LoginPage *>();
        ASSERT_NE(login, nullptr);
        // Waits for the text instead of reading it once, as the page may take its language a
        // moment after it is shown. When the wait runs out, the text found is printed.
        EXPECT_TRUE(waitUntil([&] { return login->localModeButton()->text() == shot.buttonText; }))
            << login->localModeButton()->text().toStdString();
    }
    // The condition is never true, so this runs the event loop for the full 300 ms and then goes
    // on; its result is meant to be ignored.
    waitUntil([] { return false; }, std::chrono::milliseconds(300)); // let the pages settle

    const QImage image = window->grab().toImage();
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(QString::fromLatin1(shot.name) + ".png")));

    // The expected colours are computed here from the row's seed and brightness, not read from the
    // app, so a page that ignores its settings cannot agree with itself.
    const auto scheme =
        theme::ColorScheme::fromSeed(shot.seed, SchemeVariant::tonalSpot,
                                     shot.mode == ThemeMode::dark ? theme::Brightness::dark : theme::Brightness::light);
    // The bottom right corner is page background: the sign-in page's surface (the picture
    // fills the left half), the home list's own surface beside the rail.
    const theme::ColorRole role = shot.localMode ? theme::ColorRole::surfaceContainerLow : theme::ColorRole::surface;
    // In a picture of 1280 x 720 this reads pixel (1275, 715), a little inside the corner so that
    // the outermost edge plays no part.
    const QColor background = image.pixelColor(image.width() - 5, image.height() - 5);
    // Both sides go through rgb(), which drops the alpha, so the comparison is about red, green
    // and blue alone.
    EXPECT_EQ(background.rgb(), QColor::fromRgba(scheme.argb(role)).rgb())
        << shot.name << ": " << background.name().toStdString();
}

// Five sign-in rows and four home rows. The seeds and modes are crossed so that a page which
// ignores either of them fails at least one row; the German row proves the language through its
// button text.
INSTANTIATE_TEST_SUITE_P(
    Pages, ScreenshotsTest,
    ::testing::Values(Shot{"sign-in-light-default-seed", ThemeMode::light, 0xFF7469B6, "en", false, "Use Locally"},
                      Shot{"sign-in-dark-default-seed", ThemeMode::dark, 0xFF7469B6, "en", false, "Use Locally"},
                      Shot{"sign-in-light-blue-seed", ThemeMode::light, 0xFF4285F4, "en", false, "Use Locally"},
                      Shot{"sign-in-dark-blue-seed", ThemeMode::dark, 0xFF4285F4, "en", false, "Use Locally"},
                      Shot{"sign-in-german", ThemeMode::light, 0xFF7469B6, "de", false, "Lokal verwenden"},
                      Shot{"home-light-default-seed", ThemeMode::light, 0xFF7469B6, "en", true, ""},
                      Shot{"home-dark-default-seed", ThemeMode::dark, 0xFF7469B6, "en", true, ""},
                      Shot{"home-light-blue-seed", ThemeMode::light, 0xFF4285F4, "en", true, ""},
                      Shot{"home-dark-blue-seed", ThemeMode::dark, 0xFF4285F4, "en", true, ""}),
    [](const ::testing::TestParamInfo<Shot> &info) {
        // gtest allows letters, digits and underscores in these names, so "sign-in-german" becomes
        // "sign_in_german", while the picture keeps its dashes.
        return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
    });

// The home grid with cards in dark mode with two seeds and in German, wide and compact. The
// stored theme arrives after the page was built, as at a real start: the list's surface
// follows it (on a wide window its own surface beside the rail, on a compact one the page's),
// and the labels of the rail and the bar stand whole.
struct GridShot {
    // Goes into both the test's name and the picture's: "german" gives home-grid-german-wide.png
    // and home-grid-german-compact.png.
    const char *name;
    ThemeMode mode;
    quint32 seed;
    const char *locale;
};

// A class of its own and not an alias, because its parameter is a GridShot and a gtest fixture has
// a single parameter type.
class ScreenshotsTest_HomeGrid : public ::testing::TestWithParam<GridShot>, protected RunningApp {
protected:
    void SetUp() override { registerServices(); }
    void TearDown() override { shutDown(); }
};

// Does not use showHome, which would set the theme before the window exists. Here the grid is
// first shown with the settings as loaded, and only then do mode and seed change, so the test
// fails if the list keeps the surface it was built with.
TEST_P(ScreenshotsTest_HomeGrid, CardsLieOnTheSchemesSurfaceAndLabelsStandWhole) {
    const GridShot shot = GetParam();
    QList<ClipboardItem> items{
        ClipboardItem::fromText("Meeting notes: bring the quarterly figures and the new logo drafts."),
        ClipboardItem::fromText("#7469B6", TextCategory::color),
        ClipboardItem::fromText("ann@example.org", TextCategory::email),
        ClipboardItem::fromUrl("https://example.org/articles/clipboard-history"),
    };
    // Stored before the root view is made, so the list finds the four items on its first load.
    locator.get<ObjectDatabase>()->clipboardItems().putAll(items);
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->loadConfig());
    awaitTask(config->setLocale(QString::fromLatin1(shot.locale)));

    window = std::make_unique<AppWindow>();
    root = std::make_unique<AppRoot>(locator, window.get());
    window->resize(1280, 720);
    window->showAndFocus();
    ASSERT_TRUE(waitUntil([&] { return root->view()->router()->current().name == routes::home; }));
    ClipboardListView *grid = nullptr;
    // Waits for the cards and not just for the grid, so that the theme change further down meets a
    // list that is already filled.
    ASSERT_TRUE(waitUntil([&] {
        grid = window->findChild<ClipboardListView *>();
        return grid && grid->isVisible() && grid->clipModel()->itemCount() == items.size();
    }));

    // From here on the open page has to repaint itself; nothing is rebuilt by the test.
    awaitTask(config->setThemeMode(shot.mode));
    awaitTask(config->setThemeColor(shot.seed));

    const auto scheme =
        theme::ColorScheme::fromSeed(shot.seed, SchemeVariant::tonalSpot,
                                     shot.mode == ThemeMode::dark ? theme::Brightness::dark : theme::Brightness::light);
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(400, 720)}) {
        // The limit the tests share: 400 is compact and 1280 is wide. The wait below holds the app
        // to the same limit by comparing this with isCompactLayout().
        const bool compact = size.width() <= 576;
        SCOPED_TRACE(compact ? "compact" : "wide");
        window->resize(size);
        const QColor surface =
            scheme.color(compact ? theme::ColorRole::surface : theme::ColorRole::surfaceContainerLow);
        // Behind the cards: the grid's bottom left, below the only row of cards.
        QImage image;
        QColor behind;
        QList<DestinationButton *> buttons;
        // The result of this wait is ignored on purpose. Its lambda leaves the last picture,
        // colour and buttons in the variables above, so when the colour never turns right the
        // picture is still saved and the checks below report what was seen.
        waitUntil(
            [&] {
                auto *scaffold = window->findChild<AppScaffold *>();
                if (!scaffold || scaffold->isCompactLayout() != compact) return false;
                buttons = window->findChildren<DestinationButton *>();
                // Buttons that are in the widget tree but not shown are dropped, otherwise those
                // of the layout not in use could raise the count above four.
                buttons.erase(
                    std::remove_if(buttons.begin(), buttons.end(), [](QWidget *w) { return !w->isVisible(); }),
                    buttons.end());
                grid = window->findChild<ClipboardListView *>();
                if (buttons.size() != 4 || !grid || !grid->isVisible()) return false;
                // The grid's place in window coordinates, because the picture is taken of the
                // whole window.
                const QRect area(grid->mapTo(window.get(), QPoint(0, 0)), grid->size());
                image = window->grab().toImage();
                // QRect::bottom() is the last row inside the rectangle, so for an area from 0 with
                // a height of 720 it is 719 and the pixel read lies at 716, three pixels in from
                // the left edge as well.
                behind = image.pixelColor(area.left() + 3, area.bottom() - 3);
                return behind.rgb() == surface.rgb();
            },
            std::chrono::milliseconds(10000));
        const QString name = QStringLiteral("home-grid-%1-%2.png").arg(shot.name, compact ? "compact" : "wide");
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
        // Compared as names, so that a failure prints two colours in the form #rrggbb.
        EXPECT_EQ(behind.name().toStdString(), surface.name().toStdString()) << name.toStdString();

        // A fatal check, because the lines below call first() on the list, which needs at least
        // one entry.
        ASSERT_EQ(buttons.size(), 4);
        for (DestinationButton *button : buttons) {
            // Repeats the fitting with the button's own text, font and label area, which tells how
            // the label is drawn without reading it from the picture.
            const DestinationLabelFit fit =
                fitDestinationLabel(button->text(), button->font(), button->labelRect().size());
            // The button's text may carry soft hyphens as places to break. They are taken out of
            // the expected text, so a label that was cut short differs from it and one that was
            // merely wrapped does not.
            EXPECT_EQ(fit.shownText(), withoutSoftHyphens(button->text())) << "whole";
            // The first label has to keep its full font size. The others may be shrunk to fit, as
            // long as their text stays whole.
            if (button == buttons.first()) {
                EXPECT_EQ(fit.font.pixelSize(), destinationLabelFont(button->font()).pixelSize())
                    << "not squeezed: " << fit.shownText().toStdString();
            }
        }
        if (QString::fromLatin1(shot.locale) == "de") {
            // Proves that the language really arrived: English labels would pass the checks above
            // just as well.
            EXPECT_EQ(withoutSoftHyphens(buttons.first()->text()), "Zwischenablage");
        }
    }
}

// The German row uses the light mode, the two English ones the dark mode, so a dark surface is
// checked with both seeds and the long German labels are checked once.
INSTANTIATE_TEST_SUITE_P(Home, ScreenshotsTest_HomeGrid,
                         ::testing::Values(GridShot{"dark-default-seed", ThemeMode::dark, 0xFF7469B6, "en"},
                                           GridShot{"dark-blue-seed", ThemeMode::dark, 0xFF4285F4, "en"},
                                           GridShot{"german", ThemeMode::light, 0xFF7469B6, "de"}),
                         [](const ::testing::TestParamInfo<GridShot> &info) {
                             return QString::fromLatin1(info.param.name).replace('-', '_').toStdString();
                         });

// The home grid with a card of every kind, in a wide and in a compact window.
TEST_F(ScreenshotsTest_CardKinds, EveryCardKindWideAndCompact) {
    const QString image = data.filePath("sunset.png");
    const QString document = data.filePath("report.pdf");
    // Has to come before the list of items, which reads the picture's size from the disk.
    ASSERT_TRUE(writeSampleFiles(image, document));

    QList<ClipboardItem> items{
        ClipboardItem::fromText("Meeting notes: bring the quarterly figures and the new logo drafts."),
        ClipboardItem::fromText("#7469B6", TextCategory::color),
        ClipboardItem::fromText("ann@example.org", TextCategory::email),
        ClipboardItem::fromText("+49 30 1234567", TextCategory::phone),
        ClipboardItem::fromUrl("https://example.org/articles/clipboard-history"),
        ClipboardItem::fromFile(document, ".pdf", "application/pdf", QStringLiteral("report.pdf"), 200000),
        ClipboardItem::fromMedia(image, ".png", "image/png", QStringLiteral("sunset.png"), QFileInfo(image).size()),
    };
    // A text from another device of the account, still closed on this one.
    ClipboardItem closed = ClipboardItem::fromText("YMrLlQB0NFc=");
    // Marks the item as encrypted without any key being set up, so the card has nothing to open
    // the text with and shows its closed form.
    closed.encrypted = true;
    items << closed;
    ASSERT_TRUE(showHome(items));
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(400, 720)}) {
        window->resize(size);
        waitUntil([] { return false; }, std::chrono::milliseconds(600)); // layouts and thumbnails settle
        const QString name = size.width() > 576 ? "home-cards-wide.png" : "home-cards-compact.png";
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(name)));
    }
}

// At 400 px, scrolled to its end, the home list leaves room under its last row: no card lies
// under the floating paste and sync buttons, in English and German.
TEST_F(ScreenshotsTest_CardKinds, TheLastCardsStayClearOfTheFloatingButtonsInACompactWindow) {
    QList<ClipboardItem> items;
    // Twenty-one cards are more than a window 720 px high can show at 400 px, so the list has an
    // end to scroll to.
    for (int i = 0; i < 21; ++i)
        items << ClipboardItem::fromText(QStringLiteral("Note %1: a line of text that fills the card's body").arg(i));
    ASSERT_TRUE(showHome(items));
    auto config = locator.get<AppConfigHolder>();
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    for (const char *locale : {"en", "de"}) {
        SCOPED_TRACE(locale);
        awaitTask(config->setLocale(QString::fromLatin1(locale)));
        window->resize(400, 720);
        ClipboardListView *grid = nullptr;
        AppScaffold *scaffold = nullptr;
        // A scroll range above zero is part of the condition: without it the list would already be
        // at its end, and the check for covered cards would say nothing about the room left under
        // the last row.
        ASSERT_TRUE(waitUntil([&] {
            grid = window->findChild<ClipboardListView *>();
            scaffold = window->findChild<AppScaffold *>();
            return grid && scaffold && scaffold->isCompactLayout() && grid->isVisible() &&
                   grid->clipModel()->itemCount() == items.size() && scaffold->mainActionButtons() &&
                   scaffold->mainActionButtons()->isVisible() && grid->verticalScrollBar()->maximum() > 0;
        }));
        // Scrolls to the end and returns the rows of the cards that lie under the floating
        // buttons. It scrolls anew on each call, since the range can still grow while the layout
        // settles.
        const auto coveredCards = [&] {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            QWidget *buttons = scaffold->mainActionButtons();
            const QRect floating(buttons->mapTo(window.get(), QPoint(0, 0)), buttons->size());
            QStringList covered;
            for (int row = 0; row < grid->clipModel()->itemCount(); ++row) {
                // visualRect answers in the coordinates of the viewport, so the card is mapped to
                // the window before it is compared with the buttons, which were mapped there too.
                const QRect card = grid->visualRect(grid->clipModel()->index(row));
                const QRect shown(grid->viewport()->mapTo(window.get(), card.topLeft()), card.size());
                // The first half leaves out rows scrolled out of view: their rectangles still have
                // a place, but nothing of them is drawn there.
                if (card.intersects(grid->viewport()->rect()) && shown.intersects(floating))
                    covered << QString::number(row);
            }
            return covered;
        };
        // Gives the layout time to settle; the line below repeats the question so that a failure
        // lists the rows, for example "19 20" where "" was expected.
        waitUntil([&] { return coveredCards().isEmpty(); });
        EXPECT_EQ(coveredCards().join(QLatin1Char(' ')).toStdString(), "") << "cards under the floating buttons";
        EXPECT_TRUE(window->grab().toImage().save(
            QDir(folder).filePath(QStringLiteral("home-scrolled-to-end-400-%1.png").arg(locale))));
    }
    awaitTask(config->setLocale(QStringLiteral("en")));
}

// The preview of an item of every type, wide (the dialog) and compact (the page), and the
// overlay of a drag over the home page.
TEST_F(ScreenshotsTest_Preview, EveryItemTypeWideAndCompactAndTheDropOverlay) {
    const QString image = data.filePath("harbour.png");
    const QString document = data.filePath("quarterly-report.pdf");
    ASSERT_TRUE(writeSampleFiles(image, document));

    QList<ClipboardItem> items{
        ClipboardItem::fromText("Meeting notes: bring the quarterly figures and the new logo drafts."),
        ClipboardItem::fromUrl("https://example.org/articles/clipboard-history"),
        ClipboardItem::fromFile(document, ".pdf", "application/pdf", QStringLiteral("quarterly-report"), 200000),
        ClipboardItem::fromMedia(image, ".png", "image/png", QStringLiteral("harbour"), QFileInfo(image).size()),
    };
    // Set before showHome, which stores the items; the preview reads its item from there.
    items[0].title = QStringLiteral("Notes");
    // Dragging is turned on before the window is made, so that the drop zone used at the end of
    // the test is ready for a drag.
    ASSERT_TRUE(showHome(items, [](AppConfigHolder &config) { awaitTask(config.setEnableDragNDrop(true)); }));
    Router *router = root->view()->router();
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    // In the same order as `items`, because the index of an item also picks the word for its
    // picture's name.
    const char *kinds[] = {"text", "url", "file", "media"};
    for (const QSize size : {QSize(1280, 720), QSize(400, 720)}) {
        window->resize(size);
        // The size has to be settled before the push: whether the preview opens as a dialog or as
        // a page follows from the window's width.
        ASSERT_TRUE(waitUntil([&] { return window->size() == size; }));
        for (int i = 0; i < items.size(); ++i) {
            ASSERT_TRUE(router->push(routes::preview, {{"id", QString::number(items[i].id)}}));
            PreviewPage *page = nullptr;
            // Looks for the page by the id of its item as well as by its visibility, so a page of
            // the item before, on its way out, is not taken for the new one.
            ASSERT_TRUE(waitUntil([&] {
                for (PreviewPage *shown : window->findChildren<PreviewPage *>())
                    if (shown->isVisible() && shown->item().id == items[i].id) page = shown;
                return page != nullptr;
            }));
            EXPECT_EQ(page->isCompact(), size.width() <= 576);
            // Laid out: the page fills its route, and the dialog has its own size.
            ASSERT_TRUE(waitUntil([&] {
                // A page has to fill the widget it sits in. In the wide window it must also have
                // the fixed size of the dialog, so no picture is taken of a half laid out one.
                const QSize shown = page->size();
                return !shown.isEmpty() && shown == page->parentWidget()->size() &&
                       (page->isCompact() || shown == kPreviewDialogSize);
            }));
            // Every layout that waits is done before the picture.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString name = QStringLiteral("preview-%1-%2.png")
                                     .arg(QLatin1String(kinds[i]), size.width() > 576 ? "wide" : "compact");
            EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(name)));
            // The pointer turns null when the page is deleted. After the pop the page may be gone
            // or just hidden, and the wait accepts either.
            QPointer<PreviewPage> shown(page);
            ASSERT_TRUE(router->pop());
            ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
        }
    }

    // The loop ended at 400 px; the overlay is taken over the wide home page.
    window->resize(1280, 720);
    ASSERT_TRUE(waitUntil([&] { return window->size() == QSize(1280, 720); }));
    auto *zone = window->findChild<ClipboardDropZone *>();
    ASSERT_NE(zone, nullptr);
    QMimeData dragged;
    dragged.setText("dragged in from another program");
    // A drag cannot be started from another program here, so the event is made by hand and sent
    // straight to the zone. The event only points to `dragged`, which therefore has to live until
    // the drag is over.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    ASSERT_TRUE(waitUntil([&] { return zone->overlay() && zone->overlay()->isVisible(); }));
    // The overlay is compared in the zone's own coordinates: it must cover the zone from edge to
    // edge.
    EXPECT_EQ(zone->overlay()->geometry(), zone->rect());
    EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath("home-drop-overlay.png")));
    // Ends the drag while `dragged` still exists, so the zone is not left in the middle of one
    // when the window is closed.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(zone, &leave);
}

using ScreenshotsTest_Settings = ScreenshotsTest;

// Every settings tab, the colour picker and the feature tour, wide and compact, light and
// dark. Each picture shows the page it was taken of: the tab asked for is the one shown.
TEST_F(ScreenshotsTest_Settings, EveryTabThePickerAndTheTourWideAndCompactLightAndDark) {
    // Forty-two pictures come from the first part: two modes, three sizes, and for each pair five
    // tabs, the colour picker and the tour. The page is opened once and kept, so it also has to
    // follow each change of theme, size and language while it is open.
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->loadConfig());
    window = std::make_unique<AppWindow>();
    root = std::make_unique<AppRoot>(locator, window.get());
    window->resize(1280, 720);
    window->showAndFocus();
    ASSERT_TRUE(waitUntil([&] { return root->view()->router()->current().name == routes::home; }));
    root->view()->router()->go(routes::settings);
    SettingsPage *page = nullptr;
    // The assignment inside the condition keeps the page found by the last poll; the && then asks
    // whether it is shown.
    ASSERT_TRUE(waitUntil([&] { return (page = window->findChild<SettingsPage *>()) && page->isVisible(); }));
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    // The position in this list is the index of the tab, 0 to 4, and the loops below use one
    // number for both.
    const char *const tabNames[] = {"general", "customization", "syncing", "encryption", "experimental"};
    const auto save = [&](const QString &name) {
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
    };
    // The current tab lies whole in the bar, clear of its scroll buttons.
    const auto currentTabShownWhole = [&] {
        // The tab's rectangle and the geometry of the tool buttons are both in the bar's
        // coordinates, as the buttons are its children, so they can be compared without mapping.
        QTabBar *bar = page->tabs()->tabBar();
        const QRect tab = bar->tabRect(bar->currentIndex());
        if (!bar->rect().contains(tab)) return false;
        // QTabBar shows these buttons when its tabs do not fit. A tab can lie inside the bar and
        // still be partly under one of them, which is why being contained is not enough.
        for (QToolButton *arrow : bar->findChildren<QToolButton *>())
            if (arrow->isVisible() && arrow->geometry().intersects(tab)) return false;
        return true;
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        awaitTask(config->setThemeMode(mode));
        for (const QSize size : {QSize(1280, 720), QSize(480, 800), QSize(400, 800)}) {
            window->resize(size);
            // The page spans the window's whole width, so its width shows that the layout has
            // followed the resize.
            ASSERT_TRUE(waitUntil([&] { return page->width() == size.width(); }));
            // Gives "-wide-light" or "-480-dark". The two narrow sizes are both compact, so the
            // number is what keeps their pictures apart.
            const QString suffix = QStringLiteral("-%1-%2")
                                       .arg(size.width() > 576 ? QStringLiteral("wide") : QString::number(size.width()))
                                       .arg(mode == ThemeMode::dark ? "dark" : "light");
            for (int tab = 0; tab < 5; ++tab) {
                page->tabs()->setCurrentIndex(tab);
                ASSERT_TRUE(waitUntil([&] { return page->tabPage(tab)->isVisible(); }));
                QCoreApplication::processEvents();
                // Waited for, because the bar may scroll the chosen tab into view only after the
                // tab has changed. An EXPECT lets the other tabs still be pictured.
                EXPECT_TRUE(waitUntil(currentTabShownWhole)) << tabNames[tab] << " at " << size.width();
                save(QStringLiteral("settings-%1").arg(tabNames[tab]) + suffix);
            }

            // The theme colour tile is on this tab, and the loop above ended on the last one.
            page->tabs()->setCurrentIndex(1);
            auto *colour = page->findChild<ThemeColorTile *>();
            ASSERT_TRUE(waitUntil([&] { return colour->isVisible(); }));
            QTest::mouseClick(colour->changeButton(), Qt::LeftButton);
            DialogHost *host = DialogHost::forWindow(window.get());
            // Asks for the type of the top panel, so that some other open dialog is not taken for
            // the picker.
            ASSERT_TRUE(waitUntil([&] { return dynamic_cast<ThemeColorPickerDialog *>(host->topPanel()) != nullptr; }));
            ASSERT_TRUE(waitUntil([&] { return host->topPanel()->isVisible(); }));
            save(QStringLiteral("settings-color-picker") + suffix);
            // Closed without pressing anything in it, so the pictures that follow keep the colour
            // they had.
            host->close(host->topPanel());
            ASSERT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));

            // The task ends when the dialog is closed. It is kept while the picture is taken and
            // awaited only after the close; awaiting it at once would wait for a dialog that
            // nobody closes.
            auto tour = showWhatsNewDialog(window.get());
            ASSERT_TRUE(waitUntil([&] { return host->topPanel() && host->topPanel()->isVisible(); }));
            QCoreApplication::processEvents();
            save(QStringLiteral("whats-new") + suffix);
            host->close(host->topPanel());
            awaitTask(std::move(tour));
        }
    }

    // In German, light: the tabs with drop-downs and the colour picker, wide and compact.
    awaitTask(config->setThemeMode(ThemeMode::light));
    // Set while the settings page is open, so the page has to change its texts in place.
    awaitTask(config->setLocale(QStringLiteral("de")));
    for (const QSize size : {QSize(1280, 720), QSize(480, 800), QSize(400, 800)}) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return page->width() == size.width(); }));
        const QString suffix =
            QStringLiteral("-%1-de").arg(size.width() > 576 ? QStringLiteral("wide") : QString::number(size.width()));
        // Tab 1 comes last because the colour picker and the drop-down below are both on it.
        for (int tab : {0, 4, 1}) {
            page->tabs()->setCurrentIndex(tab);
            ASSERT_TRUE(waitUntil([&] { return page->tabPage(tab)->isVisible(); }));
            QCoreApplication::processEvents();
            EXPECT_TRUE(waitUntil(currentTabShownWhole)) << tabNames[tab] << " at " << size.width();
            save(QStringLiteral("settings-%1").arg(tabNames[tab]) + suffix);
        }
        auto *colour = page->findChild<ThemeColorTile *>();
        ASSERT_TRUE(waitUntil([&] { return colour->isVisible(); }));
        QTest::mouseClick(colour->changeButton(), Qt::LeftButton);
        DialogHost *host = DialogHost::forWindow(window.get());
        ASSERT_TRUE(waitUntil([&] { return dynamic_cast<ThemeColorPickerDialog *>(host->topPanel()) != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return host->topPanel()->isVisible(); }));
        save(QStringLiteral("settings-color-picker") + suffix);
        host->close(host->topPanel());
        ASSERT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));
        // An open drop-down: every entry in full.
        auto *dropdown = page->tabPage(1)->findChild<QComboBox *>(QStringLiteral("tileDropdown"));
        ASSERT_NE(dropdown, nullptr);
        // The list of entries opens as a window of its own, so a picture of the main window does
        // not contain it; the lines below put the two together.
        dropdown->showPopup();
        ASSERT_TRUE(waitUntil([&] { return dropdown->view()->isVisible(); }));
        QCoreApplication::processEvents();
        // The place is taken in global coordinates, the one system both windows share, and mapped
        // back into the main window when the popup is painted.
        const QRect popup(dropdown->view()->window()->mapToGlobal(QPoint()), dropdown->view()->window()->size());
        QImage shot = window->grab().toImage();
        // The painter is ended before the save, as the picture has to be complete and free by
        // then.
        QPainter painter(&shot);
        painter.drawImage(window->mapFromGlobal(popup.topLeft()), dropdown->view()->window()->grab().toImage());
        painter.end();
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("settings-dropdown") + suffix + ".png")));
        // Closed before the next size, so that the popup does not stay open over a window that is
        // being resized.
        dropdown->hidePopup();
    }
    awaitTask(config->setLocale(QStringLiteral("en")));
}

} // namespace

namespace {

using ScreenshotsTest_Search = ScreenshotsTest;

// The search tab with results, with none, and its filter dialog, in a wide and in a compact
// window. Each picture is checked for what it must show.
TEST_F(ScreenshotsTest_Search, ResultsNoResultsAndTheFilterDialogWideAndCompact) {
    // Two of the five texts contain "meeting", the first with a capital letter and the last
    // without, so the search for it expects a count of 2 and also shows that case does not matter.
    QList<ClipboardItem> items{
        ClipboardItem::fromText("Meeting notes: bring the quarterly figures and the new logo drafts."),
        ClipboardItem::fromText("#7469B6", TextCategory::color),
        ClipboardItem::fromText("ann@example.org", TextCategory::email),
        ClipboardItem::fromUrl("https://example.org/articles/clipboard-history"),
        ClipboardItem::fromText("Notes for the meeting on Friday"),
    };
    ASSERT_TRUE(showHome(items));
    root->view()->router()->go(routes::search);
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);

    const auto searchPage = [&] { return window->findChild<SearchPage *>(); };
    ASSERT_TRUE(waitUntil([&] { return searchPage() && searchPage()->isVisible(); }));
    SearchPage *page = searchPage();
    ClipboardListView *grid = page->results()->grid();
    // With no search entered the tab lists all items, which gives the search below a known start:
    // the count has to go from 5 to 2.
    ASSERT_TRUE(waitUntil([&] { return grid->clipModel()->itemCount() == items.size(); }));

    // Takes the picture in both sizes and asks `shown` again at each, since the content has to
    // survive the change of layout. A failed condition is reported and the picture is saved all
    // the same, for a look at what was there.
    const auto shoot = [&](const QString &name, const std::function<bool()> &shown) {
        for (const QSize size : {QSize(1280, 720), QSize(400, 720)}) {
            const bool compact = size.width() <= 576;
            window->resize(size);
            EXPECT_TRUE(waitUntil([&] {
                auto *scaffold = page->scaffold();
                return scaffold->isCompactLayout() == compact && shown();
            }));
            waitUntil([] { return false; }, std::chrono::milliseconds(400)); // layouts settle
            const QString file = QStringLiteral("search-%1-%2.png").arg(name, compact ? "compact" : "wide");
            EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(file)));
        }
    };

    page->searchBar()->field()->setText("meeting");
    // Filling the field from code is followed by an explicit start of the search, in place of the
    // key a user would press.
    page->searchBar()->searchFromBar();
    ASSERT_TRUE(waitUntil([&] { return grid->clipModel()->itemCount() == 2; }));
    shoot("results", [&] { return grid->clipModel()->itemCount() == 2 && page->searchBar()->isVisible(); });

    page->searchBar()->field()->setText("nowhere to be found");
    page->searchBar()->searchFromBar();
    // No wait on the item count here: the visible placeholder with its message is the sign that
    // the search has ended without a result.
    shoot("no-results", [&] {
        return grid->emptyPlaceholder()->isVisible() &&
               grid->emptyPlaceholder()->messageLabel()->text() == "No Results were found";
    });

    // The pictures before ended at 400 px. The dialog is opened in the wide window and has to stay
    // open while it is resized to the compact one.
    window->resize(1280, 720);
    QTest::mouseClick(page->searchBar()->filterButton(), Qt::LeftButton);
    shoot("filter-dialog", [&] {
        auto *dialog = window->findChild<SearchFilterDialog *>();
        return dialog && dialog->isVisible() && dialog->applyButton()->text() == "Apply Filter";
    });
}

} // namespace

namespace {

// The collections tab empty and full, the editor, the emoji picker and the chooser, in a
// wide and in a compact window.
TEST_F(ScreenshotsTest_CardKinds, CollectionsTheEditorThePickerAndTheChooserWideAndCompact) {
    // An empty list, so the database is left alone. It needs a name because showHome takes its
    // list by reference.
    QList<ClipboardItem> none;
    ASSERT_TRUE(showHome(none));
    Router *router = root->view()->router();
    auto collections = locator.get<ClipCollectionHolder>();
    // Read before the tab is opened, so its first picture shows a list that has been loaded and
    // found empty.
    awaitTask(collections->load(true));

    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    // An ASSERT inside this lambda ends the lambda and not the test: the failure is recorded, and
    // the test goes on with its next step.
    const auto shoot = [&](const QString &name, QSize size) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->width() == size.width(); }));
        ASSERT_TRUE(runQueuedWork());
        const QString form = size.width() > 576 ? QStringLiteral("-wide.png") : QStringLiteral("-compact.png");
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(name + form)));
    };
    const QSize sizes[] = {QSize(1280, 720), QSize(400, 720)};

    router->goToLocation(QStringLiteral("/collections"));
    for (const QSize size : sizes) shoot(QStringLiteral("collections-empty"), size);

    const QStringList emojis{"🏆", "📚", "💼", "🎵", "🍕", "✈️", "🧪"};
    for (int i = 0; i < emojis.size(); ++i) {
        ClipCollection c;
        c.title = QStringLiteral("Collection %1").arg(i + 1);
        // Collections 1, 3, 5 and 7 get a description and 2, 4 and 6 do not, so both kinds of card
        // are in one picture.
        if (i % 2 == 0) c.description = QStringLiteral("Snippets kept for later, number %1").arg(i + 1);
        c.emoji = emojis[i];
        // The answer is an optional failure: no value means that the collection was saved.
        EXPECT_FALSE(awaitTask(collections->saveCollection(c)).has_value());
    }
    for (const QSize size : sizes) shoot(QStringLiteral("collections-full"), size);

    // The editor, the picker and the chooser are opened and closed once for each size, so each of
    // them is built for the window it is shown in.
    for (const QSize size : sizes) {
        window->resize(size);
        router->pushLocation(QStringLiteral("/collections/write/new"));
        ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::createEditCollection; }));
        shoot(QStringLiteral("collection-editor"), size);
        auto *emoji = window->findChild<QPushButton *>(QStringLiteral("collectionEmojiButton"));
        ASSERT_NE(emoji, nullptr);
        emoji->click();
        shoot(QStringLiteral("emoji-picker"), size);
        auto *picker = window->findChild<QWidget *>(QStringLiteral("EmojiPickerDialog"));
        ASSERT_NE(picker, nullptr);
        // The picker lies over the editor, so it is closed first; the pop below then takes the
        // editor away and not the dialog.
        DialogHost::closeDialogOf(picker);
        router->pop();

        // The task is held while the dialog is open and ends once it is closed. The seven
        // collections saved above make the index 2 valid.
        auto chooser =
            showCollectionChooser(window.get(), collections,
                                  collections->state().as<ClipCollectionState::Loaded>()->collections.at(2).id, {});
        shoot(QStringLiteral("collection-chooser"), size);
        auto *dialog = window->findChild<QWidget *>(QStringLiteral("CollectionChooserDialog"));
        ASSERT_NE(dialog, nullptr);
        DialogHost::closeDialogOf(dialog);
        // Awaited after the close, so no chooser is left waiting when the next size starts.
        awaitTask(std::move(chooser));
    }
}

// The drive-connect page while the code is checked and after a refused answer, and the
// update prompt, in a wide and in a compact window. The app is signed in to the test backend,
// whose exchange of the code is held back.
class ScreenshotsTest_Drive : public ScreenshotsTest {
protected:
    void SetUp() override {
        // The order matters: the backend has its address only once it runs, the environment passes
        // that on, and the services are registered last so that they find it there.
        ASSERT_TRUE(backend.start());
        backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("pw"));
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        ScreenshotsTest::SetUp();
    }
    void TearDown() override {
        // The app goes first, while the backend can still answer it; the backend itself is a
        // member and lives until the fixture is destroyed.
        ScreenshotsTest::TearDown();
        // The environment belongs to the whole process, so the variables are taken out again for
        // the tests that run after this one.
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY"}) qunsetenv(name);
    }
    testbackend::TestBackend backend;
};

TEST_F(ScreenshotsTest_Drive, TheDriveConnectPageAndTheUpdatePromptWideAndCompact) {
    QList<ClipboardItem> none;
    ASSERT_TRUE(showHome(none));
    // Signs in the client beneath the app while the app itself stays in its local mode. The
    // account shows up in AuthHolder only when checkSession is called further down.
    awaitTask(locator.get<BackendClient>()->signInWithPassword("ann@example.org", "pw"));
    // Holds the answer back for five seconds, so that the page stays on its verifying view while
    // both pictures are taken.
    backend.injectFault(
        testbackend::BackendFault::delayed("POST", "/functions/v1/get_gaccess_token", std::chrono::milliseconds(5000)));
    Router *router = root->view()->router();
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    const auto shoot = [&](const QString &name, QSize size) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->width() == size.width(); }));
        ASSERT_TRUE(runQueuedWork());
        const QString form = size.width() > 576 ? QStringLiteral("-wide.png") : QStringLiteral("-compact.png");
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(name + form)));
    };
    const QSize sizes[] = {QSize(1280, 720), QSize(400, 720)};
    auto drive = locator.get<DriveSetupHolder>();

    // The scopes in this location lack kDriveAppDataScope, which the second one carries; the page
    // has to end in its failure view.
    router->pushLocation(QStringLiteral("/drive-connect/refused?scopes=openid"));
    ASSERT_TRUE(waitUntil([&] {
        auto *page = window->findChild<DriveConnectPage *>();
        return page && page->isVisible() && page->body() == DriveConnectPage::Body::failure;
    }));
    for (const QSize size : sizes) shoot(QStringLiteral("drive-connect-failed"), size);
    router->pop();

    router->pushLocation(QStringLiteral("/drive-connect/held?scopes=") + QUrl::toPercentEncoding(kDriveAppDataScope));
    // First the holder has to be checking the code and then the page has to show it. The pictures
    // come next and must be taken before the delayed answer arrives.
    ASSERT_TRUE(waitUntil([&] { return drive->state().is<DriveSetupState::VerifyingCode>(); }));
    ASSERT_TRUE(waitUntil([&] {
        auto *page = window->findChild<DriveConnectPage *>();
        return page && page->body() == DriveConnectPage::Body::verifying;
    }));
    for (const QSize size : sizes) shoot(QStringLiteral("drive-connect-verifying"), size);
    // The held exchange answers before the services go.
    EXPECT_TRUE(waitUntil([&] { return drive->state().is<DriveSetupState::SetupDone>(); }, std::chrono::seconds(20)));

    // The page closed itself.
    EXPECT_TRUE(waitUntil([&] { return router->current().name == routes::home; }));
    // The finished set-up may leave its message on the screen, which would otherwise lie over the
    // pictures of the update prompt.
    hideCurrentSnackbar();
    // The release is made up here, so the prompt is shown without asking any update feed.
    AppcastItem release;
    release.version = QStringLiteral("1.5.0");
    release.description = QStringLiteral("<ul><li>Connect your cloud drive from the settings</li>"
                                         "<li>Links from the browser open the right page</li></ul>");
    // A new panel is opened for each size and closed again, so the window is resized before the
    // prompt is built.
    for (const QSize size : sizes) {
        window->resize(size);
        auto *panel = new UpdatePromptPanel(release, QStringLiteral("Quillet Clipboard"), QStringLiteral("1.4.0"));
        DialogOptions options;
        options.barrierDismissible = false;
        DialogHost::forWindow(window.get())->open(panel, options);
        shoot(QStringLiteral("update-prompt"), size);
        DialogHost::closeDialogOf(panel);
    }

    // The drive row of the "Syncing" tab, connected and after a failed set-up. The account's
    // sign-in loads the connection the exchange above stored.
    auto auth = locator.get<AuthHolder>();
    // Leaves the local mode and then has the stored session checked, which turns the sign-in made
    // with the client at the start into the account of the app.
    auth->setLocalSignedIn(false);
    auth->checkSession();
    ASSERT_TRUE(waitUntil([&] { return auth->state().is<AuthState::Authenticated>(); }));
    ASSERT_TRUE(waitUntil([&] { return drive->state().is<DriveSetupState::SetupDone>(); }));
    router->go(routes::settings);
    SettingsPage *settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = window->findChild<SettingsPage *>()) && settings->isVisible(); }));
    // The syncing tab, where the tile for the drive connection lives.
    settings->tabs()->setCurrentIndex(2);
    DriveConnectionTile *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = settings->findChild<DriveConnectionTile *>()) && tile->isVisible(); }));
    for (const QSize size : sizes) shoot(QStringLiteral("settings-drive-connected"), size);
    // Puts the holder into its failed state directly, without another round through the backend.
    drive->failDriveSetup(QStringLiteral("access_denied"));
    // Read without a wait: the tile has to follow the holder's change at once.
    ASSERT_TRUE(tile->look().errorLook);
    for (const QSize size : sizes) shoot(QStringLiteral("settings-drive-error"), size);
}

} // namespace

using ScreenshotsTest_DeviceTime = ScreenshotsTest;

// The device-time warning over the home tab, and the snackbar of a lost connection.
TEST_F(ScreenshotsTest_DeviceTime, TheTimeWarningAndTheConnectionSnackbar) {
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    awaitTask(locator.get<AppConfigHolder>()->loadConfig());
    window = std::make_unique<AppWindow>();
    root = std::make_unique<AppRoot>(locator, window.get());
    window->resize(1280, 720);
    window->showAndFocus();
    ASSERT_TRUE(waitUntil([&] { return root->view()->router()->current().name == routes::home; }));
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    // The coroutine handed over answers false whenever it is asked, so the dialog can be shown
    // without reaching a server for the time.
    TimeSyncWarningDialog *dialog =
        showTimeSyncWarningDialog(window.get(), []() -> QCoro::Task<std::optional<bool>> { co_return false; }, {});
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    ASSERT_TRUE(runQueuedWork());
    // The dialog can be found by this name, so it has to carry the one that its class announces.
    EXPECT_EQ(dialog->objectName(), TimeSyncWarningDialog::routeName);
    EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath("time-sync-warning.png")));
    // Closed first, so that the second picture shows the snackbar over the plain home tab.
    DialogHost::closeDialogOf(dialog);
    SnackbarOptions options;
    options.error = true;
    options.hideCurrent = true;
    showAppSnackbar(QStringLiteral("Internet Disconnected"), options);
    ASSERT_TRUE(runQueuedWork());
    EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath("internet-disconnected.png")));
}

namespace {

// Whether `widget` lies inside the window: across always, and also down unless it is in a
// scrolled page, whose lower part the user scrolls to.
bool liesInside(QWidget *window, QWidget *widget) {
    // The place is mapped to the window, so widgets at any depth are measured against the same
    // rectangle.
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    bool scrolled = false;
    // Climbs from the parent towards the window and stops at the first scroll area it meets.
    for (QWidget *up = widget->parentWidget(); up && up != window && !scrolled; up = up->parentWidget())
        scrolled = qobject_cast<QAbstractScrollArea *>(up) != nullptr;
    // QRect::right() is the last column inside a rectangle. In a window 400 px wide its value is
    // 399: a widget at 380 with a width of 20 ends there and passes, one with a width of 21 does
    // not.
    if (scrolled) return place.left() >= 0 && place.right() <= window->rect().right();
    return window->rect().contains(place);
}

// Every visible label and button under `top` lies inside the window and shows its whole text:
// a wrapped label is as high as its text needs, any other one and a button as wide.
void expectTextsStandWhole(QWidget *window, QWidget *top, const QString &shot) {
    for (QLabel *label : top->findChildren<QLabel *>()) {
        // isVisibleTo asks whether the label would be seen if the window were shown, so labels
        // inside hidden parents are left out. One without a text has nothing to cut off.
        if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
        const std::string what = shot.toStdString() + ": " + label->text().left(40).toStdString();
        EXPECT_TRUE(liesInside(window, label)) << what;
        if (label->wordWrap()) {
            // Asks how high the text becomes at the width the label really has. When that is more
            // than its height, the last lines are cut.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << what;
        } else {
            // The size hint is the width the text wants on one line: a hint of 120 in a label of
            // 100 means that its end is missing.
            EXPECT_LE(label->sizeHint().width(), label->width()) << what;
        }
    }
    for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window)) continue;
        const std::string what = shot.toStdString() + ": " + button->objectName().toStdString() + " " +
                                 button->text().left(40).toStdString();
        EXPECT_TRUE(liesInside(window, button)) << what;
        // A button that shows just an icon has no text to be cut, so its place is the one thing
        // checked.
        if (!button->text().isEmpty()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << what;
        }
    }
}

// The texts expected in one language. They hold characters outside Latin-1, such as the warning
// sign, and are therefore read with fromUtf8, while the locale is plain letters. The locale also
// names the test and ends each picture's name, which keeps the languages apart.
struct VaultShotTexts {
    const char *locale;
    const char *setUpTitle;
    const char *importTitle;
    const char *doneTitle;
    const char *invalid;
    const char *logoutTitle;
};

// The vault dialog in each of its views, the "Syncing" and "Encryption" tabs before and after
// the set-up and the logout question, wide and compact, for an account of the test backend.
class ScreenshotsTest_Vault : public ::testing::TestWithParam<VaultShotTexts>, protected RunningApp {
protected:
    void SetUp() override {
        // The backend runs before the environment is filled, and both come before the services,
        // which have to find its address there.
        ASSERT_TRUE(backend.start());
        backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("pw"), QJsonObject{{"display_name", "Ann"}});
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        registerServices();
    }
    void TearDown() override {
        shutDown();
        // A sync pass on its way ends against the backend before the backend goes.
        EXPECT_TRUE(waitUntil([] { return ObjectDatabase::findOpen() == nullptr; }));
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY"}) qunsetenv(name);
    }
    testbackend::TestBackend backend;
};

// Walks one account through the life of its vault: no vault, set-up, export of the key, a device
// that has lost the key, the import of a broken file and then of the good one, and at last the
// logout question. Each step builds on the state the one before left behind, so the order cannot
// be changed.
TEST_P(ScreenshotsTest_Vault, EveryViewOfTheVaultTheCloudTabsAndTheLogoutWideAndCompact) {
    const VaultShotTexts texts = GetParam();
    const QString locale = QString::fromLatin1(texts.locale);
    // Signs in before the window exists; the app learns of the account when checkSession is called
    // below.
    awaitTask(locator.get<BackendClient>()->signInWithPassword("ann@example.org", "pw"));
    auto auth = locator.get<AuthHolder>();
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->loadConfig());
    awaitTask(config->setThemeMode(ThemeMode::light));
    awaitTask(config->setLocale(locale));
    startRoot();
    window->showAndFocus();
    // As at a start of the program: the stored session is checked once the window listens.
    auth->checkSession();
    ASSERT_TRUE(waitUntil([&] { return auth->state().is<AuthState::Authenticated>(); }));
    ASSERT_TRUE(waitUntil([&] { return root->view()->router()->current().name == routes::home; }))
        << root->view()->router()->current().name.toStdString();

    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    // Built from the colour the settings hold and not from a fixed seed, since this test sets the
    // mode but leaves the colour as it was loaded.
    const auto scheme = theme::ColorScheme::fromSeed(static_cast<quint32>(config->config().themeColor),
                                                     SchemeVariant::tonalSpot, theme::Brightness::light);
    const QSize sizes[] = {QSize(1280, 720), QSize(400, 720)};
    const auto resize = [&](QSize size) {
        EXPECT_TRUE(resizeWindow(window.get(), size));
        waitUntil([] { return false; }, std::chrono::milliseconds(300)); // layouts settle
    };
    // For example vault-import-compact-de.png: view, form and language.
    const auto fileName = [&](const QString &name, QSize size) {
        return QDir(folder).filePath(
            QStringLiteral("%1-%2-%3.png").arg(name, size.width() > 576 ? "wide" : "compact", locale));
    };
    // The picture of `top` in the window, checked for its texts and for the surface it is painted in.
    const auto shoot = [&](const QString &name, QWidget *top, theme::ColorRole role) {
        for (const QSize size : sizes) {
            resize(size);
            const QString file = fileName(name, size);
            const QImage image = window->grab().toImage();
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            expectTextsStandWhole(window.get(), top, file);
            // Just inside the top left corner of the part shown, beside its rounded corner.
            const QPoint inside = top->mapTo(window.get(), QPoint(14, top->height() / 2));
            // The pixel lies 14 px in from the left edge, at half the height, and has to show the
            // bare surface of the panel. It is sampled from the same picture that was saved, so
            // the file shows what failed.
            EXPECT_EQ(image.pixelColor(inside).name().toStdString(), scheme.color(role).name().toStdString())
                << file.toStdString();
        }
    };

    // The cloud tabs of an account without a vault.
    root->view()->router()->go(routes::settings);
    SettingsPage *settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = window->findChild<SettingsPage *>()) && settings->isVisible(); }));
    // Used for whole tabs: it checks that their texts stand whole, but takes no colour sample as
    // `shoot` does for the dialogs.
    const auto shootTab = [&](int tab, const QString &name) {
        settings->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(waitUntil([&] { return settings->tabPage(tab)->isVisible(); }));
        for (const QSize size : sizes) {
            resize(size);
            const QString file = fileName(name, size);
            EXPECT_TRUE(window->grab().toImage().save(file)) << file.toStdString();
            expectTextsStandWhole(window.get(), settings->tabPage(tab), file);
        }
    };
    shootTab(2, QStringLiteral("settings-syncing-account"));
    shootTab(3, QStringLiteral("settings-encryption-no-vault"));
    // Found once and kept: the same tile is asked again after the set-up, so it has to change its
    // state in place.
    auto *tile = settings->findChild<EncryptionVaultTile *>();
    ASSERT_NE(tile, nullptr);
    // Without a vault there is nothing to encrypt with, so the switch cannot be used. After the
    // set-up below it can.
    EXPECT_FALSE(tile->encryptTile()->isEnabled());

    // The dialog over a holder whose save and open dialogs answer paths of the data folder.
    Opt<QString> keyFile = data.filePath("vault.enc2");
    VaultHolder::Services services;
    services.auth = auth;
    services.config = config;
    services.offline = locator.get<OfflinePersistanceHolder>();
    // Answers at once without suspending, so the reference is read while the call is still
    // running.
    services.saveFile = [&keyFile](QString, QString) -> QCoro::Task<Opt<QString>> {
        const Opt<QString> path = keyFile;
        co_return path;
    };
    services.openFile = [&keyFile](QString) -> QCoro::Task<Opt<QString>> {
        const Opt<QString> path = keyFile;
        co_return path;
    };
    // The test's window is already in front, so nothing has to be brought back after a file
    // dialog.
    services.showWindow = [] {};
    DialogHost *host = DialogHost::forWindow(window.get());
    // The open dialog's page; a closed one may wait for its deletion a little longer.
    const auto pageOf = [&]() -> VaultPage * {
        for (VaultPage *open : window->findChildren<VaultPage *>())
            if (open->isVisible()) return open;
        return nullptr;
    };
    // Each opening gets a new holder over the same services. Which view it starts with therefore
    // follows from the account and the stored key, and not from what an earlier dialog remembered.
    const auto openVault = [&] {
        openVaultDialog(settings, std::make_shared<VaultHolder>(services));
        EXPECT_TRUE(waitUntil([&] { return pageOf() != nullptr; }));
        return pageOf();
    };
    // A stored vault key opens the stored texts again: the dialog shows its rebuilding view
    // until that ends.
    int rebuilt = 0;
    // Kept in a local that is declared after `rebuilt` and so destroyed before it, because the
    // listener counts in that variable by reference.
    auto rebuilds = locator.get<OfflinePersistanceHolder>()->listen(
        [&rebuilt](const OfflinePersistanceState &, const OfflinePersistanceState &current) {
            if (current.is<OfflinePersistanceState::Decrypted>()) ++rebuilt;
        });
    // The view alone is not enough: the action button has to be there as well, as the steps after
    // this press it or read from the finished page.
    const auto shows = [&](VaultHolder::View view) {
        VaultPage *shown = pageOf();
        return shown && shown->shownView() == view && shown->actionButton();
    };

    VaultPage *page = openVault();
    ASSERT_NE(page, nullptr);
    // An account without a vault has to be offered the set-up, not the import.
    ASSERT_EQ(page->shownView(), VaultHolder::View::setUp);
    EXPECT_EQ(page->titleLabel()->text(), QString::fromUtf8(texts.setUpTitle));
    ASSERT_NE(page->bannerLabel(), nullptr);
    shoot(QStringLiteral("vault-set-up"), page, theme::ColorRole::surfaceContainerHigh);

    // While the metadata update is held back the keys are being made.
    backend.injectFault(testbackend::BackendFault::hold("PUT", "/auth/v1/user"));
    // The count from before the click. Comparing with it makes the wait below depend on a rebuild
    // that this set-up caused and not on an earlier one.
    const int rebuiltBeforeSetUp = rebuilt;
    page->actionButton()->click();
    // Looks the page up anew in each poll, as its content changes with the view. The disabled
    // button is the sign that the work has begun.
    ASSERT_TRUE(
        waitUntil([&] { return pageOf() && pageOf()->actionButton() && !pageOf()->actionButton()->isEnabled(); }));
    shoot(QStringLiteral("vault-generating"), pageOf(), theme::ColorRole::surfaceContainerHigh);
    // The dialog must not be closed while the keys are on their way to the account.
    EXPECT_FALSE(pageOf()->closeButton()->isVisibleTo(pageOf()));
    // The request has to have arrived before it can be released, and there has to be exactly one.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    // The rule is lifted before the held request is let go, so a further request of the same kind
    // is not stopped again.
    backend.clearFaults();
    backend.releaseHeld();
    // Both must hold: the stored texts have been opened again with the new key, and the dialog has
    // come back from that to its last view.
    ASSERT_TRUE(waitUntil([&] { return rebuilt > rebuiltBeforeSetUp && shows(VaultHolder::View::done); }));
    page = pageOf();
    EXPECT_EQ(page->titleLabel()->text(), QString::fromUtf8(texts.doneTitle));
    shoot(QStringLiteral("vault-set-up-done"), page, theme::ColorRole::surfaceContainerHigh);

    // The export closes the dialog and says so.
    page->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host->topPanel() == nullptr && QFileInfo::exists(*keyFile); }));
    ASSERT_TRUE(runQueuedWork());
    for (const QSize size : sizes) {
        resize(size);
        EXPECT_TRUE(window->grab().toImage().save(fileName(QStringLiteral("vault-key-exported"), size)));
    }
    // The message about the export would otherwise lie over the picture of the tab that follows.
    hideCurrentSnackbar();
    shootTab(3, QStringLiteral("settings-encryption-vault"));
    EXPECT_TRUE(tile->encryptTile()->isEnabled());

    // This device forgets the key: the account's vault asks for its key file.
    awaitTask(config->setVaultKey(std::nullopt));
    // Remembered because `keyFile` is about to point to the broken file.
    const QString goodKey = *keyFile;
    page = openVault();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->shownView(), VaultHolder::View::import);
    EXPECT_EQ(page->titleLabel()->text(), QString::fromUtf8(texts.importTitle));
    // No banner at the start, so the one that appears after the broken file can be taken as the
    // answer to it.
    EXPECT_EQ(page->bannerLabel(), nullptr);
    shoot(QStringLiteral("vault-import"), page, theme::ColorRole::surfaceContainerHigh);

    QFile broken(data.filePath("broken.enc2"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"enc2Id":"00000000-0000-4000-8000-000000000000","enc2":"not a key"})");
    // Closed before the import reads it, so that all of its bytes are on the disk.
    broken.close();
    keyFile = broken.fileName();
    page->actionButton()->click();
    // The refusal leaves the dialog open on the import, where the second try with the good file is
    // made.
    ASSERT_TRUE(waitUntil([&] { return pageOf() && pageOf()->bannerLabel(); }));
    page = pageOf();
    EXPECT_EQ(page->bannerLabel()->text(), QString::fromUtf8(texts.invalid));
    shoot(QStringLiteral("vault-import-invalid"), page, theme::ColorRole::surfaceContainerHigh);

    keyFile = goodKey;
    // Taken again, since the set-up has already raised the count; the import has to cause a
    // rebuild of its own.
    const int rebuiltBefore = rebuilt;
    page->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return rebuilt > rebuiltBefore && shows(VaultHolder::View::done); }));
    DialogHost::closeDialogOf(pageOf());
    ASSERT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));

    // The logout question; cancelling it keeps the account.
    window->resize(1280, 720);
    QTest::mouseClick(settings->logoutButton(), Qt::LeftButton);
    QWidget *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        question = window->findChild<QWidget *>(QStringLiteral("confirmDialog"));
        return question && question->isVisible();
    }));
    // Read from inside the question that was found, so a title elsewhere in the window cannot
    // answer for it.
    EXPECT_EQ(question->findChild<QLabel *>(QStringLiteral("confirmDialogTitle"))->text(),
              QString::fromUtf8(texts.logoutTitle));
    shoot(QStringLiteral("logout"), question, theme::ColorRole::surfaceContainerHigh);
    question->findChild<QPushButton *>(QStringLiteral("confirmDialogCancel"))->click();
    ASSERT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));
    // The answer reaches the logout from the event loop, which then ends without a step.
    ASSERT_TRUE(runQueuedWork());
    EXPECT_TRUE(auth->state().is<AuthState::Authenticated>());
}

// Each language runs the whole walk against a backend and an account of its own.
INSTANTIATE_TEST_SUITE_P(
    Cloud, ScreenshotsTest_Vault,
    ::testing::Values(VaultShotTexts{"en", "Setting Up E2EE Vault", "Import E2EE Vault Key", "E2EE Vault",
                                     "⚠️ The imported key is invalid!", "Logout"},
                      VaultShotTexts{"de", "E2EE-Tresor einrichten", "E2EE-Schlüssel importieren", "E2EE-Tresor",
                                     "⚠️ Der importierte Schlüssel ist ungültig!", "Abmelden"}),
    [](const ::testing::TestParamInfo<VaultShotTexts> &info) { return std::string(info.param.locale); });

// The questions asked before work is lost (the logout question of the local mode, "Discard
// changes?" over an edited preview and collection editor), wide and compact, in English and
// in German.
class ScreenshotsTest_Leaving : public ::testing::TestWithParam<const char *>, protected RunningApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("pw"), QJsonObject{{"display_name", "Ann"}});
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        // A value set in the shell that runs the tests must not reach the services, as it would
        // change what the app offers.
        qunsetenv("QUILLET_ACCOUNT_DELETE_URL");
        registerServices();
        // Made once here, so that `shoot` can save without looking for the folder.
        folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
        QDir().mkpath(folder);
    }
    void TearDown() override {
        shutDown();
        EXPECT_TRUE(waitUntil([] { return ObjectDatabase::findOpen() == nullptr; }));
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY"}) qunsetenv(name);
    }
    QString locale() const { return QString::fromLatin1(GetParam()); }
    void resize(QSize size) {
        EXPECT_TRUE(resizeWindow(window.get(), size));
        waitUntil([] { return false; }, std::chrono::milliseconds(300)); // layouts settle
    }
    // Saves the window's picture as `name`-wide|compact-`locale`.png; the texts of `top` stand whole.
    void shoot(const QString &name, QWidget *top) {
        // Lets waiting work finish first, so that the picture shows the state the step before has
        // led to.
        ASSERT_TRUE(runQueuedWork());
        const QString file = QDir(folder).filePath(
            QStringLiteral("%1-%2-%3.png").arg(name, window->width() > 576 ? "wide" : "compact", locale()));
        EXPECT_TRUE(window->grab().toImage().save(file)) << file.toStdString();
        // With a null `top` the picture is saved and no texts are measured.
        if (top) expectTextsStandWhole(window.get(), top, file);
    }
    // Waits for a confirm dialog to lie on top and be visible. When none comes before the time is
    // up the answer is null, so the callers check it before they use it.
    ConfirmDialogPanel *question() {
        ConfirmDialogPanel *panel = nullptr;
        waitUntil([&] {
            panel = dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel());
            return panel && panel->isVisible();
        });
        return panel;
    }
    void answerCancel() {
        ConfirmDialogPanel *panel = question();
        ASSERT_NE(panel, nullptr);
        panel->cancelButton()->click();
        // Asks that no confirm dialog is on top and not that nothing is: in the wide window the
        // preview itself is a dialog and stays open under the question.
        ASSERT_TRUE(waitUntil([&] {
            return dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel()) == nullptr;
        }));
        // The answer reaches the one who asked through the event loop, so that has to run before
        // the test looks at the outcome.
        ASSERT_TRUE(runQueuedWork());
    }

    testbackend::TestBackend backend;
    QString folder;
    const QSize sizes[2] = {QSize(1280, 720), QSize(400, 720)};
};

// For each size, three ways to lose work are started, and each is cancelled: the logout, leaving
// an edited preview and leaving an edited collection. Nothing is saved or lost, so the second size
// starts from the same data as the first.
TEST_P(ScreenshotsTest_Leaving, TheLocalLogoutQuestionAndDiscardChangesWideAndCompact) {
    QList<ClipboardItem> items{ClipboardItem::fromText("Meeting notes: bring the quarterly figures.")};
    locator.get<ObjectDatabase>()->clipboardItems().putAll(items);
    auto auth = locator.get<AuthHolder>();
    auth->setLocalSignedIn(true);
    auto config = locator.get<AppConfigHolder>();
    awaitTask(config->loadConfig());
    awaitTask(config->setThemeMode(ThemeMode::light));
    awaitTask(config->setLocale(locale()));
    startRoot();
    window->showAndFocus();
    Router *router = root->view()->router();
    ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::home; }));

    for (const QSize size : sizes) {
        resize(size);
        router->go(routes::settings);
        ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::settings; }));
        // The question opens with this call, but the task does not end until it is answered. It is
        // therefore kept, answered below, and then awaited for its result.
        auto logout = confirmLogout(window.get(), LogoutServices{auth, nullptr});
        ASSERT_NE(question(), nullptr);
        EXPECT_TRUE(question()->messageLabel()->text().endsWith(localModeLogoutWarning()));
        shoot(QStringLiteral("logout-local-mode"), nullptr);
        answerCancel();
        // Cancelling has to come back as false, which means that the logout does not go ahead.
        EXPECT_FALSE(awaitTask(std::move(logout)));

        const bool compact = size.width() <= 576;
        ASSERT_TRUE(router->push(routes::preview, {{"id", QString::number(items[0].id)}}));
        QLineEdit *title = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            title = window->findChild<QLineEdit *>(QStringLiteral("titleField"));
            return title && title->isVisible();
        }));
        // The changed title is what makes the page ask; an untouched page could be closed without
        // a question.
        title->setText(QStringLiteral("Quarterly"));
        // The two forms are left in different ways: the page of a narrow window with its button,
        // the dialog of a wide one with Escape. Both have to lead to the same question.
        if (compact)
            window->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
        else
            QTest::keyClick(title, Qt::Key_Escape);
        ASSERT_NE(question(), nullptr);
        shoot(QStringLiteral("preview-discard-changes"), nullptr);
        answerCancel();
        // Follows the field so that the wait below can tell a deleted one from a visible one.
        QPointer<QLineEdit> shownTitle(title);
        // After the cancel the edited page is still open. The router takes it away directly, and
        // no question is answered for this.
        router->pop();
        ASSERT_TRUE(waitUntil([&] { return !shownTitle || !shownTitle->isVisible(); }));

        router->pushLocation(QStringLiteral("/collections/write/new"));
        ASSERT_TRUE(waitUntil([&] {
            title = window->findChild<QLineEdit *>(QStringLiteral("collectionTitleField"));
            return title && title->isVisible();
        }));
        title->setText(QStringLiteral("Work"));
        // The editor's button has another name than that of the preview, though it leaves the page
        // in the same way.
        if (compact)
            window->findChild<QToolButton *>(QStringLiteral("back"))->click();
        else
            QTest::keyClick(title, Qt::Key_Escape);
        ASSERT_NE(question(), nullptr);
        shoot(QStringLiteral("collection-editor-discard-changes"), nullptr);
        answerCancel();
        // Points to the editor's field from here on; the one of the preview has already gone.
        shownTitle = title;
        router->pop();
        ASSERT_TRUE(waitUntil([&] { return !shownTitle || !shownTitle->isVisible(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ScreenshotsTest_Leaving, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace

namespace {

using ScreenshotsTest_Details = ScreenshotsTest;

// The shown one of `top`'s children of type T (pages left behind may still be around, hidden).
template <typename T> T *shownDetailChild(QWidget *top) {
    // Returns the first visible one, or null when there is none, so a caller can poll with it
    // until the page has come up.
    for (T *child : top->findChildren<T *>())
        if (child->isVisible()) return child;
    return nullptr;
}

// The details of several screens in English and German, wide and at 400 px: a file with a
// long name in the preview, the collection editor with the focus on "Save" and the syncing tab
// with its disabled switches (light and dark), the date picker with its chosen day framed,
// the cards' times just after a copy, and the quit question.
TEST_F(ScreenshotsTest_Details, LongNamesFocusRingsDisabledSwitchesDatePickerTimesAndTheQuitQuestion) {
    // The long name is used for the file on the disk and for the item's title, so the preview has
    // a text to fit that is wider than a 400 px window offers.
    const QString image = data.filePath("harbour.png");
    const QString document = data.filePath("report-2024-quarterly-figures-for-the-board-final.pdf");
    ASSERT_TRUE(writeSampleFiles(image, document));
    registerRelativeTimeLocales(); // as the start-up does
    QList<ClipboardItem> items{
        ClipboardItem::fromText("Meeting notes: bring the quarterly figures and the new logo drafts."),
        ClipboardItem::fromFile(document, ".pdf", "application/pdf",
                                QStringLiteral("report-2024-quarterly-figures-for-the-board-final.pdf"), 22),
    };
    ASSERT_TRUE(showHome(items));
    auto config = locator.get<AppConfigHolder>();
    Router *router = root->view()->router();
    DialogHost *host = DialogHost::forWindow(window.get());
    const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    const QSize sizes[] = {QSize(1280, 720), QSize(400, 720)};
    const auto sizeName = [](QSize size) {
        return size.width() > 576 ? QStringLiteral("wide") : QStringLiteral("400");
    };
    // Waiting layouts are carried out and events handled before the picture, since most steps
    // below wait for a state and not for the layout that follows from it.
    const auto save = [&](const QString &name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
    };
    // A failed wait ends this lambda and not the test; the failure is recorded and the next
    // picture is tried.
    const auto resize = [&](QSize size) {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->size() == size; }));
    };

    for (const char *locale : {"en", "de"}) {
        SCOPED_TRACE(locale);
        const QString language = QString::fromLatin1(locale);
        awaitTask(config->setLocale(language));
        awaitTask(config->setThemeMode(ThemeMode::light));
        // Without a window manager, nothing gives the window its focus back after the question.
        window->showAndFocus();
        // A widget can have the keyboard focus only in the active window, and the date picker and
        // the "Save" button are checked for it further down.
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
        for (const QSize size : sizes) {
            resize(size);
            // The cards just after the copy.
            router->go(routes::home);
            ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::home; }));
            save(QStringLiteral("details-home-cards-%1-%2").arg(sizeName(size), language));

            // The file with its long name.
            ASSERT_TRUE(router->push(routes::preview, {{"id", QString::number(items[1].id)}}));
            PreviewPage *preview = nullptr;
            // Compares the id too, so a preview left from the round before is not taken for this
            // one.
            ASSERT_TRUE(waitUntil([&] {
                for (PreviewPage *shown : window->findChildren<PreviewPage *>())
                    if (shown->isVisible() && shown->item().id == items[1].id) preview = shown;
                return preview != nullptr;
            }));
            // Waits for the label to have a text, but does not compare it, as a long name may be
            // shown shortened.
            ASSERT_TRUE(waitUntil([&] {
                auto *name = preview->findChild<QLabel *>(QStringLiteral("fileName"));
                return name && name->isVisible() && !name->text().isEmpty();
            }));
            save(QStringLiteral("details-preview-long-file-name-%1-%2").arg(sizeName(size), language));
            QPointer<PreviewPage> shownPreview(preview);
            ASSERT_TRUE(router->pop());
            ASSERT_TRUE(waitUntil([&] { return !shownPreview || !shownPreview->isVisible(); }));

            // The date picker of "From", its day chosen and framed.
            router->go(routes::search);
            SearchPage *search = nullptr;
            // Visible pages only: one left behind by an earlier round can still be in the widget
            // tree.
            ASSERT_TRUE(waitUntil([&] { return (search = shownDetailChild<SearchPage>(window.get())); }));
            QTest::mouseClick(search->searchBar()->filterButton(), Qt::LeftButton);
            SearchFilterDialog *filter = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (filter = shownDetailChild<SearchFilterDialog>(window.get())); }));
            QTest::mouseClick(filter->fromButton(), Qt::LeftButton);
            DatePickerPanel *picker = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (picker = dynamic_cast<DatePickerPanel *>(host->topPanel())) && picker->isVisible(); }));
            // QCalendarWidget draws its days in an item view of its own, which is the widget that
            // takes the focus and shows the frame.
            auto *days = picker->calendar()->findChild<QAbstractItemView *>();
            ASSERT_TRUE(waitUntil([&] { return days && days->hasFocus(); }));
            // The cell under the focus holds the number of its day as text, so with the 17th
            // selected it has to read 17. That is how the frame is known to lie on the chosen day.
            EXPECT_EQ(days->currentIndex().data().toInt(), picker->calendar()->selectedDate().day());
            // Only the language is compared, since the region of the two locales may differ.
            EXPECT_EQ(picker->calendar()->locale().language(), QLocale(language).language());
            save(QStringLiteral("details-date-picker-%1-%2").arg(sizeName(size), language));
            DialogHost::closeDialogOf(picker);
            // The picker was opened from the filter dialog and lies over it, so they are closed
            // from the top down.
            ASSERT_TRUE(waitUntil([&] { return host->topPanel() == filter; }));
            DialogHost::closeDialogOf(filter);
            ASSERT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));
        }

        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            awaitTask(config->setThemeMode(mode));
            const QString brightness = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
            for (const QSize size : sizes) {
                resize(size);
                const QString suffix = QStringLiteral("%1-%2-%3").arg(sizeName(size), brightness, language);
                // Opened first so that the pop below has the collections tab to return to.
                router->go(routes::collections);
                ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::collections; }));
                router->pushLocation(QStringLiteral("/collections/write/new"));
                ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::createEditCollection; }));
                QPushButton *saveButton = nullptr;
                ASSERT_TRUE(waitUntil([&] {
                    for (auto *button : window->findChildren<QPushButton *>(QStringLiteral("collectionSaveButton")))
                        if (button->isVisible()) saveButton = button;
                    return saveButton != nullptr;
                }));
                // Given with the reason that the Tab key would have, because the ring is meant for
                // someone moving with the keyboard.
                saveButton->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(waitUntil([&] { return saveButton->hasFocus(); }));
                ASSERT_TRUE(waitUntil([&] {
                    auto *ring = saveButton->findChild<QWidget *>(QStringLiteral("buttonFocusRing"));
                    return ring && ring->isVisible();
                }));
                save(QStringLiteral("details-collection-editor-save-focused-%1").arg(suffix));
                router->pop();
                ASSERT_TRUE(waitUntil([&] { return router->current().name == routes::collections; }));

                router->go(routes::settings);
                SettingsPage *settings = nullptr;
                ASSERT_TRUE(waitUntil([&] { return (settings = shownDetailChild<SettingsPage>(window.get())); }));
                // A switch that is on but cannot be changed (as the syncing tab shows its switches
                // while syncing is off), beside one that is on and one that is off.
                settings->tabs()->setCurrentIndex(0);
                ASSERT_TRUE(waitUntil([&] { return settings->tabPage(0)->isVisible(); }));
                const QList<ToggleSwitch *> switches = settings->tabPage(0)->findChildren<ToggleSwitch *>();
                // The picture needs one switch to disable and another to compare it with.
                ASSERT_GE(switches.size(), 2);
                const bool wasOn = switches[0]->isChecked();
                {
                    // With its signals blocked the switch changes how it looks without telling the
                    // settings. The guard lasts to the end of this block, so putting the old state
                    // back is silent too.
                    const QSignalBlocker quiet(switches[0]); // the settings stay as they are
                    switches[0]->setChecked(true);
                    switches[0]->setEnabled(false);
                    save(QStringLiteral("details-settings-disabled-switch-%1").arg(suffix));
                    // Put back before the next size or mode, which uses the same page and the same
                    // switch.
                    switches[0]->setChecked(wasOn);
                    switches[0]->setEnabled(true);
                }
            }
        }
        awaitTask(config->setThemeMode(ThemeMode::light));

        // The quit question of the tray, in the program's language.
        resize(QSize(1280, 720));
        // The third entry of the menu asks whether to quit. It is chosen by its place, as its text
        // changes with the language; an entry added before it would shift the index.
        root->trayHost()->tray().menu()->actions().at(2)->trigger();
        QMessageBox *box = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // The question is a window of its own and not a panel in the main window, so it is
            // looked for among the top level widgets and pictured by itself.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<QMessageBox *>(widget); found && found->isVisible()) box = found;
            return box != nullptr;
        }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->grab().toImage().save(
            QDir(folder).filePath(QStringLiteral("details-quit-question-%1.png").arg(language))));
        // The menu can be pictured without being opened, which spares the test a popup that would
        // hold the mouse and the keyboard.
        QImage menu = root->trayHost()->tray().menu()->grab().toImage();
        EXPECT_TRUE(menu.save(QDir(folder).filePath(QStringLiteral("details-tray-menu-%1.png").arg(language))));
        QPointer<QMessageBox> shownBox(box);
        // Found by its role, because its text is translated. Answering no keeps the program
        // running for the next language.
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::NoRole) button->click();
        // The box may be deleted or only hidden after the answer; either way the next round must
        // not find it.
        ASSERT_TRUE(waitUntil([&] { return !shownBox || !shownBox->isVisible(); }));
    }
    awaitTask(config->setLocale(QStringLiteral("en")));
}

} // namespace
