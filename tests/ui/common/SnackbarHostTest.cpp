/*
 * Shows snackbars in a real 800 by 600 window and reads back what came up: geometry, colours,
 * child widgets, and the time the queue has scheduled. The free functions that show a bar take no
 * host; they reach the installed one through the messenger behind appMessengerKey, so install must
 * come before the first bar. From there a bar goes into the host's queue, and currentView() is the
 * widget of the bar on screen. The handle of a bar keeps the reason it closed with, and the tests
 * tell the ways out of the queue apart by that reason.
 */
#include "ui/common/SnackbarHost.h"
#include "support/AwaitTask.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/ClampedText.h"
#include "ui/common/PaintedIcon.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/SnackbarView.h"
#include "ui/common/ThemeColors.h"

#include "model/Failure.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <memory>

using namespace quillet;
using namespace std::chrono_literals;

namespace {

class SnackbarHostTest : public ::testing::Test {
protected:
    // A fresh window and host for each test, so no bar or scheduled time is carried over from the
    // test before. The window goes up before the host is installed.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        host = SnackbarHost::install(window.get());
    }

    // Checks that the window took the width, as the expected positions are worked out from it. A
    // failed ASSERT here returns from this helper, not from the test that called it.
    void resizeWindow(int width) {
        window->resize(width, 600);
        ASSERT_EQ(window->width(), width);
    }

    // Asks the host anew on each call, so after a bar closes it gives the next one, or null when
    // none is left.
    SnackbarView *view() const { return host->currentView(); }

    std::unique_ptr<QWidget> window;
    SnackbarHost *host = nullptr;
};

struct WidthCase {
    int windowWidth;
    bool floating;
    // Gives gtest a readable parameter for its failure messages in place of a dump of the struct's
    // bytes.
    friend void PrintTo(const WidthCase &c, std::ostream *os) { *os << "window " << c.windowWidth; }
};

class SnackbarHostWidthTest : public SnackbarHostTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(SnackbarHostWidthTest, FixedAcrossTheBottomWhenCompactElseFloating480WithCloseIcon) {
    const WidthCase c = GetParam();
    resizeWindow(c.windowWidth);

    for (const bool failure : {false, true}) {
        SCOPED_TRACE(failure ? "failure snackbar" : "app snackbar");
        const SnackbarHandle handle =
            failure ? showFailureSnackbar(Failure("The backup failed")) : showAppSnackbar("Copied");
        ASSERT_TRUE(handle.isShowing());
        ASSERT_NE(view(), nullptr);
        const QRect bar = host->geometry();
        if (c.floating) {
            EXPECT_EQ(bar.width(), 480);
            // Whole-number division: a window of 577 leaves 97 pixels beside the bar, so it starts
            // at x = 48.
            EXPECT_EQ(bar.x(), (c.windowWidth - 480) / 2);
            // QRect::bottom() is the last row inside the rectangle, 599 for a bar that touches the
            // bottom of a 600 high window. A smaller value means there is a gap below the bar.
            EXPECT_LT(bar.bottom(), window->height() - 1);
            EXPECT_NE(view()->closeButton(), nullptr);
        } else {
            EXPECT_EQ(bar, QRect(0, window->height() - bar.height(), c.windowWidth, bar.height()));
            EXPECT_EQ(view()->closeButton(), nullptr);
        }
        EXPECT_GE(bar.height(), 48);
        EXPECT_EQ(view()->geometry(), QRect(QPoint(0, 0), bar.size()));
        // Clears the screen, so the second pass starts without a bar as the first one did.
        handle.close();
    }
}

// The two sides of the boundary: 576 is the widest compact window, 577 the narrowest that floats.
INSTANTIATE_TEST_SUITE_P(Widths, SnackbarHostWidthTest, ::testing::Values(WidthCase{576, false}, WidthCase{577, true}));

TEST_F(SnackbarHostTest, ALoadingBarStays30SecondsUntilReplacedByOneWithHideCurrent) {
    const SnackbarHandle loading = showAppSnackbar("Syncing…", {.loading = true});
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(host->queue().scheduledDuration(), 30s);
    ASSERT_NE(view()->spinner(), nullptr);
    EXPECT_EQ(view()->spinner()->size(), QSize(22, 22));
    EXPECT_EQ(view()->spinner()->strokeWidth(), 2.0);
    EXPECT_TRUE(view()->spinner()->isSpinning());
    EXPECT_EQ(view()->closeButton(), nullptr) << "no close icon while loading";
    // QRect::right() is the last column inside, hence the extra 1. A spinner from x = 16, 22 wide,
    // ends at column 37; text at 46 gives 46 - 37 - 1 = 8 free pixels.
    EXPECT_EQ(view()->textView()->x() - view()->spinner()->geometry().right() - 1, 8);

    // Without hideCurrent this bar would wait behind the loading one for up to 30 seconds.
    const SnackbarHandle done = showAppSnackbar("Synced", {.success = true, .hideCurrent = true});
    EXPECT_EQ(loading.closedReason(), SnackbarClosedReason::hide);
    EXPECT_TRUE(done.isShowing());
    EXPECT_EQ(view()->textView()->text(), "Synced");
    EXPECT_EQ(host->queue().scheduledDuration(), 2s);
    EXPECT_EQ(view()->background(), QColor(0xFF4CAF50));
}

