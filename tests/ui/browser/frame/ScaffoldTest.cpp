// The page frame: which layout a window width gets, switching on resize, and the tab
// navigation of the rail and the bottom bar through a real router.

#include "FrameTestSupport.h"
#include "base/router/Router.h"
#include "base/theme/ColorScheme.h"
#include "base/theme/ThemeStyle.h"
#include "support/AppRouteTable.h"
#include "support/AppliedTheme.h"
#include "ui/browser/frame/AppNavigationBar.h"
#include "ui/browser/frame/AppNavigationRail.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/frame/CreateCollectionFab.h"
#include "ui/browser/frame/DestinationButton.h"
#include "ui/browser/frame/MainActionButtons.h"
#include "ui/common/ThemeColors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

namespace quillet {
namespace {

// A window holding one scaffold, shown so that the layout follows the window's width.
struct ScaffoldWindow {
    // Builds the whole window in one step: two plain labels stand in for the tab's views, the
    // scaffold takes them through its fields, and the window is shown at the wanted width. Tests
    // that pass no actions get an empty FrameActions, so the scaffold's own defaults apply.
    explicit ScaffoldWindow(ShellTab tab, int width, FrameActions actions = {}) {
        auto *layout = new QVBoxLayout(&window);
        // Margins from the style would make the scaffold narrower than the window, and a test
        // asking for 577 would then no longer give the scaffold 577 pixels.
        layout->setContentsMargins(0, 0, 0, 0);
        AppScaffold::Fields fields;
        fields.tab = tab;
        // The chained assignment gives the same label to the scaffold and to the watching pointer,
        // so a test can later ask whether that very widget still exists.
        fields.appBar = appBar = new QLabel(QStringLiteral("header"));
        fields.body = body = new QLabel(QStringLiteral("body"));
        scaffold = new AppScaffold(std::move(fields), std::move(actions));
        layout->addWidget(scaffold);
        // The size is set before the window is shown, so the first layout on screen already
        // belongs to the requested width. The height stays at 700 in all these tests; only the
        // width varies.
        window.resize(width, 700);
        window.show();
    }
    // Changes the width and then runs the queued events, so that work posted in answer to the
    // resize is done before the caller checks the layout. Without this a check could still see the
    // old state.
    void resize(int width) {
        window.resize(width, 700);
        QApplication::processEvents();
    }

