// The settings page and its tiles over a real settings holder and database: what each tile
// shows, what a choice stores, the pause rules with a fixed clock, the colour picker, the
// hotkey recorder and the desktop's autostart entry.

#include "base/i18n/AppFonts.h"
#include "desktop/x11/XdgLaunchAtStartup.h"
#include "model/hotkey/HotkeyText.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppliedTheme.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "ui/browser/list/ClipColors.h"
#include "ui/common/DialogHost.h"
#include "ui/common/HotkeyRecorder.h"
#include "ui/common/HotkeyRecorderDialog.h"
#include "ui/common/LanguageDropdown.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"
#include "ui/settings/AboutTile.h"
#include "ui/settings/AppearanceTiles.h"
#include "ui/settings/ClipboardTiles.h"
#include "ui/settings/Licences.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsTabBar.h"
#include "ui/settings/SyncTiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>

using namespace quillet;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// Runs the settings page and its tiles on a real database in a temporary folder. SetUp opens the
// database and loads the holder; a test then stores its starting values, calls showPage, acts on a
// tile and compares up to three views of the result: the tile, the shared holder, and stored(),
// which reads the database through a holder of its own. Choices are saved by coroutines, so
// results are waited for and settle() lets a dialog's answer arrive. The clock and the paste
// permission are fixture fields that the page's services read when called. Licence text, tab
// widths and switch contrast are tested without the fixture.
class SettingsTilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The autostart entry is written below this folder, which keeps it out of the
        // configuration of the account that runs the tests.
        autostartHome = QDir(dir.path()).filePath(QStringLiteral("config"));
        launch = std::make_shared<XdgLaunchAtStartup>(QStringLiteral("Quillet Clipboard"),
                                                      QStringLiteral("/opt/quillet/quillet-clipboard"), autostartHome);
        openHolder();
    }
    // A tile's coroutine still waiting to be resumed would keep the database open.
    void TearDown() override {
        page.reset();
        settle();
    }
    // Works as a restart: page, holder and database are let go in the order in which they depend
    // on each other, then the same folder is opened again. What the tests see afterwards can
    // therefore come from nowhere but the disk. The load is awaited, so the holder has its values
    // on return.
    void openHolder() {
        page.reset();
        config.reset();
        db.reset();
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path()));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), launch);
        awaitTask(config->loadConfig());
    }
    // Runs a setter's task to its end, so the next line can rely on the change. The task is taken
    // by value and moved on, since a QCoro task cannot be copied.
    void store(QCoro::Task<void> change) { awaitTask(std::move(change)); }
    // A stored colour of -1, which the holder never writes: the default seed colour.
    void storeNegativeColour() {
        // Changes a copy of the current record and saves it through a repository, past the
        // holder's setters; the other fields keep their values. The holder is loaded again
        // afterwards because it takes no part in that save.
        AppConfig record = config->config();
        record.themeColor = -1;
        LocalAppConfigRepository repository(db);
        ASSERT_TRUE(awaitTask(repository.saveConfig(record)).isValue());
        awaitTask(config->loadConfig());
    }

    // The page in a window of `width`, with the clock at `now`.
    void showPage(int width = 1000) {
        SettingsServices services;
        services.config = config;
        // The services hold functions that read the fixture when they are called, so a test can
        // change the time or the paste permission while the page is open.
        services.clock = [this] { return now; };
        services.pastePermission = [this]() -> QCoro::Task<bool> { co_return pasteAllowed; };
        services.package.version = QStringLiteral("1.4.2");
        services.package.buildNumber = QStringLiteral("17");
        page = std::make_unique<SettingsPage>(services);
        page->resize(width, 700);
        messenger = SnackbarHost::install(page.get());
        page->show();
        // Waits for the window to be on screen, because the tests look at visibility, geometry and
        // painted pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // The lookup needs both the object name and the type to match, so asking for a tile as the
    // wrong class finds nothing and is reported under its name.
    template <class T = SettingsTile> T *tile(const char *name) const {
        auto *found = page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Null means that no dialog is open; the tests wait for that after pressing a dialog's button.
    QWidget *topDialog() const { return DialogHost::forWindow(page.get())->topPanel(); }
    // A dialog's answer reaches the tile that opened it from the event loop: this lets the
    // tile's coroutine go on to its next wait.
    static void settle() { QCoreApplication::processEvents(); }
    // The settings as stored, read by a fresh holder.
    AppConfig stored() {
        // Shares the open database but none of the values the main holder keeps in memory, so a
        // change that was shown and not saved is noticed. It gets no autostart service, as it just
        // reads.
        AppConfigHolder fresh(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        awaitTask(fresh.loadConfig());
        return fresh.config();
    }
    QString snackbarText() const {
        // Empty both before the page exists and while no snackbar is shown, so callers can compare
        // the text without a null check.
        const Snackbar *bar = messenger ? messenger->queue().current() : nullptr;
        return bar ? bar->text : QString();
    }

    QTemporaryDir dir;
    QString autostartHome;
    std::shared_ptr<XdgLaunchAtStartup> launch;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<AppConfigHolder> config;
    // Declared after the holder and the database, so that it is destroyed before them if TearDown
    // has not emptied it already.
    std::unique_ptr<SettingsPage> page;
    SnackbarHost *messenger = nullptr;
    // 14 March 2026, 10:15:42.250 local time (the tests run in Europe/Berlin).
    DateTime now = DateTime::fromFields(2026, 3, 14, 10, 15, 42, 250);
    bool pasteAllowed = true;
};

} // namespace

TEST_F(SettingsTilesTest, ThePageHasItsHeaderAndFiveTabsWithTheirTilesInOrder) {
    showPage();
    EXPECT_EQ(page->titleLabel()->text(), "Settings");
    QStringList tabs;
    for (int i = 0; i < page->tabs()->count(); ++i) tabs << page->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"General", "Customization", "Syncing", "Encryption", "Experimental"}));
    EXPECT_EQ(page->tabs()->currentIndex(), 0);

    // Qt lists children in the order they were added, going down into nested widgets, so comparing
    // the list also checks the order of the tiles. Other widgets are filtered out by type.
    const auto namesIn = [this](int tab) {
        QStringList names;
        for (QWidget *w : page->tabPage(tab)->findChildren<QWidget *>())
            if (qobject_cast<SettingsTile *>(w) || qobject_cast<AboutTile *>(w)) names << w->objectName();
        return names;
    };
    EXPECT_EQ(namesIn(0), (QStringList{"LanguageTile", "SmartPasteTile", "ClipboardShortcutTile", "AutoCopyLimitTile",
                                       "AutoCopyPauseTile", "LaunchAtStartupTile", "AboutTile"}));
    EXPECT_EQ(namesIn(1), (QStringList{"ThemeModeTile", "ThemeColorTile", "ColorModeTile"}));
    // In this set-up the two pages hold neither a SettingsTile nor an AboutTile; the tiles for
    // syncing and encryption are built on their own in later tests.
    EXPECT_TRUE(namesIn(2).isEmpty());
    EXPECT_TRUE(namesIn(3).isEmpty());
    EXPECT_EQ(namesIn(4), QStringList{"DragAndDropTile"});
}

