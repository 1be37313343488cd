// The tray icon on X11: with a notification area (trayer) on the display the icon is shown
// and a real click on it reports the left press or opens the menu; without one the icon is not
// shown and the log says so.

#include "desktop/SystemTray.h"
#include "desktop/MessageBox.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/TrayerProcess.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QList<TrayMenuEntry> menuEntries() {
    TrayMenuEntry heading;
    heading.label = QStringLiteral("Heading");
    heading.enabled = false;
    TrayMenuEntry separator;
    separator.kind = TrayMenuEntry::Kind::separator;
    TrayMenuEntry quit;
    quit.key = QStringLiteral("quit_app");
    quit.label = QStringLiteral("Quit");
    return {heading, separator, quit};
}

// The icon's own window in the notification area.
QWidget *trayIconWindow() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QByteArray(widget->metaObject()->className()).contains("SystemTrayIcon"))
            return widget;
    return nullptr;
}

// Clicks the middle of an X window: the embedded icon's place on the screen is the tray's.
// The icon's window is looked up for every click: the tray may make it anew when it embeds.
void clickOn(QWidget *window, int button) {
    if (!window) return;
    QProcess tool;
    tool.start("xdotool",
               {"mousemove", "--window", QString::number(window->winId()), QString::number(window->width() / 2),
                QString::number(window->height() / 2), "click", QString::number(button)});
    tool.waitForFinished(5000);
}

TEST(SystemTrayTest, EntriesGetIdsAndTheMenuFollowsThem) {
    SystemTray tray;
    const QList<TrayMenuEntry> entries = tray.setContextMenu(menuEntries());
    ASSERT_EQ(entries.size(), 3);
    EXPECT_NE(entries[0].id, entries[2].id);
    int clicked = 0;
    QObject::connect(&tray, &SystemTray::menuItemClicked, [&](int id) { clicked = id; });
    tray.menu()->actions().at(2)->trigger();
    EXPECT_EQ(clicked, entries[2].id);
    // A new menu gives new ids: a late click of an old entry matches nothing.
    const QList<TrayMenuEntry> again = tray.setContextMenu(menuEntries());
    EXPECT_NE(again[2].id, entries[2].id);
}

TEST(SystemTrayTest, WithoutANotificationAreaTheIconIsNotShown) {
    if (SystemTray::isAvailable()) GTEST_SKIP() << "the display has a notification area";
    LogCapture log(QStringLiteral("quillet.desktop"));
    SystemTray tray;
    tray.setIcon(QIcon(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-yes-16.png")));
    EXPECT_FALSE(tray.isShown());
    EXPECT_TRUE(log.joined().contains("no notification area")) << log.joined().toStdString();
}

TEST(SystemTrayTest, ClicksOnTheIconInANotificationArea) {
    if (!onX11()) GTEST_SKIP() << "needs X11";
    TrayerProcess trayer([] { return SystemTray::isAvailable(); });
    if (!trayer.start()) GTEST_SKIP() << "trayer is not installed or did not start";
    SystemTray tray;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkCyan);
    tray.setIcon(QIcon(pixmap));
    tray.setContextMenu(menuEntries());
    ASSERT_TRUE(tray.isShown());
    QWidget *icon = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIconWindow()) != nullptr && icon->width() > 0; },
                          std::chrono::milliseconds(10000)))
        << "the icon is embedded";

    int leftPresses = 0;
    QObject::connect(&tray, &SystemTray::leftButtonPressed, [&] { ++leftPresses; });
    // The tray may still be placing the icon: a click that found nothing is made again.
    for (int attempt = 0; attempt < 5 && leftPresses == 0; ++attempt) {
        clickOn(trayIconWindow(), 1);
        waitUntil([&] { return leftPresses > 0; }, std::chrono::milliseconds(1000));
    }
    EXPECT_GE(leftPresses, 1);
    EXPECT_FALSE(tray.menu()->isVisible()) << "the left button does not open the menu";

    for (int attempt = 0; attempt < 5 && !tray.menu()->isVisible(); ++attempt) {
        clickOn(trayIconWindow(), 3);
        waitUntil([&] { return tray.menu()->isVisible(); }, std::chrono::milliseconds(1000));
    }
    EXPECT_TRUE(tray.menu()->isVisible()) << "the right button opens the menu";
    tray.menu()->hide();
}

// The usual start with "Launch at startup": the program is up before the panel. The icon goes
// into the notification area once there is one, and again after the panel started anew.
TEST(SystemTrayTest, TheIconGoesIntoANotificationAreaThatAppearsLater) {
    if (!onX11()) GTEST_SKIP() << "needs X11";
    if (SystemTray::isAvailable()) GTEST_SKIP() << "the display has a notification area already";
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) GTEST_SKIP() << "trayer is not installed";
    SystemTray tray;
    int changes = 0;
    QObject::connect(&tray, &SystemTray::shownChanged, [&] { ++changes; });
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkCyan);
    tray.setIcon(QIcon(pixmap));
    ASSERT_FALSE(tray.isShown());

    const auto embedded = [&] {
        QWidget *icon = trayIconWindow();
        return tray.isShown() && icon && icon->width() > 0;
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start == 1 ? "the first panel" : "the panel started again");
        {
            TrayerProcess trayer([] { return SystemTray::isAvailable(); });
            ASSERT_TRUE(trayer.start()) << "trayer did not start";
            EXPECT_TRUE(waitUntil(embedded, std::chrono::milliseconds(20000)));
            EXPECT_EQ(changes, 2 * start - 1);
        }
        // The panel is gone.
        EXPECT_TRUE(waitUntil([&] { return !tray.isShown(); }, std::chrono::milliseconds(20000)));
        EXPECT_EQ(changes, 2 * start);
    }
}

TEST(MessageBoxTest, AnswersTheButtonThatClosedIt) {
    struct Case {
        QString press; // a button text, or empty to close it otherwise
        MessageBoxButton answer;
    };
    const Case cases[] = {{"Yes", MessageBoxButton::positive},
                          {"No", MessageBoxButton::negative},
                          {"Later", MessageBoxButton::neutral},
                          {"", MessageBoxButton::other}};
    for (const Case &c : cases) {
        MessageBoxRequest request{"Title", "Text?", "Yes", "No", "Later"};
        QCoro::Task<MessageBoxButton> answer = showNativeMessageBox(request);
        QMessageBox *box = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<QMessageBox *>(widget); found && found->isVisible()) box = found;
            return box != nullptr;
        }));
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->text(), "Text?");
        if (c.press.isEmpty()) {
            box->reject();
        } else {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == c.press) button->click();
        }
        EXPECT_EQ(awaitTask(std::move(answer)), c.answer) << c.press.toStdString();
    }
}

} // namespace
