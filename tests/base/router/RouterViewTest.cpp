/*
 * Puts a RouterView into a real window and checks which widgets it builds, shows, keeps and
 * deletes as the router's stack changes. The tests navigate through the Router; the view follows
 * and calls the page and shell builders, which count their calls. Dialog pages that open as
 * overlays go to a recording presenter, whose stored callbacks report a closed dialog back.
 * QPointer members and locals show whether a widget still exists, which is why pending deletions
 * are flushed before a page is expected to be gone.
 */
#include "base/router/RouterView.h"
#include "base/router/NotFoundPage.h"
#include "base/router/OverlayPresenter.h"
#include "base/router/Router.h"
#include "base/router/ShellFrame.h"
#include "support/AppRouteTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace quillet;

namespace {

// Remembers what the view hands it; `tapBarrier` plays the user closing a dialog.
class RecordingPresenter : public OverlayPresenter {
public:
    void present(QWidget *page, std::function<void()> onDismissed) override {
        presented.append(page);
        // Appended in step with `presented`, so the same index gives a page and its callback.
        callbacks.append(std::move(onDismissed));
    }
    void dismiss(QWidget *page) override { dismissed.append(page); }
    // The callback stays in the list, so a test can report the same dismissal twice.
    void tapBarrier(qsizetype index) { callbacks.at(index)(); }

    // QPointer turns null when the page is deleted, so the entries can be inspected later without
    // dangling.
    QList<QPointer<QWidget>> presented;
    QList<std::function<void()>> callbacks;
    QList<QPointer<QWidget>> dismissed;
};

class RecordingShellFrame : public ShellFrame {
public:
    void setTabPage(QWidget *page, int tabIndex) override {
        ShellFrame::setTabPage(page, tabIndex);
        tabs.append(tabIndex);
    }
    // One entry per call on this frame. A new frame starts with an empty list.
    QList<int> tabs;
};

class RouterViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window owns the view, so the fixture keeps only a plain pointer and never deletes
        // it.
        view = new RouterView(&router, &window);
        layout->addWidget(view);
        view->setOverlayPresenter(&presenter);
        // Login is left out on purpose of the list: tests use it as a route without a builder or
        // set their own.
        for (const QString &name :
             {routes::home, routes::search, routes::collections, routes::collectionDetail, routes::settings,
              routes::preview, routes::accountDetails, routes::createEditCollection}) {
            view->setPageBuilder(name, [this](const RouteMatch &match) {
                ++built[match.name];
                auto *page = new QLabel(match.location);
                // The object name lets a test tell which route a page was built for.
                page->setObjectName(match.name);
                return page;
            });
        }
        view->setShellBuilder([this](const RouteMatch &) {
            ++framesBuilt;
            return new RecordingShellFrame;
        });
        // 800 is on the wide side of the dialog limit, so dialogs open as overlays unless a test
        // narrows the window.
        showAtWidth(800);
    }

    void showAtWidth(int width) {
        window.resize(width, 600);
        window.show();
        // The dialog tests depend on the exact width, so a size that was not honoured has to show
        // up here.
        ASSERT_EQ(window.width(), width);
    }
    // deleteLater only posts an event and the tests run no event loop, so the deletions are
    // delivered by hand. The null receiver means all objects.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The cast holds because the shell builder in SetUp makes nothing but RecordingShellFrame.
    RecordingShellFrame *frame() const { return static_cast<RecordingShellFrame *>(view->shellFrame()); }

    // Members are destroyed in reverse order: the window goes first and takes the view with it,
    // while the router and presenter the view uses still exist.
    RecordingPresenter presenter;
    Router router{appRouteTable()};
    QWidget window;
    RouterView *view = nullptr;
    QHash<QString, int> built;
    int framesBuilt = 0;
};

TEST_F(RouterViewTest, KeepsCoveredPagesAndDeletesPagesThatLeft) {
    router.go(routes::settings);
    QPointer<QWidget> settings = view->currentPage();
    ASSERT_TRUE(settings);
    // A tab page sits inside the shell frame, so the visible widget is the frame and not the page.
    EXPECT_EQ(view->visibleWidget(), view->shellFrame());

    router.push(routes::accountDetails);
    QPointer<QWidget> account = view->currentPage();
    EXPECT_EQ(view->visibleWidget(), account.data());
    // Index 0 is the bottom of the stack; the covered page stays reachable there.
    EXPECT_EQ(view->pageAt(0), settings.data());

    router.pop();
    flushDeletes();
    EXPECT_TRUE(settings) << "the covered page is shown again, not rebuilt";
    EXPECT_FALSE(account) << "the popped page is deleted";
    EXPECT_EQ(view->visibleWidget(), view->shellFrame());
    EXPECT_EQ(frame()->tabPage(), settings.data());
    EXPECT_EQ(built[routes::settings], 1);

    router.go(routes::settings);
    flushDeletes();
    EXPECT_TRUE(settings) << "the same location is the same page";
    EXPECT_EQ(built[routes::settings], 1);
}