    QWidget window;
    // Guarded pointers turn null when their widget is destroyed. A layout switch that deleted one
    // of the views would therefore show up as a failed check instead of a dangling pointer.
    QPointer<QWidget> appBar;
    QPointer<QWidget> body;
    // Owned by the window, which becomes its parent through the layout. It must not be deleted
    // here or used after the window is gone.
    AppScaffold *scaffold = nullptr;
};

// Pins the limit from both sides: 576 is the last compact width and 577 the first one with a rail.
// The outer widths 400 and 1200 show that the choice holds further away from the limit.
TEST(ScaffoldLayout, WidthDecidesBetweenBottomBarAndRail) {
    struct Case {
        int width;
        bool compact;
    };
    for (const Case c : {Case{400, true}, Case{576, true}, Case{577, false}, Case{1200, false}}) {
        SCOPED_TRACE(c.width);
        ScaffoldWindow shown(ShellTab::home, c.width);
        EXPECT_EQ(shown.scaffold->isCompactLayout(), c.compact);
        EXPECT_EQ(shown.scaffold->navigationBar() != nullptr, c.compact);
        EXPECT_EQ(shown.scaffold->navigationRail() != nullptr, !c.compact);
        // An assertion rather than an expectation, because the next line goes through the pointer.
        // Both layouts must offer the action buttons, in reversed order when compact.
        ASSERT_NE(shown.scaffold->mainActionButtons(), nullptr);
        EXPECT_EQ(shown.scaffold->mainActionButtons()->isReversed(), c.compact);
        // The search goes through the whole widget tree and finds hidden widgets too. A count of 0
        // thus means that the other navigation does not exist in the window, not merely that it is
        // out of sight.
        EXPECT_EQ(shown.window.findChildren<AppNavigationRail *>().size(), c.compact ? 0 : 1);
        EXPECT_EQ(shown.window.findChildren<AppNavigationBar *>().size(), c.compact ? 1 : 0);
    }
}

TEST(ScaffoldLayout, ResizingAcrossTheLimitSwitchesAndKeepsAppBarAndBody) {
    // Starts one pixel above the limit, so that the first resize, from 577 to 576, is the smallest
    // step that has to switch the layout.
    ScaffoldWindow shown(ShellTab::home, 577);
    // The spy is attached after the window is shown, so it records only the switches caused by the
    // resizes below. The signal's first argument is true for the compact layout.
    QSignalSpy switched(shown.scaffold, &AppScaffold::layoutChanged);
    ASSERT_FALSE(shown.scaffold->isCompactLayout());

    shown.resize(576);
    ASSERT_TRUE(shown.scaffold->isCompactLayout());
    ASSERT_EQ(switched.size(), 1);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_EQ(shown.window.findChildren<AppNavigationRail *>().size(), 0);
    // The floating buttons sit inside the page, at its bottom right.
    MainActionButtons *floating = shown.scaffold->mainActionButtons();
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->isVisible());
    // QRect::right() and bottom() name the last pixel inside, so a page 576 wide has its right
    // edge at 575. Both rectangles count this way, and the difference is exactly the margin. The
    // geometry is relative to the parent, which is why the parent's own rect is the one to compare
    // with.
    const QRect page = floating->parentWidget()->rect();
    EXPECT_EQ(floating->geometry().right(), page.right() - AppScaffold::kFloatingMargin);
    EXPECT_EQ(floating->geometry().bottom(), page.bottom() - AppScaffold::kFloatingMargin);

    // Resizing within the compact range keeps the layout as it is.
    shown.resize(500);
    EXPECT_EQ(switched.size(), 1);

    // Going back must undo the first switch completely: a second signal carrying false, no bottom
    // bar left in the tree, and a single set of action buttons, so the floating one may not remain
    // beside the rail's.
    shown.resize(900);
    ASSERT_FALSE(shown.scaffold->isCompactLayout());
    ASSERT_EQ(switched.size(), 2);
    EXPECT_FALSE(switched.at(1).at(0).toBool());
    EXPECT_EQ(shown.window.findChildren<AppNavigationBar *>().size(), 0);
    EXPECT_EQ(shown.window.findChildren<MainActionButtons *>().size(), 1);

    // The tab's own views survive every switch and stay shown.
    ASSERT_TRUE(shown.appBar && shown.body);
    // Being alive is not enough: a view could survive a switch and be left outside the new layout.
    // The header must still be inside the scaffold, and both views must be visible.
    EXPECT_TRUE(shown.scaffold->isAncestorOf(shown.appBar));
    EXPECT_TRUE(shown.body->isVisible());
    EXPECT_TRUE(shown.appBar->isVisible());
}

TEST(ScaffoldLayout, RailHasFixedWidthActionBoxAndNeverTakesFocus) {
    ScaffoldWindow shown(ShellTab::home, 1000);
    AppNavigationRail *rail = shown.scaffold->navigationRail();
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->width(), AppNavigationRail::kWidth);
    // The rail and the scaffold must hand out the same object, so that code asking the scaffold
    // for the buttons works on the ones shown in the rail.
    EXPECT_EQ(rail->mainActionButtons(), shown.scaffold->mainActionButtons());
    EXPECT_EQ(rail->focusPolicy(), Qt::NoFocus);
    // The search is recursive, so a widget nested deep inside the rail is checked as well. The
    // object name in the message tells which one accepts focus.
    for (QWidget *widget : rail->findChildren<QWidget *>()) {
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
    }
    // Whatever is put at the rail's end later stays out of the focus chain too.
    auto *later = new QWidget;
    later->setFocusPolicy(Qt::StrongFocus);
    // The widget arrives with a strong focus policy on purpose: the rail has to overwrite it while
    // taking the widget in, since a check at construction could not have covered it.
    rail->setBottomWidget(later);
    EXPECT_EQ(later->focusPolicy(), Qt::NoFocus);
}