// In a window too narrow for every tab, the tab bar's scroll arrows lie on the colour of what is
// behind the bar (the page in a compact window, the card in a wide one), the one that cannot
// scroll further too.
TEST_F(SettingsTilesTest, TheTabBarsScrollArrowsLieOnTheColourBehindTheBar) {
    testsupport::AppliedTheme applied;
    struct Case {
        int width;
        theme::Brightness brightness;
        theme::ColorRole behind;
    };
    // The widths lie on either side of the change of layout: at 400 the bar sits on the page's
    // surface, at 580 on the card's container colour. Both are still too narrow for the German
    // titles.
    for (const Case c : {Case{400, theme::Brightness::light, theme::ColorRole::surface},
                         Case{400, theme::Brightness::dark, theme::ColorRole::surface},
                         Case{580, theme::Brightness::light, theme::ColorRole::surfaceContainerLow},
                         Case{580, theme::Brightness::dark, theme::ColorRole::surfaceContainerLow}}) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.brightness == theme::Brightness::dark ? "dark" : "light");
        applied.apply(theme::kDefaultSeedColor, c.brightness);
        showPage(c.width);
        // The German titles, too long for the narrowest wide window.
        const QStringList german = {"Allgemein", "Anpassung", "Synchronisierung", "Verschlüsselung", "Experimentell"};
        for (int i = 0; i < german.size(); ++i) page->tabs()->setTabText(i, german[i]);
        // Lets the bar lay itself out with the longer titles; before that the arrows might still
        // be hidden or in their old places.
        QApplication::processEvents();
        QTabBar *bar = page->tabs()->tabBar();
        QList<QToolButton *> arrows;
        // Qt's tab bar keeps its scroll arrows as direct child buttons and hides them while the
        // tabs fit, so two visible ones prove that the bar scrolls.
        for (QToolButton *arrow : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (arrow->isVisible()) arrows << arrow;
        ASSERT_EQ(arrows.size(), 2) << "the tabs fit";
        // The picture is taken in the bar's own coordinates, so the arrows' geometry can be used
        // as pixel positions.
        const QImage image = bar->grab().toImage();
        const QRgb behind = applied.scheme.color(c.behind).rgb();
        for (QToolButton *arrow : arrows) {
            SCOPED_TRACE(arrow->objectName().toStdString());
            const QRect box = arrow->geometry();
            // The corners of each arrow's box, inside any frame a style would draw.
            for (const QPoint corner : {box.topLeft() + QPoint(2, 2), box.topRight() + QPoint(-2, 2),
                                        box.bottomLeft() + QPoint(2, -2), box.bottomRight() + QPoint(-2, -2)})
                EXPECT_EQ(QColor(image.pixel(corner)).name().toStdString(), QColor(behind).name().toStdString());
        }
        // The arrow that scrolls back is the first of the two children. It is disabled here, which
        // covers the look of an arrow that cannot go further.
        EXPECT_FALSE(arrows.first()->isEnabled()) << "the first tab is shown: nothing to scroll back to";
    }
}

TEST_F(SettingsTilesTest, EachTileShowsItsTextsAndTheStoredValue) {
    // The limit, the colour and the language get values that stand for no choice and have to be
    // shown as defaults, while the variant and the mode are real choices. They are stored before
    // the page is built, so the test covers what a new page reads. The negative colour is saved
    // with a copy of the current record, which keeps the limit of -1.
    store(config->setDontCopyOver(-1));
    storeNegativeColour();
    store(config->setLocale(QString()));
    store(config->setThemeVariant(SchemeVariant::fidelity));
    store(config->setThemeMode(ThemeMode::dark));
    showPage();

    struct Case {
        const char *tile;
        const char *title;
        const char *description;
    };
    const Case cases[] = {
        {"SmartPasteTile", "Smart Paste", "Enable to paste clips directly to the last focused window."},
        {"ClipboardShortcutTile", "Clipboard Shortcut", "Effortlessly Access Clipboard Anywhere"},
        {"AutoCopyLimitTile", "Don't Auto Copy Over",
         "Files and Media over a certain size (10 MB) will not be copied automatically."},
        {"AutoCopyPauseTile", "Is Paused?", "Auto copy is not paused"},
        {"LaunchAtStartupTile", "Launch At Startup", "Enable to start the app automatically when your device starts."},
        {"DragAndDropTile", "Drag & Drop", "Allow items to be moved freely in both directions within the app."},
        {"ThemeColorTile", "Theme Color", "This color will influence the overall look and feel of the app."},
        {"ColorModeTile", "Color Mode",
         "Select the color mode to customize the appearance of the app. The default option is Tonal Spot."},
        {"ThemeModeTile", "Theme", ""},
        {"LanguageTile", "Language", ""},
    };
    for (const Case &c : cases) {
        SettingsTile *t = tile(c.tile);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->titleLabel()->text(), c.title) << c.tile;
        EXPECT_EQ(t->descriptionLabel()->text(), c.description) << c.tile;
        // Plain text means that characters such as "&" or "<" in a description are shown as they
        // are and not read as markup.
        EXPECT_EQ(t->descriptionLabel()->textFormat(), Qt::PlainText) << c.tile;
    }

    // A negative stored limit shows 10 MB; the five limits with growing dots.
    auto *limit = tile<ChoiceTile>("AutoCopyLimitTile");
    EXPECT_EQ(limit->shownLabel(), "10 MB");
    QStringList labels;
    for (int i = 0; i < limit->dropdown()->count(); ++i) labels << limit->dropdown()->itemText(i);
    EXPECT_EQ(labels, (QStringList{"5 MB", "10 MB", "20 MB", "50 MB", "100 MB"}));

    auto *variants = tile<ChoiceTile>("ColorModeTile");
    labels.clear();
    for (int i = 0; i < variants->dropdown()->count(); ++i) labels << variants->dropdown()->itemText(i);
    EXPECT_EQ(labels, (QStringList{"Tonal Spot", "Content", "Expressive", "Fidility", "Fruit Salad", "Monochrome",
                                   "Neutral", "Rainbow", "Vibrant"}));
    EXPECT_EQ(variants->shownLabel(), "Fidility");
    EXPECT_EQ(tile<ChoiceTile>("ThemeModeTile")->shownLabel(), "Dark");

    // An empty language shows English; the four languages in their order.
    auto *language = tile<LanguageTile>("LanguageTile")->dropdown();
    EXPECT_EQ(language->currentText(), "English");
    labels.clear();
    for (int i = 0; i < language->count(); ++i) labels << language->itemText(i);
    EXPECT_EQ(labels, (QStringList{"English", "Spanish", "French", "German"}));

    auto *shortcut = tile<ClipboardShortcutTile>("ClipboardShortcutTile");
    EXPECT_EQ(shortcut->currentLabel()->text(), "Current Shortcut Key : ");
    EXPECT_TRUE(shortcut->unassignedLabel()->isVisible());
    EXPECT_EQ(shortcut->unassignedLabel()->text(), "Unassigned");
    EXPECT_FALSE(shortcut->isOn());

    auto *about = page->findChild<AboutTile *>();
    EXPECT_EQ(about->nameLabel()->text(), "Quillet Clipboard");
    // The label joins the two package fields with a plus sign: version "1.4.2" and build number
    // "17" give "1.4.2+17".
    EXPECT_EQ(about->versionLabel()->text(), "1.4.2+17");
}

