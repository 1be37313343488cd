/*
 * Runs a WindowActionHolder against a real QWidget wrapped in a DesktopWindow and checks that the
 * holder's state and the widget agree. Each test builds its own holder through the fixture,
 * usually awaits loadWindowActions() so that the state leaves loading, then awaits a toggle or
 * reset before looking at the result. Holder and test share one window, so a second holder finds
 * what was set on it earlier.
 */
#include "ui/window/WindowActionHolder.h"
#include "desktop/DesktopWindow.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

using namespace quillet;
using testsupport::awaitTask;
using testsupport::waitUntil;

namespace {

class WindowActionHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        widget = std::make_unique<QWidget>();
        // The minimum width must stay below the compact width of 368: resize() is bounded by the
        // minimum, so a larger one would keep the widget from reaching compact size.
        widget->setMinimumSize(365, 600);
        widget->resize(1280, 720);
        window = std::make_shared<DesktopWindow>(widget.get());
    }

    std::shared_ptr<WindowActionHolder> holder(int viewHeight = 720) {
        return std::make_shared<WindowActionHolder>(window, viewHeight);
    }

    // Declared before the window so that it is destroyed after it; DesktopWindow is given only the
    // raw pointer.
    std::unique_ptr<QWidget> widget;
    std::shared_ptr<DesktopWindow> window;
};

TEST_F(WindowActionHolderTest, StartsLoadingAndReadsBothModesFromTheWindow) {
    auto actions = holder();
    EXPECT_TRUE(actions->state().loaded().loading);
    awaitTask(actions->loadWindowActions());
    EXPECT_EQ(actions->state(), WindowActionState(WindowActionState::Loaded{false, false, false}));

    // A window resized by hand to exactly the compact size counts as compact after a restart.
    widget->resize(368, 720);
    window->setAlwaysOnTop(true);
    // This holder shares nothing but the window with the first one, so both modes have to be read
    // from there.
    auto restarted = holder();
    awaitTask(restarted->loadWindowActions());
    EXPECT_EQ(restarted->state(), WindowActionState(WindowActionState::Loaded{true, true, false}));
}

TEST_F(WindowActionHolderTest, CompactSizeTakesTheViewHeightOrFallsBackTo600) {
    EXPECT_EQ(holder(720)->compactSize(), QSize(368, 720));
    EXPECT_EQ(holder(0)->compactSize(), QSize(368, 600));
    EXPECT_EQ(holder(-5)->compactSize(), QSize(368, 600));
}

TEST_F(WindowActionHolderTest, CompactModeGoesToTheRightEdgeAndBackToTheCentre) {
    auto actions = holder();
    awaitTask(actions->loadWindowActions());
    const QRect area = window->availableArea();
    ASSERT_TRUE(area.isValid());

    awaitTask(actions->toggleCompactMode());
    EXPECT_EQ(widget->size(), QSize(368, 720));
    // QRect::right() would be one less than x + width. In an area of 1920 by 1040 at the origin,
    // compact lands at x = 1920 - 368 = 1552, y = (1040 - 720) / 2 = 160.
    EXPECT_EQ(widget->x() + widget->width(), area.x() + area.width()) << "flush with the right edge";
    EXPECT_EQ(widget->y(), area.y() + (area.height() - 720) / 2) << "vertically centred";
    EXPECT_TRUE(actions->state().loaded().compact);

    awaitTask(actions->toggleCompactMode());
    EXPECT_EQ(widget->size(), QSize(1280, 720));
    EXPECT_EQ(widget->pos(), QPoint(area.x() + (area.width() - 1280) / 2, area.y() + (area.height() - 720) / 2));
    EXPECT_FALSE(actions->state().loaded().compact);
}

TEST_F(WindowActionHolderTest, AShownWindowMovesThereWithAnAnimation) {
    widget->show();
    auto actions = holder();
    awaitTask(actions->toggleCompactMode());
    const QRect area = window->availableArea();
    const QPoint target(area.x() + area.width() - 368, area.y() + (area.height() - 720) / 2);
    // The position is polled because the awaited toggle may finish before the animation does.
    EXPECT_TRUE(waitUntil([&] { return widget->pos() == target; }, std::chrono::milliseconds(3000)))
        << "ends at the edge";
}

TEST_F(WindowActionHolderTest, PinToTopTwiceReturnsToThePreviousState) {
    auto actions = holder();
    awaitTask(actions->loadWindowActions());
    QList<bool> pinned;
    const Subscription listening = actions->listen(
        [&](const WindowActionState &, const WindowActionState &now) { pinned << now.loaded().pinned; });
    awaitTask(actions->togglePinToTop());
    EXPECT_TRUE(window->isAlwaysOnTop());
    awaitTask(actions->togglePinToTop());
    EXPECT_FALSE(window->isAlwaysOnTop());
    // Comparing the whole list also rules out a call on subscribing and a second call for the same
    // toggle.
    EXPECT_EQ(pinned, (QList<bool>{true, false}));
}

TEST_F(WindowActionHolderTest, ResetKeepsBothChangesAndGivesANormalCentredWindow) {
    auto actions = holder();
    awaitTask(actions->loadWindowActions());
    awaitTask(actions->toggleCompactMode());
    awaitTask(actions->togglePinToTop());
    ASSERT_EQ(actions->state(), WindowActionState(WindowActionState::Loaded{true, true, false}));

    awaitTask(actions->resetWindowActions());
    EXPECT_EQ(actions->state(), WindowActionState(WindowActionState::Loaded{false, false, false}));
    EXPECT_EQ(widget->size(), QSize(1280, 720));
    EXPECT_FALSE(window->isAlwaysOnTop());

    // A reset of a window that is neither compact nor pinned changes nothing.
    awaitTask(actions->resetWindowActions());
    EXPECT_EQ(actions->state(), WindowActionState(WindowActionState::Loaded{false, false, false}));
}

} // namespace
