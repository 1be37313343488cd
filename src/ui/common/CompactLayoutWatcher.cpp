/*
 * Reports compact-width changes through one event filter on two objects: the widget, for being
 * shown or reparented, and its current window, for its width. attachToWindow moves the filter when
 * the window changes, and update compares the width with the last known state. The watcher is the
 * widget's child and ends with it.
 */
#include "CompactLayoutWatcher.h"

#include "base/layout/CompactLayout.h"

#include <QEvent>

namespace quillet {

CompactLayoutWatcher::CompactLayoutWatcher(QWidget *widget, Callback onChange)
    : QObject(widget), m_widget(widget), m_onChange(std::move(onChange)) {
    widget->installEventFilter(this);
    attachToWindow();
    m_compact = isCompactWidth(m_window ? m_window->width() : widget->width());
}

void CompactLayoutWatcher::attachToWindow() {
    if (!m_widget) return;
    QWidget *window = m_widget->window();
    if (window == m_window) return;
    // A widget that was its own window keeps the constructor's filter, without which a later
    // reparenting would go unseen.
    if (m_window && m_window != m_widget) m_window->removeEventFilter(this);
    m_window = window;
    if (window != m_widget) window->installEventFilter(this);
}

void CompactLayoutWatcher::update() {
    if (!m_window) return;
    const bool compact = isCompactWidth(m_window->width());
    if (compact == m_compact) return;
    // Stored before the callback, which can then read the new state from isCompact().
    m_compact = compact;
    if (m_onChange) m_onChange(compact);
}

bool CompactLayoutWatcher::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == m_widget && (type == QEvent::ParentChange || type == QEvent::Show)) {
        attachToWindow();
        update();
    }
    if (watched == m_window && (type == QEvent::Resize || type == QEvent::Show)) update();
    return false;
}

} // namespace quillet
