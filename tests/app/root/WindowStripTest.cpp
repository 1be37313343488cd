// The window's own strip above every page, on the X server: the home tab, the pages pushed over
// it (the preview, the account page, a collection's page) and the sign-in page, wide and at
// 400 px, in English and German. Its buttons are found by name, must be what the pointer hits
// at their centres, and are pressed through the window as the pointer presses them. Each page
// is also written to build/screenshots/ for a look by eye.

#include "app/root/AppRoot.h"
#include "app/support/RunningApp.h"
#include "app/view/AppView.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "base/router/ShellFrame.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "desktop/DesktopWindow.h"
#include "model/ClipCollection.h"
#include "model/DateTime.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppRouteTable.h"
#include "support/AwaitTask.h"
#include "support/ResizeWindow.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/common/DialogHost.h"
#include "ui/window/WindowActionHolder.h"
#include "ui/window/WindowTitleBar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <chrono>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

constexpr std::chrono::milliseconds kDisplayWait(10000);

class WindowStripTest : public ::testing::TestWithParam<const char *>, protected RunningApp {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X server";
        registerServices();
        auto config = locator.get<AppConfigHolder>();
        awaitTask(config->loadConfig());
        awaitTask(config->setLocale(QString::fromLatin1(GetParam())));
    }
    void TearDown() override {
        if (root) shutDown();
    }

    // The root view in its shown window on `route`, its window modes read.
    void start(const QString &route) {
        startRoot();
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible() && window->windowHandle()->isExposed(); }, kDisplayWait))
            << "the X server did not show the window";
        ASSERT_TRUE(waitUntil([&] { return router().current().name == route; }))
            << router().current().name.toStdString();
        ASSERT_TRUE(waitUntil([&] { return !actions()->state().loaded().loading; }));
    }
    Router &router() { return *root->view()->router(); }
    std::shared_ptr<WindowActionHolder> actions() { return root->windowActions(); }

    bool resizeTo(QSize size) { return resizeWindow(window.get(), size, kDisplayWait); }

    // The shown button of that name; the strip's buttons are found as a user finds them.
    QAbstractButton *shownButton(const QString &name) {
        QAbstractButton *found = nullptr;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>(name))
            if (button->isVisible()) found = button;
        return found;
    }
    static QString pageName(const QString &page, QSize size) {
        return QStringLiteral("%1 %2x%3").arg(page).arg(size.width()).arg(size.height());
    }

    // The strip's three buttons on `page` shown at `size`: shown, what the pointer hits at their
    // centres, and the two mode buttons switch their modes on and off when pressed there.
    void checkStrip(const QString &page, QSize size) {
        SCOPED_TRACE(pageName(page, size).toStdString());
        auto *strip = window->findChild<QWidget *>(QStringLiteral("WindowTitleBar"));
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(strip->isVisible());
        EXPECT_EQ(strip->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 0));
        EXPECT_EQ(strip->width(), window->width());
        for (const char *name : {"CompactModeButton", "PinToTopButton", "WindowCloseButton"}) {
            QAbstractButton *button = shownButton(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name << " is not shown";
            EXPECT_TRUE(strip->isAncestorOf(button)) << name;
            EXPECT_FALSE(button->visibleRegion().isEmpty()) << name;
            const QPoint centre = button->mapTo(window.get(), button->rect().center());
            QWidget *hit = window->childAt(centre);
            EXPECT_TRUE(hit == button || button->isAncestorOf(hit))
                << name << " lies under " << (hit ? hit->metaObject()->className() : "nothing") << " "
                << (hit ? hit->objectName().toStdString() : "");
        }
        // The pin first: pressing it again takes it off.
        const WindowActionState::Loaded before = actions()->state().loaded();
        ASSERT_FALSE(before.pinned);
        ASSERT_FALSE(before.compact);
        DesktopWindow desktop(window.get());
        ASSERT_NO_FATAL_FAILURE(pressAtCentre("PinToTopButton"));
        EXPECT_TRUE(waitUntil([&] { return actions()->state().loaded().pinned && desktop.isAlwaysOnTop(); }))
            << "pressing Pin to Top pins the window";
        ASSERT_NO_FATAL_FAILURE(pressAtCentre("PinToTopButton"));
        EXPECT_TRUE(waitUntil([&] { return !actions()->state().loaded().pinned && !desktop.isAlwaysOnTop(); }));
        // Compact mode narrows the window; pressed again, it is back at its normal size.
        ASSERT_NO_FATAL_FAILURE(pressAtCentre("CompactModeButton"));
        EXPECT_TRUE(
            waitUntil([&] { return actions()->state().loaded().compact && window->size() == actions()->compactSize(); },
                      kDisplayWait))
            << "pressing Compact Mode narrows the window";
        ASSERT_NO_FATAL_FAILURE(pressAtCentre("CompactModeButton"));
        EXPECT_TRUE(waitUntil(
            [&] { return !actions()->state().loaded().compact && window->size() == WindowActionHolder::kNormalSize; },
            kDisplayWait));
        ASSERT_TRUE(resizeTo(size));
    }
    // A press and release of the left button through the window at the named button's centre,
    // delivered to whatever lies there.
    void pressAtCentre(const char *name) {
        QAbstractButton *button = shownButton(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QPoint centre = button->mapTo(window.get(), button->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // The page on top shown and laid out, filling its place, with nothing waiting: the widgets
    // a layout took are shown from the event loop, and then laid out in turn.
    bool pageLaidOut() {
        const bool done = waitUntil([&] {
            QWidget *page = root->view()->routerView()->currentPage();
            return page && page->isVisible() && page->parentWidget() && page->size() == page->parentWidget()->size();
        });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return done;
    }

    void shoot(const QString &page, QSize size) {
        const QString folder = QStringLiteral(QUILLET_SCREENSHOTS_DIR);
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(
            QStringLiteral("strip-%1-%2-%3.png")
                .arg(page, size.width() == 400 ? QStringLiteral("compact") : QStringLiteral("wide"),
                     QString::fromLatin1(GetParam())));
        EXPECT_TRUE(window->grab().toImage().save(file)) << file.toStdString();
    }

    static constexpr QSize kSizes[] = {QSize(1280, 720), QSize(400, 720)};
};

TEST_P(WindowStripTest, TheStripLiesAboveThePagesPushedOverTheShellWideAndCompact) {
    locator.get<AuthHolder>()->setLocalSignedIn(true);
    auto offline = locator.get<OfflinePersistanceHolder>();
    awaitTask(offline->saveItem(ClipboardItem::fromText(QStringLiteral("A note above which the strip stays"))));
    const Opt<ClipboardItem> item = awaitTask(offline->getItemById(1));
    ASSERT_TRUE(item.has_value());
    auto collections = locator.get<ClipCollectionHolder>();
    ClipCollection work;
    work.title = QStringLiteral("Work");
    work.emoji = QStringLiteral("🏆");
    work.created = DateTime::now();
    work.modified = work.created;
    ASSERT_FALSE(awaitTask(collections->saveCollection(work)).has_value());
    awaitTask(collections->load(true));
    ASSERT_TRUE(waitUntil([&] {
        const auto *loaded = collections->state().as<ClipCollectionState::Loaded>();
        return loaded && !loaded->collections.isEmpty();
    }));
    const qint64 collection = collections->state().as<ClipCollectionState::Loaded>()->collections.first().id;
    ASSERT_NO_FATAL_FAILURE(start(routes::home));

    const std::pair<QString, QString> pages[] = {
        {QStringLiteral("preview"), QStringLiteral("/preview/%1").arg(item->id)},
        {QStringLiteral("account"), QStringLiteral("/account-details")},
        {QStringLiteral("collection"), QStringLiteral("/collections/%1").arg(collection)}};
    for (const QSize size : kSizes) {
        ASSERT_TRUE(resizeTo(size));
        ASSERT_TRUE(pageLaidOut());
        shoot(QStringLiteral("home"), size);
        ASSERT_NO_FATAL_FAILURE(checkStrip(QStringLiteral("home"), size));
        for (const auto &[name, location] : pages) {
            // Pushed at this size: the preview is a dialog over a wide window, a page over a
            // narrow one.
            router().pushLocation(location);
            ASSERT_TRUE(waitUntil([&] { return router().current().location == location; })) << location.toStdString();
            ASSERT_TRUE(pageLaidOut()) << location.toStdString();
            shoot(name, size);
            ASSERT_NO_FATAL_FAILURE(checkStrip(name, size));
            router().pop();
            ASSERT_TRUE(waitUntil([&] { return router().current().name == routes::home; }));
            ASSERT_TRUE(waitUntil([&] { return DialogHost::forWindow(window.get())->topPanel() == nullptr; }));
        }
    }
}

TEST_P(WindowStripTest, TheSignInPageHasTheStripWideAndCompact) {
    ASSERT_NO_FATAL_FAILURE(start(routes::login));
    for (const QSize size : kSizes) {
        ASSERT_TRUE(resizeTo(size));
        ASSERT_TRUE(pageLaidOut());
        shoot(QStringLiteral("sign-in"), size);
        ASSERT_NO_FATAL_FAILURE(checkStrip(QStringLiteral("sign-in"), size));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowStripTest, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
