/*
 * Drives a WindowTitleBar inside a shown window with synthetic mouse, close and palette events,
 * and checks what comes out at the other end: the holder's state, the widget's size and
 * visibility, the tooltips, the log or the icon colours. The strip, the holder and the test all
 * work on the same DesktopWindow, so a click on a mode button can be followed from the button
 * through the holder to the widget. Tests that need the mode buttons first await
 * loadWindowActions(), since these stay hidden until then.
 */
#include "ui/window/WindowTitleBar.h"
#include "base/i18n/AppLocalization.h"
#include "desktop/DesktopWindow.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "ui/window/WindowActionHolder.h"
#include "ui/window/WindowModeButtons.h"

#include <gtest/gtest.h>

#include <QApplication>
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
        // The layout makes the widget the parent of the strip, which is then deleted with it; the
        // fixture's bar is a plain pointer that must not be deleted.
        layout->addWidget(bar);
        layout->addStretch(1);
        widget->show();
        // A fatal failure here makes the framework skip the test body, so no test sends clicks to
        // a window that never appeared.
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
    // QRect::right() is the last column inside the rectangle, hence the - 1: in a strip 1280 wide
    // it is 1279.
    EXPECT_EQ(bar->closeButton()->geometry().right(), bar->width() - 1);
}

// The strip stays for the whole run, so its tooltips follow a change of language.
TEST_F(WindowTitleBarTest, TheTooltipsFollowTheLanguage) {
    awaitTask(actions->loadWindowActions());
    const auto tooltips = [&] {
        return QStringList{bar->compactButton()->toolTip(), bar->pinButton()->toolTip(), bar->closeButton()->toolTip()};
    };
    AppLocalization localization;
    localization.apply(QStringLiteral("de"));
    const QStringList german = {QStringLiteral("Kompaktmodus"), QStringLiteral("Im Vordergrund halten"),
                                QString::fromUtf8("Schließen")};
    // Polled, as the new texts may arrive only once the event loop has run; the lambda reads the
    // buttons afresh on each try.
    EXPECT_TRUE(waitUntil([&] { return tooltips() == german; })) << tooltips().join(", ").toStdString();
    localization.apply(QStringLiteral("en"));
    const QStringList english = {QStringLiteral("Compact Mode"), QStringLiteral("Pin to Top"), QStringLiteral("Close")};
    EXPECT_TRUE(waitUntil([&] { return tooltips() == english; })) << tooltips().join(", ").toStdString();
}

TEST_F(WindowTitleBarTest, ModeButtonsToggleTheirModeAndShowIt) {
    awaitTask(actions->loadWindowActions());
    QTest::mouseClick(bar->pinButton(), Qt::LeftButton);
    EXPECT_TRUE(actions->state().loaded().pinned);
    EXPECT_TRUE(bar->pinButton()->isModeOn());
    EXPECT_FALSE(bar->compactButton()->isModeOn());
    QTest::mouseClick(bar->compactButton(), Qt::LeftButton);
    // Read straight after the click with nothing awaited: state and size have to be settled by the
    // time mouseClick() returns.
    EXPECT_TRUE(actions->state().loaded().compact);
    EXPECT_EQ(widget->size(), QSize(368, 720));
}

TEST_F(WindowTitleBarTest, CloseButtonAndACloseRequestOnlyHideTheWindow) {
    window->setPreventClose(true);
    // The hiding is done by this slot, not by the strip. Both ways of closing must therefore reach
    // closeRequested for the widget to disappear.
    QObject::connect(window.get(), &DesktopWindow::closeRequested, window.get(), [this] { window->hide(); });
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(widget->isVisible());

    widget->show();
    // The window manager's close (Alt+F4, the task switcher) is a close event.
    EXPECT_FALSE(widget->close()) << "intercepted: the window is not closed";
    EXPECT_FALSE(widget->isVisible()) << "but hidden";
}

TEST_F(WindowTitleBarTest, DoubleClickMaximisesAndRestores) {
    // The point has to lie on the bare strip: y = 10 is within its height of 26, and x = 100 is
    // far left of the buttons.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_TRUE(waitUntil([&] { return widget->isMaximized(); }, std::chrono::milliseconds(2000)));
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_TRUE(waitUntil([&] { return !widget->isMaximized(); }, std::chrono::milliseconds(2000)));
}