TEST_F(SettingsTilesTest, AChoiceIsStoredAndOnlyItsTileIsShownAgain) {
    showPage();
    auto *limit = tile<ChoiceTile>("AutoCopyLimitTile");
    auto *variants = tile<ChoiceTile>("ColorModeTile");
    auto *mode = tile<ChoiceTile>("ThemeModeTile");
    // The counts are taken after the page is up, so the refreshes made while it was built do not
    // matter and later differences belong to the choice.
    const int limitShown = limit->refreshCount();
    const int variantsShown = variants->refreshCount();
    const int modeShown = mode->refreshCount();

    // Limits are stored in bytes with 1024 as the step: 50 x 1024 x 1024 = 52428800, shown as "50
    // MB".
    limit->choose(QVariant(qint64(52428800)));
    ASSERT_TRUE(waitUntil([&] { return stored().dontCopyOver == 52428800; }));
    EXPECT_EQ(limit->shownLabel(), "50 MB");
    EXPECT_EQ(limit->descriptionLabel()->text(),
              "Files and Media over a certain size (50 MB) will not be copied automatically.");
    // One more, not two: the tile must not refresh once for the choice and again for the holder's
    // change.
    EXPECT_EQ(limit->refreshCount(), limitShown + 1);
    EXPECT_EQ(variants->refreshCount(), variantsShown) << "a change of another field leaves the tile alone";
    EXPECT_EQ(mode->refreshCount(), modeShown);

    variants->choose(QVariant::fromValue(int(SchemeVariant::fidelity)));
    mode->choose(QVariant::fromValue(int(ThemeMode::light)));
    // Setting the index from code does not make Qt send activated, which stands for a choice by
    // the user, so the signal is sent by hand. Index 3 is German, the last of the four languages.
    tile<LanguageTile>("LanguageTile")->dropdown()->setCurrentIndex(3);
    Q_EMIT tile<LanguageTile>("LanguageTile")->dropdown()->activated(3);
    // The language is chosen last and waited for; the two choices made before it are expected to
    // be stored by then and get no wait of their own.
    ASSERT_TRUE(waitUntil([&] { return stored().locale == "de"; }));
    EXPECT_EQ(stored().themeVariant, SchemeVariant::fidelity);
    EXPECT_EQ(stored().themeMode, ThemeMode::light);

    // After a restart the page shows what was chosen.
    openHolder();
    showPage();
    EXPECT_EQ(tile<ChoiceTile>("ColorModeTile")->shownLabel(), "Fidility");
    EXPECT_EQ(tile<ChoiceTile>("AutoCopyLimitTile")->shownLabel(), "50 MB");
}

TEST_F(SettingsTilesTest, ThePauseEndsAtThePickedTimeOfTodayOrIsRefused) {
    struct Case {
        QTime picked;
        bool paused;
        const char *until; // local, "" when refused
    };
    // The picker supplies hour and minute, and the seconds and milliseconds come from the clock:
    // at 10:15:42.250 a pick of 10:20 ends the pause at 10:20:42.250. An earlier time is refused
    // and not moved to the next day.
    const Case cases[] = {
        {QTime(9, 0), false, ""},
        {QTime(10, 15), false, ""}, // 10:15:42 is already past
        {QTime(10, 20), true, "2026-03-14 10:20:42.250"},
        {QTime(23, 59), true, "2026-03-14 23:59:42.250"},
    };
    showPage();
    auto *pause = tile<SwitchTile>("AutoCopyPauseTile");
    for (const Case &c : cases) {
        // Each row starts without a pause, because a tap on a switch that is on ends the pause and
        // opens no picker. The snackbars are cleared so that the refusal of one row cannot be
        // taken for that of the next.
        store(config->setPausedTill(std::nullopt));
        messenger->queue().clear();
        pause->tap();
        // The dialog is looked up without a wait, so the tap has to open it before it returns.
        auto *picker = dynamic_cast<TimePickerDialog *>(topDialog());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->timeEdit()->time(), QTime(10, 15, 42, 250)) << "starts at the current time of day";
        picker->timeEdit()->setTime(c.picked);
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
        const QString name = c.picked.toString();
        if (c.paused) {
            ASSERT_TRUE(waitUntil([&] { return config->config().pausedTill.has_value(); })) << name.toStdString();
            EXPECT_EQ(config->config().pausedTill->toString(), c.until);
            EXPECT_TRUE(pause->isOn());
            // The holder's value is compared with the stored one, so the end of the pause must
            // survive saving with its milliseconds.
            EXPECT_EQ(stored().pausedTill, config->config().pausedTill);
        } else {
            EXPECT_TRUE(waitUntil([&] { return snackbarText() == "That time has already passed today."; }))
                << name.toStdString() << ": " << snackbarText().toStdString();
            EXPECT_FALSE(config->config().pausedTill.has_value()) << name.toStdString();
            EXPECT_FALSE(pause->isOn());
        }
    }
    // The last row left the pause at 23:59:42, which the English text writes as 11:59 PM without
    // the seconds.
    EXPECT_EQ(pause->descriptionLabel()->text(), "Auto Copy is paused until Mar 14, 2026 11:59 PM");

    // Switching off ends the pause; cancelling the picker pauses nothing.
    pause->tap();
    ASSERT_TRUE(waitUntil([&] { return !stored().pausedTill.has_value(); }));
    EXPECT_FALSE(pause->isOn());
    EXPECT_EQ(pause->descriptionLabel()->text(), "Auto copy is not paused");
    pause->tap();
    auto *picker = dynamic_cast<TimePickerDialog *>(topDialog());
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
    // Without this turn of the loop the check below could run before the tile has received the
    // answer, and would then pass whatever the tile did with it.
    settle();
    EXPECT_FALSE(config->config().pausedTill.has_value());
}

