#pragma once

#include "base/router/RouteMatch.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace quillet {

class OverlayPresenter;
class Router;
class ShellFrame;

// Shows the router's stack. Pages are built by the builders registered per route name when
// their page key enters the stack, kept while they stay in it (a pushed page covers the one
// below; popping shows that one again as it was) and deleted when they leave it.
//
// Pages of routes inside the shell are shown in one shell frame, built when the stack first
// holds such a page and deleted when it holds none. Pages of dialog routes pushed while the
// window is wider than the compact layout go to the overlay presenter instead; that choice is
// made once, when the page enters the stack. The page at the bottom of the stack is always
// an ordinary page.
class RouterView : public QWidget {
    Q_OBJECT

public:
    using PageBuilder = std::function<QWidget *(const RouteMatch &match)>;
    using ShellBuilder = std::function<ShellFrame *(const RouteMatch &match)>;

    explicit RouterView(Router *router, QWidget *parent = nullptr);
    ~RouterView() override;

    // A route without a builder shows an empty page; a builder that answers null does too.
    void setPageBuilder(const QString &routeName, PageBuilder builder);
    // Builds the frame around the tab pages; without one, a plain ShellFrame.
    void setShellBuilder(ShellBuilder builder);
    // Builds the page of locations no route takes; without one, NotFoundPage.
    void setNotFoundBuilder(PageBuilder builder);
    // Not owned; it must outlive this view. Without one, dialog routes are ordinary pages.
    void setOverlayPresenter(OverlayPresenter *presenter);

    // Drops every page and the shell frame and builds the stack again (after the builders
    // changed, or when the texts must follow a new language).
    void rebuild();

    Router *router() const { return m_router; }
    // The page of the stack entry `index` (bottom 0), or null before it was built.
    QWidget *pageAt(qsizetype index) const;
    QWidget *currentPage() const;
    bool isOverlay(qsizetype index) const;
    ShellFrame *shellFrame() const { return m_shellFrame; }
    // What the view shows under the overlays: a page, or the shell frame around a tab page.
    QWidget *visibleWidget() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Entry {
        RouteMatch match;
        QPointer<QWidget> page;
        bool overlay = false;
        bool presented = false;
        bool closedByPresenter = false;
    };

    void sync();
    void syncOnce();
    QWidget *buildPage(const RouteMatch &match);
    void ensureShellFrame(const RouteMatch &match);
    void dropShellFrame();
    void releasePage(Entry &entry);
    void onOverlayDismissed(QWidget *page);

    QPointer<Router> m_router;
    QStackedWidget *m_stack;
    QHash<QString, PageBuilder> m_builders;
    ShellBuilder m_shellBuilder;
    PageBuilder m_notFoundBuilder;
    OverlayPresenter *m_presenter = nullptr;

    QList<Entry> m_entries;
    QPointer<ShellFrame> m_shellFrame;
    const RouteDefinition *m_frameShell = nullptr;
    bool m_synced = false;
    bool m_syncing = false;
    bool m_syncAgain = false;
};

} // namespace quillet