TEST(ScaffoldLayout, DestinationsCarryTheirLabelsAndTooltips) {
    struct Expected {
        QString label;
        QString tooltip;
    };
    // Each window opens on a different tab, so the selection is checked at two positions:
    // collections is index 2 in the rail, settings index 3 in the bar.
    ScaffoldWindow wide(ShellTab::collections, 1000);
    const QList<Expected> rail = {
        {"Clipboard", "ctrl + D"}, {"Search", "ctrl + F"}, {"Collection", "ctrl + C"}, {"Settings", "ctrl + X"}};
    const auto &railButtons = wide.scaffold->navigationRail()->destinations();
    // Comparing the sizes first keeps the loop from reading past the end of the button list if a
    // destination is missing.
    ASSERT_EQ(railButtons.size(), rail.size());
    for (int i = 0; i < rail.size(); ++i) {
        EXPECT_EQ(railButtons[i]->text(), rail[i].label);
        EXPECT_EQ(railButtons[i]->toolTip(), rail[i].tooltip);
        EXPECT_EQ(railButtons[i]->isSelected(), i == 2);
        // The selection is also published as a property under the name "selected". It has to agree
        // with the getter, or code that reads the property by name would see another state.
        EXPECT_EQ(railButtons[i]->property("selected").toBool(), i == 2);
    }

    ScaffoldWindow compact(ShellTab::settings, 400);
    // The bar differs from the rail in its texts: the third label is the plural "Collections", and
    // the tooltips are words instead of key combinations. The two lists cannot be merged into one.
    const QList<Expected> bar = {{"Clipboard", "Clipboard"},
                                 {"Search", "Search Clipboard"},
                                 {"Collections", "Collections"},
                                 {"Settings", "Settings"}};
    const auto &barButtons = compact.scaffold->navigationBar()->destinations();
    ASSERT_EQ(barButtons.size(), bar.size());
    EXPECT_EQ(compact.scaffold->navigationBar()->height(), AppNavigationBar::kHeight);
    for (int i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(barButtons[i]->text(), bar[i].label);
        EXPECT_EQ(barButtons[i]->toolTip(), bar[i].tooltip);
        EXPECT_EQ(barButtons[i]->isSelected(), i == 3);
    }
}