TEST_F(SettingsTilesTest, ThePauseEndIsWrittenInEachLanguage) {
    // Half past five in the afternoon tells the clocks apart: English writes 5:30 PM, the other
    // three 17:30. December is abbreviated differently in each of the four languages, and the
    // order of day and month changes as well.
    const DateTime end = DateTime::fromFields(2026, 12, 14, 17, 30);
    EXPECT_EQ(pauseEndText(end, "en"), "Dec 14, 2026 5:30 PM");
    EXPECT_EQ(pauseEndText(end, "de"), "14. Dez. 2026 17:30");
    EXPECT_EQ(pauseEndText(end, "fr"), "14 déc. 2026 17:30");
    EXPECT_EQ(pauseEndText(end, "es"), "14 dic 2026 17:30");
    // A UTC value is shown in local time (Europe/Berlin is an hour ahead in December).
    EXPECT_EQ(pauseEndText(DateTime::fromFields(2026, 12, 14, 16, 30, 0, 0, 0, true), "en"), "Dec 14, 2026 5:30 PM");
}

TEST_F(SettingsTilesTest, TheColourPickerAnswersTheLastPickedColourOnDoneAndNothingOnCancel) {
    storeNegativeColour();
    showPage();
    auto *colour = tile<ThemeColorTile>("ThemeColorTile");
    EXPECT_EQ(colour->changeButton()->text(), "Change");
    EXPECT_GE(colour->changeButton()->minimumWidth(), 150);

    // Presses "Change" and returns the picker, or null if another dialog or none is on top. It is
    // called anew for each round, since the earlier dialog is closed by then.
    const auto open = [&] {
        QTest::mouseClick(colour->changeButton(), Qt::LeftButton);
        return dynamic_cast<ThemeColorPickerDialog *>(topDialog());
    };
    ThemeColorPickerDialog *picker = open();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->picker()->currentColor().rgba(), 0xFF7469B6u) << "a negative colour starts at the default";
    // The embedded colour dialog shows no buttons of its own; the answer comes from the
    // surrounding dialog's Done and Cancel.
    EXPECT_TRUE(picker->picker()->testOption(QColorDialog::NoButtons));
    // The whole colour dialog shows, without scrolling.
    EXPECT_EQ(picker->box()->viewport()->size(), picker->picker()->size());
    EXPECT_EQ(picker->picker()->size(), picker->picker()->sizeHint());
    QTest::mouseClick(picker->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
    settle();
    // The stored -1 has to stay. Writing the default colour that the picker shows would turn "no
    // choice" into a fixed colour.
    EXPECT_EQ(config->config().themeColor, -1) << "Done without a move changes nothing";
    EXPECT_EQ(stored().themeColor, -1);

    picker = open();
    // Changing the current colour from code takes the place of a user's move in the picker, so
    // there is a picked colour for Cancel to drop.
    picker->picker()->setCurrentColor(QColor(0xFF4285F4));
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
    settle();
    EXPECT_EQ(config->config().themeColor, -1) << "Cancel changes nothing";
    EXPECT_EQ(stored().themeColor, -1);

    picker = open();
    // Two moves before Done: the first colour must not be the one that is kept.
    picker->picker()->setCurrentColor(QColor(0xFF00FF00));
    picker->picker()->setCurrentColor(QColor(0xFF4285F4));
    QTest::mouseClick(picker->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stored().themeColor == 0xFF4285F4; }));

    // Only a window too small for the picker makes it scroll: the box keeps to what the
    // dialog's margins and buttons leave of the room, and a box too low keeps its whole width
    // beside the scroll bar.
    EXPECT_EQ(ThemeColorPickerDialog::boxSize(QSize(900, 700), QSize(520, 400), 12), QSize(520, 400));
    // A window 400 wide leaves 352 for the box, 48 less, which cuts the picker's 520. The height
    // of 400 fits into 700, so no width is added for a scroll bar.
    EXPECT_EQ(ThemeColorPickerDialog::boxSize(QSize(400, 700), QSize(520, 400), 12), QSize(352, 400));
    // A window 300 high leaves 200, 100 less, for a picker of 400. The box then scrolls up and
    // down and grows by the bar's 12: 520 + 12 = 532.
    EXPECT_EQ(ThemeColorPickerDialog::boxSize(QSize(900, 300), QSize(520, 400), 12), QSize(532, 200));
    // The same low window with a narrower picker: 300 + 12 = 312, which is still below the 352
    // that a width of 400 leaves.
    EXPECT_EQ(ThemeColorPickerDialog::boxSize(QSize(400, 300), QSize(300, 400), 12), QSize(312, 200));
}

// The picker fits its dialog in every window: side by side where the room is wide enough,
// otherwise with its halves one above the other, scrolling only up and down, with every value
// field in view across.
TEST_F(SettingsTilesTest, TheColourPickerFitsTheWidthOfEveryWindow) {
    testsupport::AppliedTheme applied;
    applied.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    struct Case {
        int width;
        bool sideBySide;
    };
    // The picker changes its arrangement somewhere between 480 and 700; two widths on either side
    // check both forms.
    for (const Case c : {Case{1000, true}, Case{700, true}, Case{480, false}, Case{400, false}}) {
        SCOPED_TRACE(c.width);
        showPage(c.width);
        QTest::mouseClick(tile<ThemeColorTile>("ThemeColorTile")->changeButton(), Qt::LeftButton);
        auto *dialog = dynamic_cast<ThemeColorPickerDialog *>(topDialog());
        ASSERT_NE(dialog, nullptr);
        // Runs the pending layout, so that the positions read below are those the user would see.
        QApplication::processEvents();
        QColorDialog *picker = dialog->picker();
        const QList<QSpinBox *> fields = picker->findChildren<QSpinBox *>();
        ASSERT_FALSE(fields.isEmpty());
        // The minimum starts at the far edges of the picker, so the first field found replaces it.
        int left = picker->width();
        int top = picker->height();
        for (QSpinBox *field : fields) {
            // The fields may sit at different depths inside the dialog; mapping them to the picker
            // makes their positions comparable with each other and with the buttons.
            const QRect at(field->mapTo(picker, QPoint(0, 0)), field->size());
            left = std::min(left, at.left());
            top = std::min(top, at.top());
            EXPECT_LE(at.right(), dialog->box()->viewport()->width()) << "a value field lies beyond the box";
        }
        // A maximum of 0 means that the scroll bar has no way to go, so nothing is cut off at the
        // side.
        EXPECT_EQ(dialog->box()->horizontalScrollBar()->maximum(), 0) << "scrolls across";
        // The swatches' buttons ("Pick Screen Color", "Add to Custom Colors") are the left
        // half's: side by side the fields sit right of them, stacked below them.
        const QList<QPushButton *> swatchButtons = picker->findChildren<QPushButton *>();
        ASSERT_FALSE(swatchButtons.isEmpty());
        int right = 0;
        int bottom = 0;
        for (QPushButton *button : swatchButtons) {
            const QRect at(button->mapTo(picker, QPoint(0, 0)), button->size());
            right = std::max(right, at.right());
            bottom = std::max(bottom, at.bottom());
        }
        // Compares the leftmost field with the rightmost swatch button, so one field that strays
        // into the other half fails the check. The next line does the same from top to bottom with
        // the opposite expectation.
        EXPECT_EQ(left > right, c.sideBySide) << left << " " << right;
        EXPECT_EQ(top > bottom, !c.sideBySide) << top << " " << bottom;
        EXPECT_LE(dialog->mapTo(page.get(), QPoint(dialog->width(), 0)).x(), c.width) << "the dialog fits the window";
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
        // The tile gets its answer while its page still exists; the next round replaces the page.
        settle();
    }
}

