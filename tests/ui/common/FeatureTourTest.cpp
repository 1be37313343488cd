// The feature tour ("What's New?"), the button that opens it and the app logo.

#include "ui/common/AppLogo.h"
#include "ui/common/DialogHost.h"
#include "ui/common/LearnFeaturesButton.h"
#include "ui/common/WhatsNewDialog.h"

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace quillet;
using quillet::testsupport::waitUntil;

// Width and height are each cut to at most 800 x 550, and the feature column shows only if neither
// had to give way. A room of 799 x 600 gives a box of 799 x 550, and that one missing pixel of
// width already hides the column; 900 x 549 fails by one pixel of height.
TEST(WhatsNewLayout, TheFeatureColumnNeedsTheWholeBox) {
    struct Case {
        QSize room;
        QSize box;
        bool features;
    };
    const Case cases[] = {
        {{972, 572}, {800, 550}, true}, // a window of 1000 x 600
        {{800, 550}, {800, 550}, true},  {{799, 600}, {799, 550}, false},
        {{672, 572}, {672, 550}, false}, // a window 700 wide
        {{900, 549}, {800, 549}, false},
    };
    for (const Case &c : cases) {
        const WhatsNewLayout layout = layoutWhatsNew(c.room);
        EXPECT_EQ(layout.box, c.box) << c.room.width() << "x" << c.room.height();
        EXPECT_EQ(layout.featuresShown, c.features) << c.room.width() << "x" << c.room.height();
    }
}

TEST(WhatsNewDialog, FollowsTheWindowAndDisablesLinksWithoutAnAddress) {
    // One address is set and the other removed before the tour opens, so the link checks below do
    // not depend on the environment the tests were started in.
    qputenv("QUILLET_DOCUMENTATION_URL", "https://docs.example.org/start");
    qunsetenv("QUILLET_FEEDBACK_URL");
    QWidget window;
    window.resize(1000, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto task = showWhatsNewDialog(&window);
    // The cast gives null for a missing panel as well as for one of another type, and the
    // assertion below catches both.
    auto *dialog = dynamic_cast<WhatsNewDialog *>(DialogHost::forWindow(&window)->topPanel());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    EXPECT_TRUE(dialog->isFeatureColumnShown());
    EXPECT_EQ(dialog->size(), QSize(800, 550));

    QStringList titles;
    for (const WhatsNewRow &row : whatsNewFeatures()) titles << row.title;
    EXPECT_EQ(titles, (QStringList{"Smart Cross-Platform Clipboard", "Unlimited History with Instant Search",
                                   "Smart Paste", "Collections"}));
    QStringList links;
    for (QAbstractButton *row : dialog->linkRows()) links << row->text();
    EXPECT_EQ(links, (QStringList{"How to Use", "Video Tutorials", "Share Your Feedback", "Join Our Discord Community",
                                  "Join Our Google Group"}));
    EXPECT_TRUE(dialog->linkRows()[0]->isEnabled()) << "its address is set";
    // Row 2 is "Share Your Feedback" in the list above, whose variable was removed; row 0 is "How
    // to Use", whose variable was set.
    EXPECT_FALSE(dialog->linkRows()[2]->isEnabled()) << "no address: nothing to open";

    // The dialog stays open while the window shrinks, so this checks that it lays itself out
    // again. The new width is below the 800 the feature column needs, and only the links remain.
    window.resize(700, 600);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isFeatureColumnShown(); }));
    EXPECT_TRUE(dialog->linkColumn()->isVisible());
    EXPECT_EQ(dialog->width(), 700 - 2 * WhatsNewDialog::kWindowMargin);

    // The task finishes only after the dialog is closed, so closing has to come before the await.
    DialogHost::closeDialogOf(dialog);
    testsupport::awaitTask(std::move(task));
    // The variable belongs to the whole process and would otherwise still be set for tests that
    // run later.
    qunsetenv("QUILLET_DOCUMENTATION_URL");
}

TEST(LearnFeaturesButton, OpensTheTour) {
    QWidget window;
    window.resize(1000, 600);
    auto *button = new LearnFeaturesButton(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(button->button()->toolTip(), "Learn about all the features Quillet has to offer.");
    EXPECT_EQ(button->chip()->text(), "Learn");
    EXPECT_EQ(button->button()->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(button->button(), Qt::LeftButton);
    // The click gives no task back to the test, so the open tour is looked up through the window's
    // dialog host.
    auto *dialog = dynamic_cast<WhatsNewDialog *>(DialogHost::forWindow(&window)->topPanel());
    ASSERT_NE(dialog, nullptr);
    DialogHost::closeDialogOf(dialog);
    // The tour the click started ends once it has its answer.
    EXPECT_TRUE(testsupport::runQueuedWork());
}

TEST(AppLogo, TakesTheThemeColoursAsUpperCaseHexWithoutAlpha) {
    // The alpha of 0x40 is dropped and each channel is written as two upper-case digits: 0x12,
    // 0xab, 0xcd become "#12ABCD". Black shows that leading zeros are kept.
    EXPECT_EQ(hexColorText(QColor(0x12, 0xab, 0xcd, 0x40)), "#12ABCD");
    EXPECT_EQ(hexColorText(QColor(0, 0, 0)), "#000000");
    const QByteArray svg = appLogoSvg(QColor(0x74, 0x69, 0xb6), QColor(0x5d, 0x5c, 0x72));
    EXPECT_TRUE(svg.contains("fill=\"#7469B6\""));
    EXPECT_TRUE(svg.contains("fill=\"#5D5C72\""));
    // This colour and the stroke colour below are not among the two passed in, so they have to
    // come from the drawing itself.
    EXPECT_TRUE(svg.contains("#FFFFFE"));
    EXPECT_TRUE(svg.contains("stroke=\"#5A382D\""));
    EXPECT_FALSE(svg.contains("{{"));

    AppLogo logo(40);
    EXPECT_EQ(logo.size(), QSize(40, 40));
    EXPECT_EQ(logo.accessibleName(), "Quillet Logo");
}
