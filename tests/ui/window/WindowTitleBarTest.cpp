#include "ui/window/WindowTitleBar.h"
#include "desktop/DesktopWindow.h"
#include "support/AwaitTask.h"
#include "ui/window/WindowActionHolder.h"
#include "ui/window/WindowModeButtons.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace quillet;
using testsupport::awaitTask;
using testsupport::waitUntil;

namespace {

class WindowTitleBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        widget = std::make_unique<QWidget>();
        widget->resize(1280, 720);
        window = std::make_shared<DesktopWindow>(widget.get());
        actions = std::make_shared<WindowActionHolder>(window, 720);
        bar = new WindowTitleBar(window, actions);
        auto *layout = new QVBoxLayout(widget.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch(1);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }

    std::unique_ptr<QWidget> widget;
    std::shared_ptr<DesktopWindow> window;
    std::shared_ptr<WindowActionHolder> actions;
    WindowTitleBar *bar = nullptr;
};

TEST_F(WindowTitleBarTest, StripSpansTheWindowWithTheButtonsAtItsRightEnd) {
    EXPECT_EQ(bar->height(), 26);
    EXPECT_EQ(bar->width(), widget->width());
    // While the holder reads the window the mode buttons show nothing.
    EXPECT_FALSE(bar->compactButton()->isVisible());
    EXPECT_FALSE(bar->pinButton()->isVisible());
    awaitTask(actions->loadWindowActions());
    ASSERT_TRUE(bar->compactButton()->isVisible());
    EXPECT_EQ(bar->compactButton()->toolTip(), "Compact Mode");
    EXPECT_EQ(bar->pinButton()->toolTip(), "Pin to Top");
    EXPECT_LT(bar->compactButton()->x(), bar->pinButton()->x());
    EXPECT_LT(bar->pinButton()->x(), bar->closeButton()->x());
    EXPECT_EQ(bar->closeButton()->geometry().right(), bar->width() - 1);
}

TEST_F(WindowTitleBarTest, ModeButtonsToggleTheirModeAndShowIt) {
    awaitTask(actions->loadWindowActions());
    QTest::mouseClick(bar->pinButton(), Qt::LeftButton);
    EXPECT_TRUE(actions->state().loaded().pinned);
    EXPECT_TRUE(bar->pinButton()->isModeOn());
    EXPECT_FALSE(bar->compactButton()->isModeOn());
    QTest::mouseClick(bar->compactButton(), Qt::LeftButton);
    EXPECT_TRUE(actions->state().loaded().compact);
    EXPECT_EQ(widget->size(), QSize(368, 720));
}

TEST_F(WindowTitleBarTest, CloseButtonAndACloseRequestOnlyHideTheWindow) {
    window->setPreventClose(true);
    QObject::connect(window.get(), &DesktopWindow::closeRequested, window.get(), [this] { window->hide(); });
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(widget->isVisible());

    widget->show();
    // The window manager's close (Alt+F4, the task switcher) is a close event.
    EXPECT_FALSE(widget->close()) << "intercepted: the window is not closed";
    EXPECT_FALSE(widget->isVisible()) << "but hidden";
}

TEST_F(WindowTitleBarTest, DoubleClickMaximisesAndRestores) {
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_TRUE(waitUntil([&] { return widget->isMaximized(); }, std::chrono::milliseconds(2000)));
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_TRUE(waitUntil([&] { return !widget->isMaximized(); }, std::chrono::milliseconds(2000)));
}

} // namespace