TEST_F(SettingsTilesTest, TheShortcutIsRecordedStoredAndRemoved) {
    showPage();
    auto *shortcut = tile<ClipboardShortcutTile>("ClipboardShortcutTile");

    shortcut->tap();
    auto *recorder = dynamic_cast<HotkeyRecorderDialog *>(topDialog());
    ASSERT_NE(recorder, nullptr);
    QTest::mouseClick(recorder->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topDialog() == nullptr; }));
    settle();
    EXPECT_FALSE(shortcut->isOn()) << "a cancelled recorder leaves the switch off";
    EXPECT_FALSE(config->config().toggleHotkey.has_value());

    shortcut->tap();
    recorder = dynamic_cast<HotkeyRecorderDialog *>(topDialog());
    ASSERT_NE(recorder, nullptr);
    // The keys go straight to the recorder widget, so the test does not depend on which widget has
    // the focus.
    QTest::keyClick(recorder->recorder(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(recorder->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stored().toggleHotkey.has_value(); }));
    // The identifier is made anew for each recording, so its form is checked and not its value: a
    // random UUID, with the version digit 4 and one of 8, 9, a or b at the start of the fourth
    // group. The rest is literal and the pattern is anchored at both ends, so an added field,
    // another field order or changed modifiers fail.
    const QRegularExpression form(QStringLiteral(
        R"(^\{"identifier":"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}","key":\{"usageCode":458756\},"modifiers":\["control","shift"\],"scope":"system"\}$)"));
    EXPECT_TRUE(form.match(*stored().toggleHotkey).hasMatch()) << stored().toggleHotkey->toStdString();
    EXPECT_TRUE(shortcut->isOn());
    EXPECT_FALSE(shortcut->unassignedLabel()->isVisible());
    EXPECT_EQ(shortcut->keyCaps()->keys(), (QStringList{"Ctrl", "Shift", "A"}));

    // With a shortcut set, a tap removes it at once and no recorder opens; the tap in the off
    // state above is what opens one.
    shortcut->tap();
    ASSERT_TRUE(waitUntil([&] { return !stored().toggleHotkey.has_value(); }));
    EXPECT_FALSE(shortcut->isOn());
    EXPECT_TRUE(shortcut->unassignedLabel()->isVisible());
}

TEST_F(SettingsTilesTest, SmartPasteChangesOnlyWhereTheDesktopAllowsIt) {
    showPage();
    auto *smartPaste = tile<SwitchTile>("SmartPasteTile");
    // Changed while the page is open: the tile asks for the permission at the tap, so it sees the
    // new answer.
    pasteAllowed = false;
    smartPaste->tap();
    QCoreApplication::processEvents();
    EXPECT_FALSE(config->config().smartPaste);
    EXPECT_FALSE(smartPaste->isOn());
    pasteAllowed = true;
    // Presses the switch itself where the tap above went through the tile, so both ways of
    // changing the setting are covered.
    QTest::mouseClick(smartPaste->toggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stored().smartPaste; }));
    EXPECT_TRUE(smartPaste->isOn());

    auto *drag = tile<SwitchTile>("DragAndDropTile");
    // The test flips whatever value it finds, so it does not depend on the default of this
    // setting.
    const bool before = drag->isOn();
    drag->tap();
    ASSERT_TRUE(waitUntil([&] { return stored().enableDragNDrop == !before; }));
    EXPECT_EQ(drag->isOn(), !before);
}

TEST_F(SettingsTilesTest, LaunchAtStartupWritesAndRemovesTheAutostartEntry) {
    showPage();
    auto *startup = tile<SwitchTile>("LaunchAtStartupTile");
    const QString entry = launch->entryPath();
    EXPECT_TRUE(entry.startsWith(autostartHome + "/autostart/")) << entry.toStdString();

    startup->tap();
    ASSERT_TRUE(waitUntil([&] { return stored().launchAtStartup; }));
    // The file is looked for without a wait of its own, so the entry has to be on disk by the time
    // the setting is stored.
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(startup->isOn());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is compared, so leftovers or missing lines would show, and not just a wrong
    // program path.
    EXPECT_EQ(file.readAll(), launch->entryText());
    EXPECT_TRUE(launch->entryText().contains("/opt/quillet/quillet-clipboard"));

    startup->tap();
    ASSERT_TRUE(waitUntil([&] { return !stored().launchAtStartup; }));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(startup->isOn());
}

TEST_F(SettingsTilesTest, AnAutostartFolderThatCannotBeWrittenLeavesTheSwitchOffWithOneErrorLine) {
    // A file where the folder belongs refuses the entry even to root, which a read-only
    // folder does not.
    const QString folder = autostartHome + "/autostart";
    // The parent folder must exist, or the blocking file could not be created in it.
    ASSERT_TRUE(QDir().mkpath(autostartHome));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    showPage();
    auto *startup = tile<SwitchTile>("LaunchAtStartupTile");
    int errors = 0;
    {
        // The capture starts after the page is built and covers just the tap, so messages from
        // opening the page are not counted. The block ends it before the settings are read again.
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        startup->tap();
        ASSERT_TRUE(waitUntil([&] { return !log.all().isEmpty(); }));
        // The wait above ends with the first line logged; this turn lets a second report arrive,
        // which the count of exactly 1 would catch.
        QCoreApplication::processEvents();
        for (const QString &line : log.all())
            if (line.contains(QLatin1String("launch at startup"), Qt::CaseInsensitive)) ++errors;
    }
    EXPECT_EQ(errors, 1);
    // The switch, the stored setting and the disk have to agree after the failure: a setting
    // stored as on without an entry would show a start that does not happen.
    EXPECT_FALSE(startup->isOn());
    EXPECT_FALSE(stored().launchAtStartup);
    EXPECT_FALSE(QFile::exists(launch->entryPath()));
}

