/*
 * Puts the head of a SnackbarQueue on screen as a child widget of a top-level window. The queue
 * decides which bar is up and emits currentChanged; showCurrent then drops the old view and builds
 * a new one, and placeBar sizes both host and view. Presses in the view travel back as a close of
 * that bar's id, which makes the queue emit again. A resize of the window only repeats the
 * placing.
 */
#include "SnackbarHost.h"

#include "AppMessenger.h"
#include "SnackbarView.h"

#include <QEvent>

#include <algorithm>

namespace quillet {

namespace {
constexpr int kFloatingBottomMargin = 10;
constexpr int kFloatingSideMargin = 15;
} // namespace

SnackbarHost::SnackbarHost(QWidget *window) : QWidget(window ? window->window() : nullptr) {
    setObjectName(QStringLiteral("snackbarHost"));
    m_window = parentWidget();
    if (m_window) m_window->installEventFilter(this);
    connect(&m_queue, &SnackbarQueue::currentChanged, this, &SnackbarHost::showCurrent);
    hide();
}

SnackbarHost::~SnackbarHost() {
    // Leaves the messenger role before the queue is emptied, since emptying runs close callbacks
    // that may ask for new bars.
    appMessengerKey.clear(this);
    // Nothing shows a bar from now on; a close callback that asks for one gets none.
    disconnect(&m_queue, nullptr, this, nullptr);
    m_queue.clear();
}

SnackbarHost *SnackbarHost::install(QWidget *window) {
    if (!window) return nullptr;
    QWidget *top = window->window();
    // Only direct children are searched, so a second call for the same window finds the same host
    // instead of stacking another.
    auto *host = top->findChild<SnackbarHost *>(QString(), Qt::FindDirectChildrenOnly);
    if (!host) host = new SnackbarHost(top);
    host->setAppMessenger();
    return host;
}

void SnackbarHost::setAppMessenger() { appMessengerKey.setMessenger(this); }

int SnackbarHost::windowWidth() const { return m_window ? m_window->width() : width(); }

void SnackbarHost::showCurrent() {
    if (m_view) {
        // Later: this may run inside a click on the old bar's own button.
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
    }
    // Points into the queue's own storage; the view takes the Snackbar by value and so does not
    // depend on it later.
    const Snackbar *current = m_queue.current();
    if (!current) {
        hide();
        return;
    }
    const auto handle = m_queue.currentHandle();
    const quint64 id = handle ? handle->id() : 0;
    QPointer<SnackbarQueue> queue = &m_queue;
    // The id is captured by value, so a late press on an old bar cannot close its successor: the
    // queue ignores an id it no longer holds. The guarded pointer covers a queue that is gone.
    m_view = new SnackbarView(
        *current,
        [queue, id](SnackbarClosedReason reason) {
            if (queue) queue->close(id, reason);
        },
        this);
    // Placed before it is shown, so the bar first appears at its final size.
    placeBar();
    m_view->show();
    show();
    raise();
}

void SnackbarHost::placeBar() {
    if (!m_view || !m_window) return;
    const int windowW = m_window->width();
    const int windowH = m_window->height();
    const Snackbar &bar = m_view->snackbar();
    QRect area;
    if (bar.behavior == SnackbarBehavior::fixed) {
        // The height depends on the width, because text may wrap, so the width is settled first.
        // In a 400 by 600 window a bar 48 high gets (0, 552, 400, 48).
        const int height = m_view->barHeightForWidth(windowW);
        area = QRect(0, windowH - height, windowW, height);
    } else {
        const int available = std::max(1, windowW - 2 * kFloatingSideMargin);
        // A requested width is capped at the window's, without side margins. With none requested,
        // a 400 by 600 window gives 400 - 30 = 370, so a bar 48 high sits at (15, 542).
        const int width = bar.width ? std::min(*bar.width, windowW) : available;
        const int height = m_view->barHeightForWidth(width);
        area = QRect((windowW - width) / 2, windowH - kFloatingBottomMargin - height, width, height);
    }
    setGeometry(area);
    m_view->setGeometry(rect());
}

bool SnackbarHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Resize) placeBar();
    // The event is only observed; the window must still handle its own resize.
    return false;
}

} // namespace quillet