// The translated labels stand whole in the rail and in a compact window's bar: smaller or
// in two lines, never cut in the middle ("Zwis…lage").
TEST(ScaffoldLayout, LongTranslatedLabelsFitWholeInTheRailAndTheBar) {
    // Each row holds five labels: the first four are the rail's, in button order, and the fifth is
    // the bar's wording for collections. In the marked word the escape takes exactly four hex
    // digits, so the "a" after 00AD belongs to the text.
    const QList<QStringList> languages = {
        {"Clipboard", "Search", "Collection", "Settings", "Collections"},
        {"Zwischenablage", "Suche", "Sammlung", "Einstellungen", "Sammlungen"},
        {"Zwischen\u00ADablage", "Suche", "Sammlung", "Einstellungen", "Sammlungen"},
        {"Portapapeles", "Buscar", "Colección", "Ajustes", "Colecciones"},
        {"Presse-papiers", "Recherche", "Collection", "Paramètres", "Collections"},
        {"Zwischenablage durchsuchen", "Suche", "Sammlung", "Einstellungen", "Sammlungen"},
    };
    ScaffoldWindow wide(ShellTab::home, 1000);
    // 365 lies well inside the compact range, so this window has the bar, and its four
    // destinations have to share that narrow width.
    ScaffoldWindow compact(ShellTab::home, 365);
    const auto &rail = wide.scaffold->navigationRail()->destinations();
    const auto &bar = compact.scaffold->navigationBar()->destinations();
    for (const QStringList &labels : languages) {
        SCOPED_TRACE(labels.first().toStdString());
        struct Shown {
            DestinationButton *button;
            QString label;
        };
        QList<Shown> shown;
        for (int i = 0; i < 4; ++i) shown.append({rail[i], labels[i]});
        // The bar's own label cut: the first at most 15 characters, the last exactly 8.
        const QStringList barLabels = {labels[0].left(15), labels[1], labels[4], labels[3].left(8)};
        // The bar's labels are cut before they are fitted: "Einstellungen" becomes "Einstell",
        // while "Zwischen", the soft hyphen and "ablage" make exactly 15 characters and stay
        // complete. What must be shown whole is this cut text.
        for (int i = 0; i < 4; ++i) shown.append({bar[i], barLabels[i]});
        for (const Shown &s : shown) {
            SCOPED_TRACE(s.label.toStdString());
            // Labels are swapped in the living button, so one pair of windows serves all
            // languages. The events are run before the label's rectangle is read, so that a
            // pending layout change is not missed.
            s.button->setDestination({s.label, s.label, IconId::clipboard, IconId::clipboardFilled});
            QApplication::processEvents();
            const QRect box = s.button->labelRect();
            // Repeats the fitting with the button's own text, font and label area, which makes the
            // chosen lines and font size available to the checks below.
            const DestinationLabelFit fit = fitDestinationLabel(s.button->text(), s.button->font(), box.size());
            EXPECT_EQ(fit.shownText(), withoutSoftHyphens(s.label)) << "shown whole";
            if (s.label.contains(QChar(0x00AD))) {
                EXPECT_EQ(fit.font.pixelSize(), destinationLabelFont(QApplication::font()).pixelSize())
                    << "a word marked where it breaks keeps its size";
            }
            const QFontMetrics metrics(fit.font);
            for (const QString &line : fit.lines)
                EXPECT_LE(metrics.horizontalAdvance(line), box.width()) << line.toStdString();
            // The lines stand below each other, so their heights add up: two lines of height 12
            // need a box at least 24 high. Together with the width check above, this shows that
            // nothing is clipped.
            EXPECT_LE(metrics.height() * fit.lines.size(), box.height());
            EXPECT_GE(fit.font.pixelSize(), kSmallestDestinationLabelPixels);
            // Fitting affects only what is drawn. The button keeps its label unchanged, soft
            // hyphen included, so that the label can be fitted again for another width.
            EXPECT_EQ(s.button->text(), s.label);
        }
    }
}

// Walks through the steps of the fitting in order. The boxes are computed from measured text
// widths, so the cases mean the same with whatever font the application runs on.
TEST(DestinationLabel, FitsOnOneLineThenInTwoThenSmallerAndCutsOnlyAtTheEnd) {
    QFont base = destinationLabelFont(QApplication::font());
    const QFontMetrics full(base);
    const int word = full.horizontalAdvance(QStringLiteral("Zwischenablage"));
    struct Case {
        const char *name;
        QString text;
        QSize box;
        int lines;
        bool smaller;
        bool whole;
    };
    // A box one line high leaves shrinking as the only way out, and one of 2 * line + 2 has room
    // for two lines. With a line height of 15 these are boxes of 15 and 32.
    const int line = full.height();
    for (const Case &c : {
             Case{"fits as it is", "Suche", QSize(word, line), 1, false, true},
             Case{"two words break at the space", "Zwischenablage durchsuchen", QSize(word + 2, 2 * line + 2), 2, false,
                  true},
             Case{"one word too wide is set smaller", "Zwischenablage", QSize(word * 9 / 10, line), 1, true, true},
             Case{"a word marked with a soft hyphen breaks there at its full size", "Zwischen\u00ADablage",
                  QSize(word * 7 / 10, 2 * line + 2), 2, false, true},
             Case{"on one line the soft hyphen is not shown", "Zwischen\u00ADablage", QSize(word + 2, 2 * line + 2), 1,
                  false, true},
             Case{"a word with a hyphen of its own breaks after it at its full size", "Presse-papiers",
                  QSize(full.horizontalAdvance("Presse-papiers") * 7 / 10, 2 * line + 2), 2, false, true},
             Case{"no room for two lines: smaller on one", "Sammlung Sammlung",
                  QSize(full.horizontalAdvance("Sammlung Sammlung") * 9 / 10, line), 1, true, true},
             Case{"too long even at the smallest size: cut at its end", "Zwischenablage", QSize(word / 3, line), 1,
                  true, false},
         }) {
        SCOPED_TRACE(c.name);
        const DestinationLabelFit fit = fitDestinationLabel(c.text, base, c.box);
        ASSERT_EQ(fit.lines.size(), c.lines) << fit.lines.join('|').toStdString();
        // Compares with the size that went in: at nine tenths of the word's width the font must
        // shrink, whereas a text that can be broken in two has to keep the full size.
        EXPECT_EQ(fit.font.pixelSize() < base.pixelSize(), c.smaller) << fit.font.pixelSize();
        EXPECT_EQ(fit.shownText() == withoutSoftHyphens(c.text), c.whole) << fit.lines.join('|').toStdString();
        if (!c.whole) {
            EXPECT_TRUE(fit.lines.last().endsWith(QChar(0x2026)));
            // Without the ellipsis the remainder must be the beginning of the text. An elision in
            // the middle would keep letters from the end and fail here.
            EXPECT_TRUE(c.text.startsWith(fit.lines.last().chopped(1))) << "cut at the end, not in the middle";
        }
        // Measured with the font the fit returned, since the base font would give too large a
        // width wherever the text was made smaller.
        const QFontMetrics metrics(fit.font);
        for (const QString &shown : fit.lines) EXPECT_LE(metrics.horizontalAdvance(shown), c.box.width());
    }
}