TEST_F(SettingsTilesTest, AFailedWriteIsReportedAndTheStoredValueShownAgain) {
    showPage();
    // The triggers make SQLite refuse new and changed rows of this table with a message of our
    // choosing, whichever of the two the save uses. Reading still works, so the old value can be
    // shown again.
    for (const char *op : {"INSERT", "UPDATE"})
        db->sql().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"AppConfig\" BEGIN "
                                      "SELECT RAISE(ABORT, 'the disk is full'); END")
                           .arg(QLatin1String(op)));
    auto *limit = tile<ChoiceTile>("AutoCopyLimitTile");
    testsupport::LogCapture log(QStringLiteral("quillet.store"));
    // 100 x 1024 x 1024 = 104857600, a value from the tile's list that differs from the current
    // 10485760, which is shown as "10 MB".
    limit->choose(QVariant(qint64(104857600)));
    // The database's own message has to reach the user; the refused choice must then vanish from
    // the tile and the holder.
    ASSERT_TRUE(waitUntil([&] { return snackbarText().contains(QLatin1String("the disk is full")); }))
        << snackbarText().toStdString();
    EXPECT_EQ(limit->shownLabel(), "10 MB");
    EXPECT_EQ(config->config().dontCopyOver, 10485760);
    EXPECT_TRUE(log.joined().contains(QLatin1String("Saving the settings failed"))) << log.joined().toStdString();
}

namespace {

// Looks among the windows first and then inside them, so a dialog is found whether it is a window
// of its own or lies within another. Hidden widgets are passed over, and null tells the caller to
// go on waiting.
QWidget *shownTopLevel(const char *objectName) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName) && w->isVisible()) return w;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QWidget *w : top->findChildren<QWidget *>(QLatin1String(objectName)))
            if (w->isVisible()) return w;
    return nullptr;
}

} // namespace

TEST(LicencesTest, TheTextListsTheShippedLibrariesAndCarriesTheFontsLicence) {
    QTemporaryDir fonts;
    ASSERT_TRUE(fonts.isValid());
    // The folder is still empty, so this is the text without the font's licence file. It has to
    // name the font's licence but must not carry the heading of its full text.
    const QString withoutFont = licencesText(fonts.path());
    for (const char *part : {"Qt ", "QCoro", "SQLite", "OpenSSL", "libxcb", "Poppins font: SIL Open Font License 1.1"})
        EXPECT_TRUE(withoutFont.contains(QLatin1String(part))) << part;
    EXPECT_FALSE(withoutFont.contains(QStringLiteral("The licence of the Poppins font")));

    QFile ofl(QDir(fonts.path()).filePath(QStringLiteral("OFL.txt")));
    ASSERT_TRUE(ofl.open(QIODevice::WriteOnly));
    ofl.write("Copyright 2020 The Poppins Project Authors\n\nSIL OPEN FONT LICENSE Version 1.1\n");
    // Closing writes the buffered text out, so licencesText can read the complete file.
    ofl.close();
    const QString withFont = licencesText(fonts.path());
    // The licence file adds text at the end and leaves the list before it unchanged.
    EXPECT_TRUE(withFont.startsWith(withoutFont));
    EXPECT_TRUE(withFont.contains(QStringLiteral("SIL OPEN FONT LICENSE Version 1.1")));
}

TEST_F(SettingsTilesTest, TheAboutDialogOpensTheLicencesOfWhatShipsWithTheProgram) {
    showPage();
    auto *about = page->findChild<AboutTile *>();
    ASSERT_TRUE(about);
    QTest::mouseClick(about, Qt::LeftButton);
    QPushButton *licences = nullptr;
    // The about dialog may open a little later and as a window of its own, so the button is
    // searched for in the application's windows until it is visible.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *b = top->findChild<QPushButton *>(QStringLiteral("viewLicences")); b && b->isVisible())
                licences = b;
        return licences != nullptr;
    }));
    licences->click();
    QWidget *dialog = nullptr;
    // The pointer is set inside the condition, so the dialog that ended the wait is the one used
    // below.
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel("LicencesDialog")) != nullptr; }));
    auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("licencesText"));
    ASSERT_TRUE(text);
    // The dialog must show the text made from the program's own font folder, not from a temporary
    // one as in LicencesTest.
    EXPECT_EQ(text->toPlainText(), licencesText(appFontsFolder()));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("SIL Open Font License")));
    EXPECT_TRUE(text->isReadOnly());
    // Closes the window that holds the licences, whether that is the dialog itself or one around
    // it. The message box behind it is closed next, so no window is left open for later tests.
    dialog->window()->close();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *messageBox = qobject_cast<QMessageBox *>(top)) messageBox->close();
}

TEST_F(SettingsTilesTest, SyncTilesShowTheirTextsEntriesAndStoreWhatIsChosen) {
    // An interval of -1 stands for no choice and shows as the 45 s entry. The upload limit is 20 x
    // 1024 x 1024 = 20971520 and appears as "20 MB" both in the list and in the description.
    store(config->setAutoSyncInterval(-1));
    store(config->setDontUploadOver(20971520));
    SettingsServices services;
    services.config = config;
    // The tiles stand alone here, without a page around them, and are destroyed at the end of the
    // test while the holder they read is still alive in the fixture.
    std::unique_ptr<SwitchTile> enable(makeEnableSyncTile(services));
    FileSyncTile fileSync(services);
    std::unique_ptr<ChoiceTile> interval(makeAutoSyncIntervalTile(services));

    struct Case {
        SettingsTile *tile;
        const char *name;
        const char *title;
        const char *description;
    };
    const Case cases[] = {
        {enable.get(), "EnableSyncTile", "Enable Sync", "Keep your clips synced across devices"},
        {fileSync.switchTile(), "FileSyncSwitchTile", "Sync Files and Medias",
         "Keep your files and media items updated across devices."},
        {interval.get(), "AutoSyncIntervalTile", "Auto Sync Interval", "Clipboard will be automatically synced"},
        {fileSync.uploadLimitTile(), "AutoUploadLimitTile", "Don't Auto Upload Over",
         "Files and Media over a certain size (20 MB) will not be uploaded automatically."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.tile->objectName(), c.name);
        EXPECT_EQ(c.tile->titleLabel()->text(), c.title) << c.name;
        EXPECT_EQ(c.tile->descriptionLabel()->text(), c.description) << c.name;
        EXPECT_TRUE(c.tile->isEnabled()) << c.name;
    }
    EXPECT_TRUE(enable->isOn());
    EXPECT_TRUE(fileSync.switchTile()->isOn());
    EXPECT_TRUE(fileSync.showsDetails());
    EXPECT_EQ(fileSync.driveTile(), nullptr) << "no drive given";

    const auto entries = [](ChoiceTile *tile) {
        QStringList labels;
        for (int i = 0; i < tile->dropdown()->count(); ++i) labels << tile->dropdown()->itemText(i);
        return labels;
    };
    EXPECT_EQ(entries(interval.get()), (QStringList{"Instant", "Rapid", "Swift", "Balanced", "Casual"}));
    EXPECT_EQ(interval->shownLabel(), "Balanced") << "a stored -1 shows as 45 s";
    EXPECT_EQ(entries(fileSync.uploadLimitTile()), (QStringList{"5 MB", "10 MB", "20 MB", "50 MB", "100 MB"}));
    EXPECT_EQ(fileSync.uploadLimitTile()->shownLabel(), "20 MB");

    struct Choice {
        ChoiceTile *tile;
        qint64 value;
        // Picks the field that the tile is expected to write, because the interval and the upload
        // limit are stored in different ones.
        std::function<qint64(const AppConfig &)> stored;
        const char *shown;
    };
    // The interval goes from one end of its list to the other, 5 to "Instant" and 60 to "Casual",
    // so the second choice has to replace the first.
    const Choice choices[] = {
        {interval.get(), 5, [](const AppConfig &c) { return c.autoSyncInterval; }, "Instant"},
        {interval.get(), 60, [](const AppConfig &c) { return c.autoSyncInterval; }, "Casual"},
        {fileSync.uploadLimitTile(), 104857600, [](const AppConfig &c) { return c.dontUploadOver; }, "100 MB"},
    };
    for (const Choice &c : choices) {
        c.tile->choose(c.value);
        EXPECT_TRUE(waitUntil([&] { return c.stored(stored()) == c.value; })) << c.shown;
        EXPECT_EQ(c.tile->shownLabel(), c.shown);
    }
    EXPECT_EQ(fileSync.uploadLimitTile()->descriptionLabel()->text(),
              "Files and Media over a certain size (100 MB) will not be uploaded automatically.");

    // Sync itself is still on at this point, so hiding the details is the effect of the file
    // switch alone.
    fileSync.switchTile()->tap();
    EXPECT_TRUE(waitUntil([&] { return !stored().enableFileSync; }));
    EXPECT_FALSE(fileSync.showsDetails()) << "the limit needs both switches on";
    enable->tap();
    EXPECT_TRUE(waitUntil([&] { return !stored().enableSync; }));
    EXPECT_FALSE(enable->isOn());
}

