#include "AppShellFrame.h"

#include "app/AppLogger.h"
#include "base/router/Router.h"
#include "ui/common/AppEventBus.h"
#include "ui/common/DialogHost.h"
#include "ui/common/UnsavedEdits.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet {

AppShellFrame::AppShellFrame(Actions actions, QWidget *parent) : ShellFrame(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("ShellPage"));
    // Tab reaches the shell, a click does not: a click on a part of a page that takes no focus
    // leaves the focus where it is (a card keeps its keys), where Qt would otherwise give it to
    // the nearest frame taking a click's focus.
    setFocusPolicy(Qt::TabFocus);
}

void AppShellFrame::setTabPage(QWidget *page, int tabIndex) {
    // Built with the first tab page and kept for the later ones: it checks the clock once.
    if (!m_watcher && m_actions.connectivity.auth) {
        m_watcher = new ConnectivityWatcher(m_actions.connectivity, this);
        auto *column = static_cast<QVBoxLayout *>(layout());
        // The layout's item for the tab area is handed back, and is ours to delete.
        delete column->replaceWidget(tabArea(), m_watcher);
        m_watcher->setChild(tabArea());
    }
    ShellFrame::setTabPage(page, tabIndex);
    takeFocusUnlessInside();
    // Once the page is shown and laid out its controls can take the focus.
    QTimer::singleShot(0, this, [this] { takeFocusUnlessInside(); });
}

void AppShellFrame::showEvent(QShowEvent *event) {
    ShellFrame::showEvent(event);
    takeFocusUnlessInside();
}

void AppShellFrame::takeFocusUnlessInside() {
    QWidget *focused = window() ? window()->focusWidget() : nullptr;
    if (focused && isAncestorOf(focused)) return;
    // An open dialog keeps the focus.
    for (QWidget *w = focused; w; w = w->parentWidget())
        if (qobject_cast<DialogHost *>(w)) return;
    // The tab page's first control that Tab reaches, so that its keys work at once; a grid
    // that is built later takes the focus for its first card then.
    QWidget *page = tabPage();
    for (QWidget *w = page ? page->nextInFocusChain() : nullptr; w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(page)) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

ShellTab AppShellFrame::currentTab() const {
    const int index = tabIndex();
    return index >= 0 && index <= 3 ? static_cast<ShellTab>(index) : ShellTab::home;
}

void AppShellFrame::keyPressEvent(QKeyEvent *event) {
    // Keys reach the shell only when the focused widget left them alone.
    const auto intent = shellIntentFor(event->key(), event->modifiers(), event->isAutoRepeat(), currentTab());
    if (!intent) {
        ShellFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    perform(*intent);
}

void AppShellFrame::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::BackButton) {
        event->accept();
        backAction();
        return;
    }
    ShellFrame::mousePressEvent(event);
}

void AppShellFrame::backAction() {
    Router *router = appRouter();
    if (router && router->canPop()) {
        leaveTabPage([router = QPointer<Router>(router)] {
            if (router && router->canPop()) router->pop();
        });
        return;
    }
    qCInfo(appLogger).noquote() << QStringLiteral("DID POP: false");
}

bool AppShellFrame::leavesTabPage(ShellIntent intent) const {
    const ShellTab tab = currentTab();
    switch (intent) {
    case ShellIntent::FocusSearch:
        return tab != ShellTab::search;
    case ShellIntent::GoHome:
        return tab != ShellTab::home;
    case ShellIntent::GoCollections:
        return tab != ShellTab::collections;
    case ShellIntent::GoSettings:
        return tab != ShellTab::settings;
    case ShellIntent::Escape: {
        Router *router = appRouter();
        return router && router->canPop();
    }
    case ShellIntent::PasteClipboard:
    case ShellIntent::SyncNow:
        return false;
    }
    return false;
}

void AppShellFrame::leaveTabPage(std::function<void()> leave) {
    QPointer<QWidget> page(tabPage());
    QPointer<AppShellFrame> self(this);
    leaveDiscardingEdits(page, [self, page, leave = std::move(leave)] {
        // Only from the page that was asked about.
        if (self && self->tabPage() == page) leave();
    });
}

void AppShellFrame::perform(ShellIntent intent) {
    if (leavesTabPage(intent)) {
        QPointer<AppShellFrame> self(this);
        leaveTabPage([self, intent] {
            if (self) self->carryOut(intent);
        });
        return;
    }
    carryOut(intent);
}

void AppShellFrame::carryOut(ShellIntent intent) {
    Router *router = appRouter();
    const ShellTab tab = currentTab();
    auto goTo = [router](ShellTab target) {
        if (router) router->go(router->routes().tabRouteName(int(target)));
    };
    auto goUnlessShown = [goTo, tab](ShellTab target) {
        if (tab != target) goTo(target);
    };
    switch (intent) {
    case ShellIntent::FocusSearch:
        if (tab == ShellTab::search)
            fireAppEvent(searchFocusEvent);
        else
            goTo(ShellTab::search);
        break;
    case ShellIntent::GoHome:
        goUnlessShown(ShellTab::home);
        break;
    case ShellIntent::GoCollections:
        goUnlessShown(ShellTab::collections);
        break;
    case ShellIntent::GoSettings:
        goUnlessShown(ShellTab::settings);
        break;
    case ShellIntent::Escape:
        if (!router) break;
        if (router->canPop())
            router->pop();
        else if (m_actions.refocusPreviousWindow)
            m_actions.refocusPreviousWindow();
        break;
    case ShellIntent::PasteClipboard:
        if (m_actions.pasteClipboard) m_actions.pasteClipboard();
        break;
    case ShellIntent::SyncNow:
        if (m_actions.syncNow) m_actions.syncNow();
        break;
    }
}

} // namespace quillet
