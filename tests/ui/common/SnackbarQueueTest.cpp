/*
 * Checks the queue of snackbars and the functions that build them, with no window involved. The
 * builders turn a text or a failure, options and a window width into a Snackbar value; the queue
 * keeps one such bar current, holds the others in order and gives a handle for each. A bar leaves
 * by timeout, by its handle, by replacement or with the queue itself, and its handle keeps the
 * reason. Timeouts need a running event loop, so tests that wait for one use bars of 0ms and spin
 * the loop through waitUntil or awaitTask, while long times serve for bars that must not run out.
 */
#include "ui/common/SnackbarQueue.h"
#include "support/AwaitTask.h"

#include "model/Failure.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

using namespace quillet;
using namespace std::chrono_literals;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// A window wide enough for the floating layout, for tests whose checks do not depend on the width.
constexpr int kWide = 800;

struct DurationCase {
    const char *name;
    // A function rather than a finished bar, so the bar is built inside the test that uses it and
    // not while the parameters are set up.
    std::function<Snackbar()> build;
    std::chrono::milliseconds scheduled;
    friend void PrintTo(const DurationCase &c, std::ostream *os) { *os << c.name; }
};

class SnackbarDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(SnackbarDurationTest, QueueSchedulesTheBarsDuration) {
    // The time is read right after enqueue: the first bar of an empty queue becomes current at
    // once, so no event loop is needed.
    SnackbarQueue queue;
    queue.enqueue(GetParam().build());
    EXPECT_EQ(queue.scheduledDuration(), GetParam().scheduled);
}

// Given seconds win over the 30 of a loading bar: 3 with loading gives 3s. A negative number is
// cut to zero, so -4 gives 0s. A failure gets 4s at either width. The last argument names each
// test after its case, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Durations, SnackbarDurationTest,
    ::testing::Values(
        DurationCase{"plain", [] { return buildAppSnackbar("Copied", {}, kWide); }, 2s},
        DurationCase{"loading", [] { return buildAppSnackbar("Syncing", {.loading = true}, kWide); }, 30s},
        DurationCase{"givenSeconds", [] { return buildAppSnackbar("Saved", {.seconds = 5}, kWide); }, 5s},
        DurationCase{"loadingWithSeconds",
                     [] { return buildAppSnackbar("Syncing", {.seconds = 3, .loading = true}, kWide); }, 3s},
        DurationCase{"negativeSecondsCloseAtOnce", [] { return buildAppSnackbar("Saved", {.seconds = -4}, kWide); },
                     0s},
        DurationCase{"failure", [] { return buildFailureSnackbar(Failure::noInternet(), kWide); }, 4s},
        DurationCase{"failureCompact", [] { return buildFailureSnackbar(Failure("Broken"), 300); }, 4s}),
    [](const auto &info) { return std::string(info.param.name); });

struct LayoutCase {
    int windowWidth;
    SnackbarBehavior behavior;
    // Empty for a fixed bar, which takes the window's width; a floating bar carries its own.
    std::optional<int> width;
    bool closeIcon;
    friend void PrintTo(const LayoutCase &c, std::ostream *os) { *os << "window " << c.windowWidth; }
};

class SnackbarWidthTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SnackbarWidthTest, CompactWindowsGetAFixedBarWithoutCloseIcon) {
    const LayoutCase c = GetParam();
    // App and failure bars follow the same layout rule, so one set of expected values serves both.
    for (const Snackbar &bar :
         {buildAppSnackbar("Copied", {}, c.windowWidth), buildFailureSnackbar(Failure("x"), c.windowWidth)}) {
        EXPECT_EQ(bar.behavior, c.behavior);
        EXPECT_EQ(bar.width, c.width);
        EXPECT_EQ(bar.showCloseIcon, c.closeIcon);
    }
    // A loading bar never has a close icon.
    EXPECT_FALSE(buildAppSnackbar("Syncing", {.loading = true}, c.windowWidth).showCloseIcon);
}

