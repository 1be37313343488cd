/*
 * Filters key presses for the whole application and narrows them to the first delivery inside one
 * window. handle then decides in a fixed order: popups and dialogs keep their keys, a text field
 * keeps its editing keys, back keys come next, and the shell's intents or a page's Escape last.
 * True from eventFilter or handle means the key is used up and the focused widget never sees it;
 * false lets it travel on.
 */
#include "WindowKeys.h"

#include "AppShellFrame.h"
#include "ShellShortcuts.h"
#include "base/router/Router.h"
#include "base/router/RouterView.h"
#include "ui/common/DialogHost.h"
#include "ui/common/UnsavedEdits.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quillet {

WindowKeys::WindowKeys(QWidget *window, RouterView *view, QObject *parent)
    : QObject(parent), m_window(window), m_view(view) {
    // Installed on the application, so events of other windows and of non-widgets arrive too;
    // eventFilter has to sort them out.
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys() { qApp->removeEventFilter(this); }

bool WindowKeys::isTextField(const QWidget *widget) {
    if (!widget) return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
        qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
        qobject_cast<const QKeySequenceEdit *>(widget))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    return combo && combo->isEditable();
}

bool WindowKeys::dialogOpen() const {
    // Only hosts that are direct children of the window count, and a host without a top panel is
    // not an open dialog.
    const auto hosts = m_window->findChildren<DialogHost *>(QString(), Qt::FindDirectChildrenOnly);
    for (const DialogHost *host : hosts)
        if (host->topPanel()) return true;
    return false;
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event) {
    // Both pointers turn null when their widget is destroyed, and the filter may still be
    // installed then.
    if (event->type() != QEvent::KeyPress || !m_window || !m_view) return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || receiver->window() != m_window) return false;
    // Only where the key arrives first: the focused widget, or the window when none has the
    // focus. A key the widget passes on to its parents is the shell frame's to take then.
    QWidget *focused = QApplication::focusWidget();
    if (focused ? receiver != focused : receiver != m_window) return false;
    return handle(receiver, static_cast<QKeyEvent *>(event));
}

bool WindowKeys::handle(QWidget *receiver, QKeyEvent *event) {
    if (QApplication::activePopupWidget() || dialogOpen()) return false;
    Router *router = m_view->router();
    if (!router) return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool inTextField = isTextField(receiver);
    // Must precede the intents: otherwise Ctrl+C in a search field would switch to the collections
    // instead of copying.
    if (inTextField && isTextEditingKey(key, modifiers)) return false;

    auto *shell = qobject_cast<AppShellFrame *>(m_view->shellFrame());
    // The shell frame can exist while a pushed page covers it, so its being visible is tested as
    // well.
    const bool shellShown = shell && m_view->visibleWidget() == shell;
    if (isBackKey(key, modifiers, inTextField)) {
        if (shellShown) {
            // The key counts as taken whether or not the shell had a page to take off.
            shell->backAction();
            return true;
        }
        if (!router->canPop()) return false;
        popAskingFirst();
        return true;
    }
    if (shellShown) {
        const std::optional<ShellIntent> intent =
            shellIntentFor(key, modifiers, event->isAutoRepeat(), shell->currentTab());
        // For example, Ctrl+V on a tab other than home has no intent and goes on to the focused
        // widget.
        if (!intent) return false;
        shell->perform(*intent);
        return true;
    }
    // A page outside the shell: Escape takes it off, as the shell's Escape does.
    if (key == Qt::Key_Escape && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier && router->canPop()) {
        popAskingFirst();
        return true;
    }
    return false;
}

void WindowKeys::popAskingFirst() {
    // Guarded pointers, and no `this` in the callback: page, view and this object may be gone when
    // the answer comes.
    QPointer<QWidget> page(m_view->currentPage());
    QPointer<RouterView> view(m_view);
    leaveDiscardingEdits(page, [view, page] {
        // Only the page that was asked about: by the answer another may be on top.
        if (!view || view->currentPage() != page || !view->router()) return;
        if (view->router()->canPop()) view->router()->pop();
    });
}

} // namespace quillet