// Gives each test a fresh router, installed as the application's router and standing on the home
// route before any scaffold exists.
class ScaffoldNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        setAppRouter(&router);
        router.go(routes::home);
    }
    // The global pointer is cleared while the router member is still alive, because the members
    // are destroyed only after TearDown. Otherwise it would go on pointing at a dead object.
    void TearDown() override { setAppRouter(nullptr); }

    Router router{appRouteTable()};
};

TEST_F(ScaffoldNavigation, RailAndBarGoToTheTabRoutes) {
    // In the order of the destinations, so that an index means the same tab here, in the rail and
    // in the bar. A reordered button would lead to the wrong route and fail.
    const QStringList expectedRoutes = {routes::home, routes::search, routes::collections, routes::settings};
    for (const int width : {1000, 400}) {
        SCOPED_TRACE(width);
        ScaffoldWindow shown(ShellTab::home, width);
        // The list comes from whichever navigation this width produces: 1000 has a rail and 400 a
        // bar, and asking for the other one would give null.
        const QList<DestinationButton *> buttons = width > 576 ? shown.scaffold->navigationRail()->destinations()
                                                               : shown.scaffold->navigationBar()->destinations();
        ASSERT_EQ(buttons.size(), 4);
        // Backwards, so that every press changes the location.
        for (int index = 3; index >= 0; --index) {
            buttons[index]->click();
            EXPECT_EQ(router.current().name, expectedRoutes[index]);
            EXPECT_EQ(router.stack().size(), 1) << "a tab replaces the location, it is not pushed";
        }
    }
}

TEST_F(ScaffoldNavigation, CreateCollectionButtonOpensTheEditorForANewCollectionByDefault) {
    // No actions are passed in, so the click below reaches the default behaviour, which goes
    // through the application's router.
    ScaffoldWindow shown(ShellTab::collections, 1000);
    CreateCollectionFab *create = shown.scaffold->mainActionButtons()->createCollectionFab();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->toolTip(), QStringLiteral("Create a new collection"));
    create->click();
    EXPECT_EQ(router.current().name, routes::createEditCollection);
    // The editor's route takes an id in its path, and the word "new" stands there in place of an
    // existing collection's id.
    EXPECT_EQ(router.current().pathParams.value(QStringLiteral("id")), QStringLiteral("new"));
}