// 576 and 577 stand on either side of the boundary. 320 and 1600 lie far from it and show that the
// floating width stays 480 however wide the window is.
INSTANTIATE_TEST_SUITE_P(Widths, SnackbarWidthTest,
                         ::testing::Values(LayoutCase{320, SnackbarBehavior::fixed, std::nullopt, false},
                                           LayoutCase{576, SnackbarBehavior::fixed, std::nullopt, false},
                                           LayoutCase{577, SnackbarBehavior::floating, 480, true},
                                           LayoutCase{1600, SnackbarBehavior::floating, 480, true}));

TEST(SnackbarBuildTest, ToneAndContent) {
    // With both flags set, error wins over success.
    EXPECT_EQ(buildAppSnackbar("x", {.error = true, .success = true}, kWide).tone, SnackbarTone::error);
    EXPECT_EQ(fixedSnackbarBackground(buildAppSnackbar("x", {.error = true, .success = true}, kWide).tone),
              0xFFF44336u);
    EXPECT_EQ(fixedSnackbarBackground(buildAppSnackbar("x", {.success = true}, kWide).tone), 0xFF4CAF50u);
    // No fixed background means the tone leaves the colour to the theme. That holds for a plain
    // bar and, below, for a failure.
    EXPECT_EQ(fixedSnackbarBackground(buildAppSnackbar("x", {}, kWide).tone), std::nullopt);

    const Snackbar loading = buildAppSnackbar("Syncing", {.loading = true}, kWide);
    EXPECT_EQ(loading.leading, SnackbarLeading::spinner);
    // App bars such as this one set no limit on lines, whereas a failure, whose text may be long,
    // stops at 10.
    EXPECT_EQ(loading.maxLines, std::nullopt);

    const Failure failure("The drive did not answer", QStringLiteral("gd-timeout"));
    const Snackbar bar = buildFailureSnackbar(failure, kWide);
    EXPECT_EQ(bar.text, "The drive did not answer");
    EXPECT_EQ(bar.leading, SnackbarLeading::errorIcon);
    EXPECT_EQ(bar.tone, SnackbarTone::failure);
    EXPECT_EQ(bar.maxLines, 10);
    EXPECT_EQ(fixedSnackbarBackground(bar.tone), std::nullopt);
}

// Makes a bar without the builders, so the queue's tests set just the text and the time; the other
// fields keep their defaults.
Snackbar bar(const QString &text, std::chrono::milliseconds duration = 2s) {
    Snackbar b;
    b.text = text;
    b.duration = duration;
    return b;
}

TEST(SnackbarQueueTest, ANewBarWaitsBehindTheOneShowingUntilItTimesOut) {
    SnackbarQueue queue;
    int changes = 0;
    // Connected before the first enqueue, so the first bar coming up is counted as well.
    QObject::connect(&queue, &SnackbarQueue::currentChanged, [&] { ++changes; });

    // Even at 0ms the bar stays current through the checks below, because its timeout can be
    // delivered only once the event loop runs.
    const SnackbarHandle first = queue.enqueue(bar("first", 0ms));
    const SnackbarHandle second = queue.enqueue(bar("second", 7s));
    EXPECT_EQ(queue.current()->text, "first");
    EXPECT_TRUE(first.isShowing());
    EXPECT_FALSE(second.isShowing());
    EXPECT_EQ(queue.waitingCount(), 1);
    // The second bar went to the waiting ones and left the current bar alone, so there was one
    // change.
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(waitUntil([&] { return first.isClosed(); }));
    EXPECT_EQ(first.closedReason(), SnackbarClosedReason::timeout);
    ASSERT_NE(queue.current(), nullptr);
    EXPECT_EQ(queue.current()->text, "second");
    EXPECT_TRUE(second.isShowing());
    EXPECT_EQ(queue.scheduledDuration(), 7s);
    // Passing from the first bar to the second is one change, not one for leaving and another for
    // arriving.
    EXPECT_EQ(changes, 2);
}