TEST_F(RouterViewTest, RebuildsTabPagesOnEveryVisitInsideOneShellFrame) {
    router.go(routes::home);
    QPointer<ShellFrame> shell = view->shellFrame();
    QPointer<QWidget> firstHome = view->currentPage();
    // go takes home off the stack, so its page is dropped and the next visit builds a second one.
    router.go(routes::search);
    router.go(routes::home);
    flushDeletes();

    EXPECT_FALSE(firstHome);
    EXPECT_EQ(built[routes::home], 2);
    EXPECT_EQ(built[routes::search], 1);
    ASSERT_TRUE(shell);
    EXPECT_EQ(framesBuilt, 1);
    // The list belongs to one frame, so three entries also show that this frame took all three
    // pages.
    EXPECT_EQ(frame()->tabs, (QList<int>{0, 1, 0}));
    EXPECT_EQ(frame()->tabPage(), view->currentPage());
    EXPECT_EQ(view->currentPage()->parentWidget()->parentWidget(), shell.data()) << "inside the frame's tab area";

    // Login lies outside the shell.
    router.go(routes::login);
    flushDeletes();
    EXPECT_FALSE(shell) << "the frame goes when the location leaves the shell";
    EXPECT_EQ(view->visibleWidget(), view->currentPage());
    router.go(routes::collections);
    EXPECT_EQ(framesBuilt, 2);
}

TEST_F(RouterViewTest, ShowsAChildRouteOverItsParentInsideTheShell) {
    // One go builds the parent page as well as the detail page, and the frame shows the upper one.
    router.go(routes::collectionDetail, {{"id", "9"}});
    QPointer<QWidget> collections = view->pageAt(0);
    QPointer<QWidget> detail = view->pageAt(1);
    ASSERT_TRUE(collections && detail);
    EXPECT_EQ(frame()->tabPage(), detail.data());
    EXPECT_EQ(frame()->tabIndex(), 2);

    router.pop();
    flushDeletes();
    EXPECT_FALSE(detail);
    EXPECT_EQ(frame()->tabPage(), collections.data());
    // The parent was built by the first go, so the pop only brings it back and the count stays at
    // 1.
    EXPECT_EQ(built[routes::collections], 1);
}

struct DialogCase {
    int width;
    bool overlay;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test.
class DialogRoutes : public RouterViewTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogRoutes, OpenAsOverlaysOnlyOnWideWindows) {
    // Has to come before the push, because the width at that moment decides the presentation.
    showAtWidth(GetParam().width);
    router.go(routes::home);
    QPointer<QWidget> home = view->currentPage();
    router.push(routes::preview, {{"id", "3"}});
    QPointer<QWidget> preview = view->currentPage();
    ASSERT_TRUE(preview);

    EXPECT_EQ(view->isOverlay(1), GetParam().overlay);
    if (GetParam().overlay) {
        ASSERT_EQ(presenter.presented.size(), 1);
        EXPECT_EQ(presenter.presented[0], preview);
        EXPECT_EQ(view->visibleWidget(), view->shellFrame()) << "the page below stays on screen";
        EXPECT_EQ(frame()->tabPage(), home.data());
    } else {
        EXPECT_TRUE(presenter.presented.isEmpty());
        EXPECT_EQ(view->visibleWidget(), preview.data());
    }

    router.pop();
    flushDeletes();
    EXPECT_FALSE(preview);
    // Popping through the router makes the view tell the presenter to close the overlay; a plain
    // page has nothing to dismiss.
    EXPECT_EQ(presenter.dismissed.size(), GetParam().overlay ? 1 : 0);
    EXPECT_TRUE(home);
    EXPECT_EQ(view->visibleWidget(), view->shellFrame());
}

// The two sides of the limit: 576 still gives a page, and one pixel more gives an overlay.
INSTANTIATE_TEST_SUITE_P(Widths, DialogRoutes, ::testing::Values(DialogCase{577, true}, DialogCase{576, false}),
                         [](const auto &info) { return "Width" + std::to_string(info.param.width); });

