/*
 * Keeps a set of page widgets in step with the router's stack. Each changed() signal leads through
 * sync to syncOnce, which reuses entries that still match, releases the others, builds what is
 * new, picks the page to show and presents new overlays last. Builders and the presenter are
 * outside code that may navigate in the middle of a pass, so sync turns such calls into another
 * pass. When the presenter closes an overlay, control runs the other way: onOverlayDismissed pops
 * the router, and the resulting signal updates the pages.
 */
#include "RouterView.h"

#include "base/layout/CompactLayout.h"
#include "base/router/NotFoundPage.h"
#include "base/router/OverlayPresenter.h"
#include "base/router/Router.h"
#include "base/router/RouterLog.h"
#include "base/router/ShellFrame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace quillet {

RouterView::RouterView(Router *router, QWidget *parent)
    : QWidget(parent), m_router(router), m_stack(new QStackedWidget(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    if (m_router) connect(m_router, &Router::changed, this, &RouterView::sync);
}

RouterView::~RouterView() {
    // Overlay pages live in the presenter's host, outside this view's children.
    for (Entry &entry : m_entries) {
        if (!entry.overlay || !entry.page) continue;
        // Dismissing may already destroy the page; its QPointer is then null and the delete below
        // does nothing.
        if (entry.presented && !entry.closedByPresenter && m_presenter) m_presenter->dismiss(entry.page);
        delete entry.page.data();
    }
}

void RouterView::setPageBuilder(const QString &routeName, PageBuilder builder) {
    m_builders.insert(routeName, std::move(builder));
}

void RouterView::setShellBuilder(ShellBuilder builder) { m_shellBuilder = std::move(builder); }

void RouterView::setNotFoundBuilder(PageBuilder builder) { m_notFoundBuilder = std::move(builder); }

void RouterView::setOverlayPresenter(OverlayPresenter *presenter) { m_presenter = presenter; }

void RouterView::rebuild() {
    // Pages go first, so that they are out of the shell frame's tab area before the frame itself
    // is dropped.
    for (Entry &entry : m_entries) releasePage(entry);
    m_entries.clear();
    dropShellFrame();
    sync();
}

QWidget *RouterView::pageAt(qsizetype index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].page.data() : nullptr;
}

QWidget *RouterView::currentPage() const { return m_entries.isEmpty() ? nullptr : m_entries.last().page.data(); }

bool RouterView::isOverlay(qsizetype index) const {
    return index >= 0 && index < m_entries.size() && m_entries[index].overlay;
}

QWidget *RouterView::visibleWidget() const { return m_stack->currentWidget(); }

void RouterView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The constructor builds nothing, which leaves time to register builders. The first show
    // catches up, unless a navigation or a rebuild has already run a pass.
    if (!m_synced) sync();
}

void RouterView::sync() {
    // A builder or presenter may navigate; that change is shown once this pass is done.
    if (m_syncing) {
        m_syncAgain = true;
        return;
    }
    m_syncing = true;
    do {
        // Cleared before the pass, so a request made during it is not lost. Several requests lead
        // to one more pass, which reads the router's latest stack.
        m_syncAgain = false;
        syncOnce();
    } while (m_syncAgain);
    m_syncing = false;
}