TEST(ScaffoldBody, CornerPutsTheBodyOnASurfaceOfThatShapeAndColour) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    AppScaffold::Fields fields;
    fields.body = new QLabel(QStringLiteral("body"));
    fields.bodyColor = ColorRole::tertiaryContainer;
    // Only the top left corner is rounded. Giving a corner at all, not its radius, is what makes
    // the surface drawn, as the check with nullopt further down shows.
    fields.bodyCorner = CornerRadii{18, 0, 0, 0};
    auto *scaffold = new AppScaffold(std::move(fields), {});
    layout->addWidget(scaffold);
    window.resize(900, 600);
    window.show();
    BodySurface *surface = scaffold->bodySurface();
    EXPECT_TRUE(surface->isDrawn());
    EXPECT_EQ(surface->radii().topLeft, 18);
    // The first colour is there at once, without a fade, which is why it can be compared here
    // without waiting.
    EXPECT_EQ(surface->shownColor(), schemeColor(ColorRole::tertiaryContainer, scaffold->palette()));
    EXPECT_TRUE(surface->isAncestorOf(scaffold->body()));

    // The home page drops the corner in the compact layout.
    scaffold->setBodyCorner(std::nullopt);
    EXPECT_FALSE(surface->isDrawn());
    // A new colour fades in; it arrives.
    scaffold->setBodyCorner(CornerRadii{18, 0, 0, 0});
    scaffold->setBodyColor(ColorRole::surfaceContainerLow);
    const QColor low = schemeColor(ColorRole::surfaceContainerLow, scaffold->palette());
    // color() is the target and changes immediately, while shownColor() moves towards it. The
    // target is checked directly and the shown colour is waited for.
    EXPECT_EQ(surface->color(), low);
    EXPECT_TRUE(testsupport::waitUntil([&] { return surface->shownColor() == low; }));
}

using testsupport::AppliedTheme;

// A surface built before the stored theme arrives takes on each theme that follows, as the
// home page's list surface does when the settings load after the page was built.
TEST(ScaffoldBody, TheBodySurfaceFollowsEveryChangeOfTheme) {
    // Declared before the window and so destroyed after it, which keeps it in place for as long as
    // the surface exists.
    AppliedTheme applied;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    AppScaffold::Fields fields;
    fields.body = new QLabel(QStringLiteral("body"));
    fields.bodyColor = ColorRole::surfaceContainerLow;
    fields.bodyCorner = CornerRadii{18, 0, 0, 0};
    auto *scaffold = new AppScaffold(std::move(fields), {});
    layout->addWidget(scaffold);
    window.resize(900, 600);
    window.show();
    BodySurface *surface = scaffold->bodySurface();

    struct Case {
        quint32 seed;
        theme::Brightness brightness;
    };
    // The step from the first case to the second changes both seed and brightness, the step to the
    // third only the brightness. A surface that reacted to a new seed alone would fail on the last
    // one.
    for (const Case c : {Case{0xFF7469B6, theme::Brightness::dark}, Case{0xFF4285F4, theme::Brightness::light},
                         Case{0xFF4285F4, theme::Brightness::dark}}) {
        SCOPED_TRACE(QString::number(c.seed, 16).toStdString() +
                     (c.brightness == theme::Brightness::dark ? " dark" : " light"));
        applied.apply(c.seed, c.brightness);
        // Taken from the scheme that has just been applied, not from the palette, so the surface
        // is compared with the source of the colours.
        const QColor expected = applied.scheme.color(ColorRole::surfaceContainerLow);
        EXPECT_EQ(surface->color(), expected);
        EXPECT_TRUE(testsupport::waitUntil([&] { return surface->shownColor() == expected; }));
    }
    // Without a corner the body lies on the scheme's surface, which follows as well.
    scaffold->setBodyColor(std::nullopt);
    // This seed has not yet been combined with the light brightness, so the surface colour has to
    // come from a new scheme and cannot be left over from the loop.
    applied.apply(0xFF7469B6, theme::Brightness::light);
    EXPECT_EQ(surface->color(), applied.scheme.color(ColorRole::surface));
}

} // namespace
} // namespace quillet