TEST_F(SnackbarHostTest, ABarWaitsBehindTheOneOnScreenAndTheCloseIconDismissesIt) {
    const SnackbarHandle first = showAppSnackbar("First");
    const SnackbarHandle second = showAppSnackbar("Second", {.seconds = 6});
    EXPECT_EQ(view()->textView()->text(), "First");
    EXPECT_FALSE(second.isShowing());

    ASSERT_NE(view()->closeButton(), nullptr);
    // The close icon gives the reason dismiss, which sets it apart from hideCurrentSnackbar()
    // below, whose reason is hide.
    QTest::mouseClick(view()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(first.closedReason(), SnackbarClosedReason::dismiss);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->textView()->text(), "Second");
    EXPECT_EQ(host->queue().scheduledDuration(), 6s);

    // Nothing waits behind the second bar, so the host has no view left and hides itself too.
    hideCurrentSnackbar();
    EXPECT_EQ(second.closedReason(), SnackbarClosedReason::hide);
    EXPECT_EQ(view(), nullptr);
    EXPECT_FALSE(host->isVisible());
}

TEST_F(SnackbarHostTest, TheActionRunsItsHandlerAndClosesTheBar) {
    int pressed = 0;
    const SnackbarHandle handle =
        showAppSnackbar("Item deleted", {.action = SnackbarAction{"Undo", [&] { ++pressed; }}});
    ASSERT_NE(view()->actionButton(), nullptr);
    EXPECT_EQ(view()->actionButton()->text(), "Undo");

    QTest::mouseClick(view()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(handle.closedReason(), SnackbarClosedReason::action);
}

TEST_F(SnackbarHostTest, ColoursOfErrorSuccessAndFailureBars) {
    // The theme's colours are read from properties of the application; values unlike the fixed red
    // and green show which bars follow the theme.
    qApp->setProperty("quillet.color.error", QColor(0xFF8B0000));
    qApp->setProperty("quillet.color.errorContainer", QColor(0xFFFFE4E1));
    qApp->setProperty("quillet.color.inverseSurface", QColor(0xFF202020));

    showAppSnackbar("Both", {.error = true, .success = true});
    EXPECT_EQ(view()->background(), QColor(0xFFF44336)) << "error wins over success";
    // Needs hideCurrent, or "Plain" would queue up and the view would still be the red bar.
    showAppSnackbar("Plain", {.hideCurrent = true});
    EXPECT_EQ(view()->background(), QColor(0xFF202020));
    // No flag needed here: a failure takes the place of the bar on screen by itself. Its
    // background is the theme's error colour, not the fixed red of an app bar with error set.
    showFailureSnackbar(Failure("Could not save"));
    EXPECT_EQ(view()->background(), QColor(0xFF8B0000));
    EXPECT_EQ(view()->foreground(), QColor(0xFFFFE4E1));
    EXPECT_EQ(view()->textView()->color(), QColor(0xFFFFE4E1));
    ASSERT_NE(view()->leadingIcon(), nullptr);
    EXPECT_EQ(view()->leadingIcon()->iconId(), IconId::error);
    EXPECT_EQ(host->queue().scheduledDuration(), 4s);

    // An invalid QVariant removes a dynamic property. The application outlives this test, so
    // colours left on it would reach the tests after it.
    for (const char *role : {"quillet.color.error", "quillet.color.errorContainer", "quillet.color.inverseSurface"})
        qApp->setProperty(role, QVariant());
}

TEST_F(SnackbarHostTest, AFailureAlwaysHidesTheBarOnScreenAndShowsAtMostTenLines) {
    const SnackbarHandle loading = showAppSnackbar("Syncing", {.loading = true});
    QString longMessage;
    for (int i = 0; i < 40; ++i) longMessage += QStringLiteral("The server refused the request number %1. ").arg(i);
    showFailureSnackbar(Failure(longMessage));
    EXPECT_EQ(loading.closedReason(), SnackbarClosedReason::hide);

    const ClampedText *text = view()->textView();
    // Makes sure the text really needs more than ten lines at this width; otherwise the limit
    // checked next would prove nothing.
    ASSERT_GT(text->lineCountForWidth(text->width()), 10);
    EXPECT_EQ(text->shownLineCountForWidth(text->width()), 10);
    EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
}

TEST_F(SnackbarHostTest, TheBarFollowsTheWindowsSize) {
    // Both widths are compact, so the bar spans the window and its width must equal the window's.
    // The second resize comes while the bar is up.
    resizeWindow(500);
    showAppSnackbar("Copied");
    EXPECT_EQ(host->geometry().width(), 500);
    resizeWindow(400);
    EXPECT_EQ(host->geometry().width(), 400);
    EXPECT_EQ(host->geometry().bottom(), window->height() - 1);
}

TEST(SnackbarWithoutMessengerTest, NothingIsShownAndHandlesAreClosed) {
    // Uses no fixture, as that would install a host. The checks below mean something only if no
    // earlier test left a messenger behind.
    ASSERT_EQ(appMessengerKey.messenger(), nullptr);
    EXPECT_EQ(presentSnackbar(buildAppSnackbar("x", {}, 800), false), std::nullopt);
    // The show functions hand back a closed handle where presentSnackbar answers nullopt, so
    // callers can use the handle without asking whether a messenger exists.
    EXPECT_EQ(showAppSnackbar("x").closedReason(), SnackbarClosedReason::remove);
    EXPECT_EQ(showFailureSnackbar(Failure::noInternet()).closedReason(), SnackbarClosedReason::remove);
    hideCurrentSnackbar();

    // A messenger that goes away takes its bars with it and leaves no messenger behind.
    auto window = std::make_unique<QWidget>();
    SnackbarHost::install(window.get());
    const SnackbarHandle shown = showAppSnackbar("Copied");
    EXPECT_TRUE(shown.isShowing());
    window.reset();
    // The handle outlives the window and its host and can still tell the reason.
    EXPECT_EQ(shown.closedReason(), SnackbarClosedReason::hide);
    EXPECT_EQ(appMessengerKey.messenger(), nullptr);
    EXPECT_EQ(presentSnackbar(buildAppSnackbar("x", {}, 800), true), std::nullopt);
}

} // namespace