void RouterView::syncOnce() {
    if (!m_router) return;
    m_synced = true;
    const QList<RouteMatch> stack = m_router->stack();
    QList<Entry> previous = std::exchange(m_entries, {});
    QList<bool> kept(previous.size(), false);
    const bool wide = !isCompactWidth(window()->width());

    QList<Entry> next;
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const RouteMatch &match = stack[i];
        qsizetype reuse = -1;
        for (qsizetype j = 0; j < previous.size() && reuse < 0; ++j) {
            // An old entry serves one new entry at most. If the same page is on the stack twice,
            // the second finds the first entry taken and gets a widget of its own; after a pop the
            // lower one is kept and the upper one released.
            if (!kept[j] && previous[j].page && previous[j].match.pageKey == match.pageKey &&
                previous[j].match.name == match.name)
                reuse = j;
        }
        if (reuse >= 0) {
            kept[reuse] = true;
            // The copy carries the widget and the overlay flags along, so a kept overlay is not
            // presented a second time.
            Entry entry = previous[reuse];
            entry.match = match;
            next.append(entry);
        } else {
            Entry entry;
            entry.match = match;
            // Width and presenter count only here, for new entries; a later resize does not move a
            // page between overlay and ordinary page.
            entry.overlay = match.dialog && i > 0 && wide && m_presenter;
            next.append(entry);
        }
    }
    for (qsizetype j = 0; j < previous.size(); ++j) {
        if (!kept[j]) releasePage(previous[j]);
    }

    const Entry *firstInShell = nullptr;
    // The lowest ordinary page inside a shell decides which shell the frame belongs to. Shells are
    // compared by the address of their definition.
    for (const Entry &entry : std::as_const(next)) {
        if (!entry.overlay && entry.match.isInShell()) {
            firstInShell = &entry;
            break;
        }
    }
    if (m_shellFrame && (!firstInShell || firstInShell->match.shell() != m_frameShell)) dropShellFrame();
    if (firstInShell) ensureShellFrame(firstInShell->match);

    for (Entry &entry : next) {
        if (entry.page) continue;
        QWidget *page = buildPage(entry.match);
        entry.page = page;
        // An explicitly hidden child stays hidden when its parent is shown. Without this, a page
        // that is in no layout yet would appear along with the view or the frame.
        page->hide();
        if (entry.overlay)
            page->setParent(this);
        else if (entry.match.isInShell())
            page->setParent(m_shellFrame);
        else
            m_stack->addWidget(page);
    }

    // Overlays are skipped: with a tab page at 0 and an overlay at 1, the tab page stays the
    // visible one beneath.
    const Entry *top = nullptr;
    for (qsizetype i = next.size() - 1; i >= 0 && !top; --i) {
        if (!next[i].overlay) top = &next[i];
    }
    if (top && top->match.isInShell()) {
        // setTabPage is virtual and may do more in a subclass, so it is not called again when only
        // overlays came or went.
        if (m_shellFrame->tabPage() != top->page || m_shellFrame->tabIndex() != top->match.tabIndex)
            m_shellFrame->setTabPage(top->page, top->match.tabIndex);
        m_stack->setCurrentWidget(m_shellFrame);
    } else if (top) {
        m_stack->setCurrentWidget(top->page);
    }

    // Stored before presenting, because a dismissal reported from within present() looks its page
    // up in m_entries.
    m_entries = std::move(next);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry &entry = m_entries[i];
        if (!entry.overlay || entry.presented || !m_presenter) continue;
        entry.presented = true;
        // The callback may be called after the view or the page is gone; the guarded pointers then
        // make it do nothing.
        QPointer<RouterView> self(this);
        QPointer<QWidget> page(entry.page);
        m_presenter->present(entry.page, [self, page] {
            if (self && page) self->onOverlayDismissed(page);
        });
        // The presenter may have navigated; the entries are then handled by the next pass.
        if (m_syncAgain) break;
    }
}

QWidget *RouterView::buildPage(const RouteMatch &match) {
    QWidget *page = nullptr;
    try {
        if (!match.found()) {
            page = m_notFoundBuilder ? m_notFoundBuilder(match) : new NotFoundPage;
        } else if (const auto builder = m_builders.constFind(match.name); builder != m_builders.constEnd()) {
            page = (*builder)(match);
        }
    } catch (const std::exception &error) {
        qCWarning(routerLog).noquote() << "The page of" << (match.found() ? match.name : QStringLiteral("not found"))
                                       << "could not be built:" << error.what();
        delete page;
        page = nullptr;
    }
    // Never null, since syncOnce uses the page without a check. A failed or missing builder
    // therefore still fills its place in the stack.
    return page ? page : new QWidget;
}

void RouterView::ensureShellFrame(const RouteMatch &match) {
    if (m_shellFrame) return;
    ShellFrame *frame = nullptr;
    try {
        if (m_shellBuilder) frame = m_shellBuilder(match);
    } catch (const std::exception &error) {
        qCWarning(routerLog).noquote() << "The shell frame could not be built:" << error.what();
        frame = nullptr;
    }
    if (!frame) frame = new ShellFrame;
    m_shellFrame = frame;
    m_frameShell = match.shell();
    m_stack->addWidget(frame);
}

void RouterView::dropShellFrame() {
    if (!m_shellFrame) return;
    ShellFrame *frame = m_shellFrame;
    // Deletion is deferred, so the QPointer would not clear itself in time, and ensureShellFrame
    // would keep the outgoing frame within the same pass.
    m_shellFrame = nullptr;
    m_frameShell = nullptr;
    frame->hide();
    m_stack->removeWidget(frame);
    frame->setParent(this);
    frame->deleteLater();
}

void RouterView::releasePage(Entry &entry) {
    QWidget *page = entry.page;
    entry.page = nullptr;
    if (!page) return;
    // An overlay that was never presented, or that the presenter closed itself, must not be
    // dismissed.
    if (entry.overlay && entry.presented && !entry.closedByPresenter && m_presenter) m_presenter->dismiss(page);
    page->hide();
    if (m_stack->indexOf(page) >= 0) m_stack->removeWidget(page);
    // Out of the shell frame's tab area or the presenter's host, but still ours until the
    // deferred delete: the page may be the sender of the signal that navigated away.
    page->setParent(this);
    page->deleteLater();
}

void RouterView::onOverlayDismissed(QWidget *page) {
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_entries.size() && index < 0; ++i) {
        if (m_entries[i].overlay && m_entries[i].page == page) index = i;
    }
    if (index < 0 || !m_router) return;
    // Set before popping: each pop runs a sync, and releasePage must find the mark to leave out
    // the dismissal.
    m_entries[index].closedByPresenter = true;
    // Pages above the closed overlay go too. With four entries and the overlay at index 2, two
    // pops leave entries 0 and 1.
    while (m_router && m_router->stack().size() > index && m_router->canPop()) {
        if (!m_router->pop()) break;
    }
}

} // namespace quillet