TEST_F(SettingsTilesTest, WithSyncOffTheFileSwitchAndTheIntervalShowTheirValuesButCannotChange) {
    // The interval is stored before sync goes off; 10 is the entry "Rapid", and the disabled tile
    // must still show it.
    store(config->setAutoSyncInterval(10));
    store(config->setEnableSync(false));
    SettingsServices services;
    services.config = config;
    // FileSyncTile takes its drive row from this function, so a plain label is enough and no drive
    // set-up is needed.
    services.driveConnectionTile = [] {
        auto *drive = new QLabel(QStringLiteral("drive"));
        drive->setObjectName(QStringLiteral("DriveConnectionTile"));
        return drive;
    };
    FileSyncTile fileSync(services);
    std::unique_ptr<ChoiceTile> interval(makeAutoSyncIntervalTile(services));
    // The drive row is built even while sync is off; it is merely not shown.
    ASSERT_NE(fileSync.driveTile(), nullptr);

    EXPECT_TRUE(fileSync.switchTile()->isOn()) << "the stored value";
    EXPECT_FALSE(fileSync.switchTile()->isEnabled());
    EXPECT_FALSE(fileSync.showsDetails()) << "no drive and no upload limit while sync is off";
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_FALSE(interval->dropdown()->isEnabled()) << "the drop-down cannot be opened";
    EXPECT_EQ(interval->shownLabel(), "Rapid");

    // These calls reach the tiles directly, past the disabled widgets that would swallow a mouse
    // click. The tiles themselves have to refuse the change.
    fileSync.switchTile()->tap();
    interval->choose(QVariant(qint64(60)));
    settle();
    EXPECT_TRUE(stored().enableFileSync);
    EXPECT_EQ(stored().autoSyncInterval, 10);

    // Sync on again: everything can be changed, and the drive and the limit come back.
    store(config->setEnableSync(true));
    // Checked without a wait: the tiles have to follow the holder's change by the time the
    // setter's task has ended.
    EXPECT_TRUE(fileSync.switchTile()->isEnabled());
    EXPECT_TRUE(interval->isEnabled());
    EXPECT_TRUE(fileSync.showsDetails());
    EXPECT_EQ(fileSync.driveTile()->parentWidget()->parentWidget(), &fileSync) << "below the file-sync switch";
}

TEST_F(SettingsTilesTest, EncryptClipboardCanBeChangedOnlyWithAVaultKeyAndTheVaultRowOpensTheVault) {
    SettingsServices services;
    services.config = config;
    // Collects the widget handed over at each opening, so the check at the end covers both how
    // often the vault was opened and from where.
    QList<QWidget *> openedOver;
    services.openVault = [&](QWidget *context) { openedOver << context; };
    EncryptionVaultTile tile(services);
    EXPECT_EQ(tile.vaultTile()->titleLabel()->text(), "End-to-End Encryption Vault");
    EXPECT_EQ(tile.vaultTile()->descriptionLabel()->text(), "Access your E2EE vault settings");
    EXPECT_EQ(tile.encryptTile()->titleLabel()->text(), "Encrypt Clipboard");
    EXPECT_EQ(tile.encryptTile()->descriptionLabel()->text(), "Encrypt clipboard before syncing with the cloud.");

    EXPECT_FALSE(tile.encryptTile()->isEnabled()) << "no vault key stored";
    // A direct tap on the disabled switch must leave the setting alone, so clips are not marked
    // for encryption while there is no key.
    tile.encryptTile()->tap();
    settle();
    EXPECT_FALSE(stored().autoEncrypt);

    // The key arrives while the tile is on show; the switch has to become usable without the tile
    // being built again.
    store(config->setVaultKey(QStringLiteral("a serialised vault secret")));
    EXPECT_TRUE(tile.encryptTile()->isEnabled());
    tile.encryptTile()->tap();
    EXPECT_TRUE(waitUntil([&] { return stored().autoEncrypt; }));
    EXPECT_TRUE(tile.encryptTile()->isOn());

    tile.vaultTile()->tap();
    // Opened once, with the vault row itself as the context.
    EXPECT_EQ(openedOver, QList<QWidget *>{tile.vaultTile()});
}

// Where the tabs do not all fit, they share one width that the room left of the scroll arrows
// holds a whole number of times; where they fit, each keeps its own.
TEST(WholeTabWidth, TabsTooWideForTheBarShareAWidthTheRoomHoldsWholly) {
    // The bar is the full width and the view is what the scroll arrows leave of it. An empty
    // result means that the tabs keep their own widths.
    struct Case {
        QList<int> widths;
        int bar;
        int view;
        std::optional<int> expected;
    };
    // The widest tab decides how many are shown: 370 / 106 gives 3, and 370 / 3 rounds down to
    // 123. With 396 it is again 3, each 132 wide. If not even the widest fits, as with 300 in 280,
    // its own width is used so that the title is not cut.
    for (const Case &c : {Case{{70, 106, 67, 87, 97}, 480, 450, std::nullopt}, // 427 fit in 480
                          Case{{70, 106, 67, 87, 97}, 400, 370, 123},          // 3 tabs of 123 in 370
                          Case{{70, 106, 67, 87, 97}, 426, 396, 132},          // a pixel too few for them all
                          Case{{150, 300}, 400, 280, 300},                     // the widest alone is wider
                          Case{{}, 400, 370, std::nullopt}}) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(wholeTabWidth(c.widths, c.bar, c.view), c.expected);
    }
}