TEST(SnackbarQueueTest, HideCurrentReplacesALoadingBarAtOnce) {
    SnackbarQueue queue;
    const SnackbarHandle loading = queue.enqueue(buildAppSnackbar("Syncing", {.loading = true}, kWide));
    EXPECT_EQ(queue.scheduledDuration(), 30s);

    // Called without a reason, it closes the bar with hide. Nothing waits, so the queue is empty
    // until the next enqueue, which then shows its bar at once.
    queue.hideCurrent();
    const SnackbarHandle done = queue.enqueue(buildAppSnackbar("Synced", {.success = true}, kWide));

    EXPECT_EQ(loading.closedReason(), SnackbarClosedReason::hide);
    EXPECT_EQ(queue.current()->text, "Synced");
    EXPECT_TRUE(done.isShowing());
    EXPECT_EQ(queue.scheduledDuration(), 2s);
    EXPECT_EQ(queue.waitingCount(), 0);
}

TEST(SnackbarQueueTest, ABarThatReturnsWhenReplacedComesBackAfterTheBarThatReplacedIt) {
    SnackbarQueue queue;
    // With nothing on screen, replaceCurrent simply shows its bar.
    const SnackbarHandle busy =
        queue.replaceCurrent(buildAppSnackbar("Syncing", {.loading = true, .returnsWhenReplaced = true}, kWide));
    const SnackbarHandle later = queue.enqueue(bar("later", 7s));
    const Failure failure("a page failed");
    const SnackbarHandle told = queue.replaceCurrent(buildFailureSnackbar(failure, kWide));

    EXPECT_EQ(queue.current()->text, "a page failed");
    // Replaced but not closed: the busy bar is back among the waiting ones, ahead of "later", and
    // its handle stays good. That makes the two that wait.
    EXPECT_FALSE(busy.isClosed());
    EXPECT_FALSE(busy.isShowing());
    EXPECT_EQ(queue.waitingCount(), 2);
    EXPECT_EQ(queue.barOf(failure), told);
    // barOf goes by the failure itself and not by its text: a second failure with the same words
    // has no bar.
    EXPECT_FALSE(queue.barOf(Failure("a page failed")));

    // Its time up, the failure gives the screen back to the busy bar, for its whole time.
    queue.hideCurrent(SnackbarClosedReason::timeout);
    EXPECT_EQ(queue.current()->text, "Syncing");
    EXPECT_TRUE(busy.isShowing());
    EXPECT_EQ(queue.scheduledDuration(), 30s);
    EXPECT_FALSE(queue.barOf(failure));

    // A bar that does not return is dismissed by its replacement, as always.
    busy.close();
    EXPECT_EQ(queue.current()->text, "later");
    queue.replaceCurrent(bar("next"));
    EXPECT_EQ(later.closedReason(), SnackbarClosedReason::hide);
    EXPECT_EQ(queue.current()->text, "next");
    EXPECT_EQ(queue.waitingCount(), 0);
}

// A bar that stays has no time on screen: it waits for its action (or its handle), and the
// bars behind it wait as long; replaced, it comes back and stays again.
TEST(SnackbarQueueTest, ABarThatStaysClosesOnlyWhenActedOnAndComesBackWhenReplaced) {
    // The zero seconds given below would close an ordinary bar on the first turn of the event
    // loop, which makes them a strict check that stays wins over the time.
    SnackbarQueue queue;
    const Snackbar staying =
        buildAppSnackbar("Read me", {.seconds = 0, .returnsWhenReplaced = true, .stays = true}, kWide);
    EXPECT_TRUE(staying.stays);
    EXPECT_FALSE(buildAppSnackbar("Copied", {}, kWide).stays);
    const SnackbarHandle told = queue.enqueue(staying);
    // Its 0ms do not run while it waits; they start once it is on screen.
    const SnackbarHandle behind = queue.enqueue(bar("behind", 0ms));
    EXPECT_EQ(queue.scheduledDuration(), std::nullopt) << "no time runs";
    // A zero time would have run out by now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(told.isClosed());
    EXPECT_TRUE(told.isShowing());
    EXPECT_FALSE(behind.isShowing());

    // The staying bar steps back for this one and returns when its time is up, ahead of "behind",
    // which has waited since before.
    const SnackbarHandle front = queue.replaceCurrent(bar("in front", 0ms));
    ASSERT_TRUE(waitUntil([&] { return front.isClosed(); }));
    EXPECT_EQ(queue.current()->text, "Read me");
    EXPECT_EQ(queue.scheduledDuration(), std::nullopt) << "it stays again";

    // Closing through the queue by id lets the caller pick the reason, which the handle's own
    // close() does not.
    queue.close(told.id(), SnackbarClosedReason::action);
    EXPECT_EQ(told.closedReason(), SnackbarClosedReason::action);
    EXPECT_TRUE(behind.isShowing());
    EXPECT_TRUE(waitUntil([&] { return behind.isClosed(); })) << "the bar behind keeps its own time";
}

