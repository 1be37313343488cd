/*
 * Checks small widgets by what they report and where they place their content. The tint cases call
 * a plain function with colours; the card and tip cases put one view into a shown Window and read
 * its geometry at 576 and 577 pixels, the two sides of the switch from narrow to wide. Window
 * sends the pending layout requests itself after every size change, so geometry can be compared
 * right away. The icon case needs no layout: showing and hiding alone create and release its
 * animation.
 */
#include "ui/common/ProTipCard.h"
#include "ui/common/ResponsiveCard.h"
#include "ui/common/ResponsiveDialogPage.h"
#include "ui/common/RoundedSurface.h"
#include "ui/common/SpinningSyncIcon.h"
#include "ui/common/WarningCard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

using namespace quillet;

namespace {

struct TintCase {
    // All three values are 0xAARRGGBB. For 0xFFFF5722 the blue 0x22 is 34: light gives 34 + 221 /
    // 2 = 144.5, so 145 (0x91), and dark gives 17 (0x11).
    QRgb color;
    QRgb light;
    QRgb dark;
    friend void PrintTo(const TintCase &c, std::ostream *os) { *os << std::hex << "0x" << c.color; }
};

class TintTest : public ::testing::TestWithParam<TintCase> {};

TEST_P(TintTest, LightAddsHalfTheDistanceToWhiteDarkHalvesRoundingHalvesAwayFromZero) {
    const TintCase c = GetParam();
    // fromRgba() keeps the alpha byte, which the QColor(QRgb) constructor would replace with 255;
    // the 0x80 case depends on it. The flag picks the dark formula when true.
    EXPECT_EQ(tintWarningColor(QColor::fromRgba(c.color), false).rgba(), c.light);
    EXPECT_EQ(tintWarningColor(QColor::fromRgba(c.color), true).rgba(), c.dark);
}

INSTANTIATE_TEST_SUITE_P(Colours, TintTest,
                         ::testing::Values(TintCase{0xFFFF5722, 0xFFFFAB91, 0xFF802C11}, // deep orange
                                           TintCase{0xFF646464, 0xFFB2B2B2, 0xFF323232}, // 100: 178 and 50
                                           TintCase{0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080}, // 255: 255 and 128
                                           TintCase{0xFF000000, 0xFF808080, 0xFF000000}, // 0: 128 and 0
                                           TintCase{0x80FFC107, 0x80FFE083, 0x80806104}  // alpha stays
                                           ));

// Starts from the application's palette, so the window colour is the one role that differs between
// the themes.
QPalette paletteWithWindow(QColor window) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

TEST(WarningCardTest, TitleAndTintFollowTheTheme) {
    WarningCard card(QColor(0xFFFF5722), "The clock of this device is off.");
    EXPECT_EQ(card.titleLabel()->text(), "⚠ Attention Needed!");
    EXPECT_EQ(card.textLabel()->text(), "The clock of this device is off.");

    // The card takes its theme from the palette's window colour: changing that colour is enough to
    // change the tint. White gives the light tint, with green at 87 + 84 = 171.
    card.setPalette(paletteWithWindow(Qt::white));
    EXPECT_EQ(card.tintedColor(), QColor(255, 171, 145));
    card.setPalette(paletteWithWindow(QColor(0x1C, 0x1B, 0x1F)));
    EXPECT_EQ(card.tintedColor(), QColor(128, 44, 17));

    WarningCard titled(QColor(0xFF2196F3), "Sync is off.", QStringLiteral("Heads up"));
    EXPECT_EQ(titled.titleLabel()->text(), "Heads up");
}

// A window of the given width that holds one view.
struct Window {
    // The layout makes the content a child of the widget, so the window deletes it and the tests
    // pass bare pointers. Zero margins give the content the full window width, which makes the 576
    // and 577 cases exact.
    explicit Window(QWidget *content, int width) {
        auto *layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        widget.resize(width, 500);
        widget.show();
        settle();
    }
    void resize(int width) {
        widget.resize(width, 500);
        settle();
    }
    // Lays out what changed, as the event loop would.
    static void settle() {
        // A null receiver means every object. Handling one request can post another to the parent,
        // so nested layouts take several rounds.
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QWidget widget;
};

TEST(ResponsiveCardTest, TheCardIsDrawnOnlyOnWindowsWiderThan576) {
    auto *child = new QLabel("Settings");
    auto *card = new ResponsiveCard(child);
    Window window(card, 576);
    EXPECT_FALSE(card->showsCard());
    EXPECT_EQ(child->geometry(), card->rect()) << "the child alone, filling the view";

    window.resize(577);
    EXPECT_TRUE(card->showsCard());
    EXPECT_TRUE(card->surface()->isElevated());
    EXPECT_EQ(card->surface()->radii().topLeft, 18);
    EXPECT_EQ(card->surface()->radii().topRight, 18);
    EXPECT_EQ(card->surface()->radii().bottomLeft, 0);
    EXPECT_EQ(card->surface()->radii().bottomRight, 0);
    // The child may lie deeper than directly in the card, so its corner is mapped into the card's
    // coordinates. In a card of 577 x 500 it starts at (0, 12) and measures 565 x 488.
    const QRect inCard(child->mapTo(card, QPoint(0, 0)), child->size());
    EXPECT_EQ(inCard, card->rect().adjusted(0, 12, -12, 0)) << "12 above and 12 to the right";

    window.resize(576);
    EXPECT_FALSE(card->showsCard());
    EXPECT_EQ(child->geometry(), card->rect());
}

TEST(ResponsiveCardTest, AGivenMarginReplacesTheDefault) {
    auto *child = new QLabel("Search");
    auto *card = new ResponsiveCard(child, QMargins(4, 6, 8, 10));
    Window window(card, 900);
    const QRect inCard(child->mapTo(card, QPoint(0, 0)), child->size());
    EXPECT_EQ(inCard, card->rect().adjusted(4, 6, -8, -10));
}

TEST(ResponsiveCardTest, AViewBuiltBeforeItsWindowTakesTheWindowsWidth) {
    auto *card = new ResponsiveCard(new QLabel("Collections"));
    card->resize(900, 300); // wide on its own, but the window will be narrow
    Window window(card, 400);
    EXPECT_FALSE(card->showsCard());
}

TEST(ProTipCardTest, OutsideSpacingFollowsTheWindowWidth) {
    auto *tip = new ProTipCard("Drag an item onto a collection to add it.");
    Window window(tip, 576);
    EXPECT_EQ(tip->titleLabel()->text(), "Pro Tip");
    EXPECT_EQ(tip->hintLabel()->text(), "Drag an item onto a collection to add it.");
    EXPECT_EQ(tip->currentOutsideSpacing(), QMargins(8, 0, 8, 8));
    window.resize(577);
    EXPECT_EQ(tip->currentOutsideSpacing(), QMargins(0, 12, 12, 0));
}

TEST(ResponsiveDialogPageTest, DialogOnlyOnWideWindows) {
    EXPECT_FALSE(ResponsiveDialogPage::opensAsDialog(576));
    EXPECT_TRUE(ResponsiveDialogPage::opensAsDialog(577));
    // The cast picks the overload that takes a widget; without a widget the answer is no.
    EXPECT_FALSE(ResponsiveDialogPage::opensAsDialog(static_cast<const QWidget *>(nullptr)));

    auto *child = new QLabel("Preview");
    ResponsiveDialogPage page(child, QStringLiteral("preview-1"));
    EXPECT_EQ(page.child(), child);
    EXPECT_EQ(child->parentWidget(), &page);
    EXPECT_EQ(page.pageKey(), "preview-1");
}

TEST(SpinningSyncIconTest, TurnsCounterClockwiseOncePerSecondOnlyWhileShown) {
    QWidget window;
    auto *icon = new SpinningSyncIcon(24, &window);
    // The icon's animation exists only between showing and hiding, so a hidden icon has no timer
    // to run.
    EXPECT_EQ(icon->animation(), nullptr) << "no animation before the icon is shown";

    window.show();
    ASSERT_NE(icon->animation(), nullptr);
    EXPECT_TRUE(icon->isSpinning());
    EXPECT_EQ(icon->animation()->duration(), 1000);
    EXPECT_EQ(icon->animation()->loopCount(), -1);
    EXPECT_EQ(icon->animation()->startValue().toReal(), 0.0);
    // From 0 to -1 is one whole turn, negative for counter-clockwise; the loop count of -1 repeats
    // it without end.
    EXPECT_EQ(icon->animation()->endValue().toReal(), -1.0);

    icon->hide();
    EXPECT_EQ(icon->animation(), nullptr) << "released when the icon leaves the screen";
    EXPECT_FALSE(icon->isSpinning());
    icon->show();
    EXPECT_TRUE(icon->isSpinning());
}

} // namespace