// In a window too narrow for the tabs, whichever tab is chosen and however far the arrows
// scroll, a tab is shown whole or not at all (at most the few pixels the room does not divide
// into), in English and in the longer German titles.
TEST_F(SettingsTilesTest, ANarrowTabBarShowsOnlyWholeTabs) {
    testsupport::AppliedTheme applied;
    applied.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    // One title is longer than in the scroll arrow test above, which makes the German bar overflow
    // at 480 where the English one still fits.
    const QStringList german{"Allgemein", "Anpassung", "Wird synchronisiert", "Verschlüsselung", "Experimentell"};
    for (const int width : {400, 480, 1000}) {
        for (const bool inGerman : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 px%2").arg(width).arg(inGerman ? " German" : "").toStdString());
            showPage(width);
            QTabBar *bar = page->tabs()->tabBar();
            if (inGerman)
                for (int i = 0; i < bar->count(); ++i) bar->setTabText(i, german[i]);
            // The arrows exist even when the tabs fit, so they are looked up once and their
            // visibility tells later whether the bar scrolls.
            const auto arrows = bar->findChildren<QToolButton *>();
            ASSERT_EQ(arrows.size(), 2);
            // Measures the bar as it is now and returns whether it scrolls. The events are run
            // first, because choosing a tab or pressing an arrow may leave a layout pending.
            const auto checkWhole = [&](const char *step) {
                QApplication::processEvents();
                const bool scrolls = arrows[0]->isVisible();
                // With the arrows on show the tabs can be seen up to the nearer of the two;
                // without them the whole bar is free.
                const int viewEnd = scrolls ? std::min(arrows[0]->x(), arrows[1]->x()) : bar->width();
                for (int i = 0; i < bar->count(); ++i) {
                    const QRect tab = bar->tabRect(i);
                    // The part of the tab between 0 and the end of the view, and 0 for a tab
                    // outside it. QRect's right edge is the last pixel inside, hence the + 1. In a
                    // view of 370 a tab 123 wide at 246 ends at 369 and shows whole; the next one
                    // starts there and shows 1 pixel.
                    const int shown = std::max(0, std::min(tab.right() + 1, viewEnd) - std::max(tab.left(), 0));
                    // When the bar scrolls, at most four of the five tabs fit side by side, so
                    // dividing the view among them leaves at most 3 pixels over.
                    EXPECT_TRUE(shown == tab.width() || shown <= 3)
                        << step << ": tab " << i << " shows " << shown << " of " << tab.width() << " px";
                }
                return scrolls;
            };
            bool scrolls = false;
            for (int current = 0; current < bar->count(); ++current) {
                // Choosing a tab makes the bar scroll it into view, so this checks the positions
                // the bar picks by itself.
                bar->setCurrentIndex(current);
                scrolls = checkWhole("chosen");
            }
            EXPECT_EQ(scrolls, width == 400 || (width == 480 && inGerman)) << "every tab fits only where there is room";
            if (!scrolls) continue;
            // Back to the first tab, so that the walk with the arrows starts at the left end.
            bar->setCurrentIndex(0);
            // As many presses as there are tabs are enough to reach the end. Presses beyond it do
            // nothing, and the view there has to show whole tabs as well.
            for (int step = 0; step < bar->count(); ++step) {
                arrows[1]->click();
                checkWhole("scrolled on");
            }
            for (int step = 0; step < bar->count(); ++step) {
                arrows[0]->click();
                checkWhole("scrolled back");
            }
        }
    }
}

namespace {

// A switch that is on reads as on where it lies (the page, or a card in the wide layout), in
// light and dark schemes of several seeds, enabled and disabled: its track stands out from what
// is behind it and its thumb from the track, by 3:1 at least, as painted.
TEST(ToggleSwitchLook, AnOnSwitchStandsOutFromItsBackgroundAndItsThumbFromItsTrack) {
    testsupport::AppliedTheme applied;
    for (const quint32 seed : {quint32(theme::kDefaultSeedColor), 0xFF4285F4u, 0xFF2E7D32u}) {
        for (const theme::Brightness brightness : {theme::Brightness::light, theme::Brightness::dark}) {
            applied.apply(seed, brightness);
            for (const theme::ColorRole behind : {theme::ColorRole::surface, theme::ColorRole::surfaceContainerLow}) {
                for (const bool enabled : {true, false}) {
                    SCOPED_TRACE(QStringLiteral("seed %1, %2, on %3, %4")
                                     .arg(seed, 0, 16)
                                     .arg(brightness == theme::Brightness::dark ? "dark" : "light",
                                          theme::colorRoleName(behind), enabled ? "enabled" : "disabled")
                                     .toStdString());
                    QWidget page;
                    QPalette palette = page.palette();
                    // The page is filled with the colour under test, so the switch is painted on
                    // the same ground as in the real layouts.
                    palette.setColor(QPalette::Window, applied.scheme.color(behind));
                    page.setPalette(palette);
                    page.setAutoFillBackground(true);
                    auto *toggle = new ToggleSwitch(&page);
                    toggle->setChecked(true);
                    toggle->setEnabled(enabled);
                    // The page is exactly as large as the switch, so positions in the picture are
                    // positions in the switch, and its corner shows the page behind the rounded
                    // track.
                    page.resize(toggle->size());
                    const QImage image = page.grab().toImage();
                    const int middle = toggle->height() / 2;
                    const QColor background = image.pixelColor(0, 0); // outside the rounded track
                    const QColor track = image.pixelColor(6, middle); // left of the thumb
                    // The thumb of a switch that is on lies at the right end. Half the height in
                    // from that edge is the middle of the round end, and so of the thumb.
                    const QColor thumb = image.pixelColor(toggle->width() - toggle->height() / 2, middle);
                    // Proves that the sampled corner really is the background; otherwise the
                    // contrast below would be measured against a pixel of the track.
                    EXPECT_EQ(background, applied.scheme.color(behind));
                    // Both ratios are taken from painted pixels, so the blending of the disabled
                    // look is included, which colours read from the scheme would miss.
                    EXPECT_GE(contrastRatio(track, background), 3.0)
                        << track.name().toStdString() << " on " << background.name().toStdString();
                    EXPECT_GE(contrastRatio(thumb, track), 3.0)
                        << thumb.name().toStdString() << " on " << track.name().toStdString();
                }
            }
        }
    }
}

} // namespace