// The window manager's move is asked for only once the held pointer has left the drag
// distance; a press that stays put (the first half of a double click) keeps the pointer.
// Here on the offscreen platform the asked move is refused, and the window says so in its log.
TEST_F(WindowTitleBarTest, TheSystemMoveStartsOnlyWhenTheHeldPointerMoves) {
    const QString refused = QStringLiteral("cannot move the window");
    const int distance = QApplication::startDragDistance();
    struct Case {
        const char *name;
        int moveBy; // 0: no move at all
        bool held;
        bool moveStarted;
    };
    // With a drag distance of 10 the moves are 9 and 12 pixels. The last case repeats the long
    // move with the button up, so distance alone must not start a system move.
    for (const Case c :
         {Case{"press and release", 0, true, false}, Case{"a move inside the drag distance", distance - 1, true, false},
          Case{"a move past the drag distance", distance + 2, true, true},
          Case{"a move after the release", distance + 2, false, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a refusal logged by an earlier one is not counted
        // again.
        testsupport::LogCapture log(QStringLiteral("quillet.desktop"));
        const QPoint start(100, 10);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
        if (!c.held) QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start);
        if (c.moveBy > 0) {
            // Built by hand so that the held buttons can be set for each case. The button argument
            // is NoButton because no button causes a move event.
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(c.moveBy, 0)),
                             QPointF(bar->mapToGlobal(start + QPoint(c.moveBy, 0))), Qt::NoButton,
                             c.held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // sendEvent() delivers at once, so a refusal is already in the log when it is checked
            // below.
            QApplication::sendEvent(bar, &move);
        }
        if (c.held) QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start);
        EXPECT_EQ(log.joined().contains(refused), c.moveStarted) << log.joined().toStdString();
    }
}

} // namespace

namespace {

// The dominant colour of an icon's pixmap: its most opaque pixel.
QColor inkOf(const QPixmap &pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts at alpha 0 and is replaced only by a strictly higher alpha, so the first of several
    // equally opaque pixels wins and the fainter, blended edges of the drawing lose. An empty or
    // fully transparent image gives black.
    QColor ink(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > ink.alpha()) ink = c;
    // rgb() drops the alpha, so the result compares equal to an opaque scheme colour even if the
    // strongest pixel is slightly translucent.
    return QColor(ink.rgb());
}

TEST_F(WindowTitleBarTest, TheCloseButtonTakesItsColoursFromTheScheme) {
    const struct {
        QColor error, onError, onSurface;
    } schemes[] = {
        {QColor(0xFF8B0000), QColor(0xFFFFFFFF), QColor(0xFF101010)},
        {QColor(0xFFF2B8B5), QColor(0xFF601410), QColor(0xFFE6E0E9)},
    };
    // The second round also shows that the button replaces colours it has already taken, since the
    // two schemes have none in common.
    for (const auto &scheme : schemes) {
        SCOPED_TRACE(scheme.error.name().toStdString());
        qApp->setProperty("quillet.color.error", scheme.error);
        qApp->setProperty("quillet.color.onError", scheme.onError);
        qApp->setProperty("quillet.color.onSurface", scheme.onSurface);
        // The theme sets the palette after the colours.
        QPalette changed = bar->palette();
        // The colour differs between the rounds because setPalette() with an unchanged palette
        // sends no change event, and the strip would have no cue to read the properties again.
        changed.setColor(QPalette::Window, scheme.onError);
        bar->setPalette(changed);
        QToolButton *close = bar->closeButton();
        // HexArgb includes the alpha, so the first scheme is looked up as #ff8b0000.
        EXPECT_TRUE(close->styleSheet().contains(scheme.error.name(QColor::HexArgb)));
        EXPECT_EQ(inkOf(close->icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal)), scheme.onSurface);
        EXPECT_EQ(inkOf(close->icon().pixmap(QSize(16, 16), 1.0, QIcon::Active)), scheme.onError)
            << "under the pointer";
    }
    // An invalid QVariant removes a dynamic property. The application object outlives this test,
    // so colours left on it would reach later ones; the checks above are non-fatal, so a failed
    // one still gets here.
    for (const char *role : {"quillet.color.error", "quillet.color.onError", "quillet.color.onSurface"})
        qApp->setProperty(role, QVariant());
}

} // namespace