TEST_F(RouterViewTest, ABarrierTapPopsTheDialogRoute) {
    showAtWidth(900);
    router.go(routes::createEditCollection, {{"id", "new"}});
    ASSERT_EQ(router.stack().size(), 2);
    ASSERT_TRUE(view->isOverlay(1));
    ASSERT_EQ(presenter.presented.size(), 1);
    QPointer<QWidget> editor = presenter.presented[0];
    EXPECT_EQ(frame()->tabPage(), view->pageAt(0)) << "the collections tab under the dialog";

    // Plays the user closing the dialog, which the view has to turn into a pop on the router.
    presenter.tapBarrier(0);
    flushDeletes();
    EXPECT_EQ(router.current().name, routes::collections);
    EXPECT_FALSE(editor);
    EXPECT_TRUE(presenter.dismissed.isEmpty()) << "the presenter closed it itself";
    presenter.tapBarrier(0); // a late second report changes nothing
    EXPECT_EQ(router.current().name, routes::collections);
}

TEST_F(RouterViewTest, DecidesTheDialogPresentationOnceWhenPushed) {
    router.go(routes::home);
    showAtWidth(700);
    router.push(routes::preview, {{"id", "1"}});
    // The first preview opened at 700 as an overlay. Pushing and popping another page makes the
    // view update at 400, where a decision taken anew would show.
    showAtWidth(400);
    router.push(routes::accountDetails);
    router.pop();
    EXPECT_TRUE(view->isOverlay(1)) << "narrowing the window keeps the dialog";
    EXPECT_EQ(presenter.presented.size(), 1);

    // The reverse case: opened at 400 as a page, it stays one at 700. Its index is 2, above home
    // and the first preview.
    router.push(routes::preview, {{"id", "2"}});
    showAtWidth(700);
    router.push(routes::accountDetails);
    router.pop();
    EXPECT_FALSE(view->isOverlay(2)) << "widening the window keeps the page";
    EXPECT_EQ(view->visibleWidget(), view->pageAt(2));
    EXPECT_EQ(presenter.presented.size(), 1);
}

TEST_F(RouterViewTest, ADialogRouteAloneOnTheStackIsAPage) {
    router.goToLocation("/preview/4");
    // The window is wide enough for an overlay, but there is no page below for it to cover.
    EXPECT_FALSE(view->isOverlay(0));
    EXPECT_TRUE(presenter.presented.isEmpty());
    EXPECT_EQ(view->visibleWidget(), view->currentPage());
}

TEST_F(RouterViewTest, ShowsNotFoundForUnknownAndRedirectedLocations) {
    for (const QString &location : {QStringLiteral("/nowhere"), QStringLiteral("/preview/abc")}) {
        router.goToLocation(location);
        auto *page = qobject_cast<NotFoundPage *>(view->currentPage());
        ASSERT_NE(page, nullptr) << location.toStdString();
        EXPECT_EQ(view->visibleWidget(), page);
        const QList<QLabel *> labels = page->findChildren<QLabel *>();
        // The indexes below depend on the order of the labels in the page's object tree.
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text(), "Not Found");
        EXPECT_EQ(labels[1]->text(), "Not Found");
        EXPECT_TRUE(labels[1]->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(labels[1]->alignment() & Qt::AlignVCenter);
    }
}

TEST_F(RouterViewTest, ARouteWithoutABuilderShowsAnEmptyPage) {
    router.go(routes::login);
    QWidget *page = view->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(view->visibleWidget(), page);
    EXPECT_TRUE(page->findChildren<QWidget *>().isEmpty());
}

TEST_F(RouterViewTest, RebuildMakesEveryPageAndTheFrameAgain) {
    router.go(routes::home);
    router.push(routes::accountDetails);
    QPointer<QWidget> home = view->pageAt(0);
    QPointer<QWidget> account = view->pageAt(1);
    // The stack stays as it is, but the covered page and the frame are made again along with the
    // visible page.
    view->rebuild();
    flushDeletes();
    EXPECT_FALSE(home);
    EXPECT_FALSE(account);
    EXPECT_EQ(built[routes::home], 2);
    EXPECT_EQ(framesBuilt, 2);
    EXPECT_EQ(view->visibleWidget(), view->pageAt(1));
}

TEST_F(RouterViewTest, APageMayNavigateFromItsOwnBuilder) {
    // The login page sends the user on at once, as a finished sign-in does.
    view->setPageBuilder(routes::login, [this](const RouteMatch &) {
        // The stack changes while the view is still building the login page, so the view must cope
        // with a nested update. The label returned afterwards belongs to a route that has already
        // left and must not replace home.
        router.go(routes::home);
        return new QLabel("login");
    });
    router.go(routes::login);
    flushDeletes();
    EXPECT_EQ(router.current().name, routes::home);
    EXPECT_EQ(view->visibleWidget(), view->shellFrame());
    EXPECT_EQ(frame()->tabPage(), view->currentPage());
    EXPECT_EQ(view->currentPage()->objectName(), routes::home);
}

} // namespace