// One close() on a handle gives different reasons by where the bar is: remove while it waits, hide
// while it is on screen.
TEST(SnackbarQueueTest, HandlesCloseTheirOwnBar) {
    SnackbarQueue queue;
    const SnackbarHandle a = queue.enqueue(bar("a"));
    const SnackbarHandle b = queue.enqueue(bar("b", 3s));
    const SnackbarHandle c = queue.enqueue(bar("c"));

    b.close(); // waiting: leaves the queue, the bar on screen stays
    EXPECT_EQ(b.closedReason(), SnackbarClosedReason::remove);
    EXPECT_EQ(queue.current()->text, "a");
    EXPECT_EQ(queue.waitingCount(), 1);

    a.close(); // on screen: the next one comes up
    EXPECT_EQ(a.closedReason(), SnackbarClosedReason::hide);
    EXPECT_EQ(queue.current()->text, "c");

    a.close(); // again: nothing happens
    EXPECT_EQ(queue.current()->text, "c");
    EXPECT_FALSE(c.isClosed());
}

TEST(SnackbarQueueTest, AHandleOfNoBarIsClosed) {
    const SnackbarHandle none;
    EXPECT_TRUE(none.isClosed());
    EXPECT_EQ(none.closedReason(), SnackbarClosedReason::remove);
    EXPECT_EQ(none.id(), 0u);
    none.close();
    std::optional<SnackbarClosedReason> told;
    // The bar is closed already, so the callback runs inside onClosed itself; the next line reads
    // its result without an event loop.
    none.onClosed([&](SnackbarClosedReason r) { told = r; });
    EXPECT_EQ(told, SnackbarClosedReason::remove);
    EXPECT_EQ(awaitTask(none.closed()), SnackbarClosedReason::remove);
}

TEST(SnackbarQueueTest, ClosedFinishesWithTheReasonAndCallbacksMayShowTheNextBar) {
    SnackbarQueue queue;
    const SnackbarHandle first = queue.enqueue(bar("first", 0ms));
    std::optional<SnackbarHandle> followUp;
    // The callback runs while the queue is still closing the first bar, so enqueue must work from
    // inside it. The handle sits in an optional because it exists only after that.
    first.onClosed([&](SnackbarClosedReason) { followUp = queue.enqueue(bar("follow-up")); });

    EXPECT_EQ(awaitTask(first.closed()), SnackbarClosedReason::timeout);
    // The callback has run by the time closed() finishes.
    ASSERT_TRUE(followUp);
    EXPECT_TRUE(followUp->isShowing());
    EXPECT_EQ(queue.current()->text, "follow-up");
}

TEST(SnackbarQueueTest, DestroyingTheQueueClosesEveryBar) {
    auto queue = std::make_unique<SnackbarQueue>();
    // The callback below needs a plain pointer: unique_ptr::reset clears its own pointer before it
    // deletes, so queue would be null by then.
    SnackbarQueue *dying = queue.get();
    const SnackbarHandle shown = queue->enqueue(bar("shown"));
    const SnackbarHandle waiting = queue->enqueue(bar("waiting"));
    std::optional<SnackbarHandle> lateBar;
    // Runs during the queue's destruction. A bar added at that moment must come back closed, since
    // nothing is left to show it or to end it later.
    shown.onClosed([&](SnackbarClosedReason) { lateBar = dying->enqueue(bar("late")); });
    queue.reset();

    EXPECT_EQ(shown.closedReason(), SnackbarClosedReason::hide);
    // The same reasons as for handles: the bar on screen gets hide, the waiting one remove.
    EXPECT_EQ(waiting.closedReason(), SnackbarClosedReason::remove);
    ASSERT_TRUE(lateBar);
    EXPECT_TRUE(lateBar->isClosed());
    shown.close(); // the queue is gone: nothing to reach
}

} // namespace
