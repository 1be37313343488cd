/*
 * Keeps snackbars in a deque whose front is the bar on screen, with one timer that belongs to that
 * front bar. Bars enter through enqueue or replaceCurrent and leave through close or clear, both
 * of which end in finish, where the ticket gets its reason and the callbacks run. Timeouts,
 * handles and buttons all arrive at close with an id or the head's id. Entries, timer and ticket
 * state are updated before signals or callbacks go out, because those may call back into the
 * queue.
 */
#include "SnackbarQueue.h"

#include "UiCommonLog.h"

#include <exception>

namespace quillet {

SnackbarQueue::SnackbarQueue(QObject *parent) : QObject(parent) {
    // One shot per bar: showHead starts it afresh for each new head.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { hideCurrent(SnackbarClosedReason::timeout); });
}

SnackbarQueue::~SnackbarQueue() {
    // Set before clear(), so a close callback that enqueues now gets a handle that is closed
    // already, and no signal leaves a queue being destroyed.
    m_destroying = true;
    m_timer.stop();
    clear();
}

SnackbarHandle SnackbarQueue::enqueue(Snackbar snackbar) {
    if (m_destroying) return SnackbarHandle();
    auto ticket = std::make_shared<detail::SnackbarTicket>();
    ticket->id = m_nextId++;
    ticket->queue = this;
    // Read before the push, since afterwards the deque is never empty.
    const bool first = m_entries.empty();
    Entry entry{ticket, std::move(snackbar)};
    m_entries.push_back(std::move(entry));
    if (first) {
        // Before the signal, so that slots already find the ticket marked as showing and the timer
        // running.
        showHead();
        emit currentChanged();
    }
    return SnackbarHandle(ticket);
}

SnackbarHandle SnackbarQueue::replaceCurrent(Snackbar snackbar) {
    if (m_destroying) return SnackbarHandle();
    if (m_entries.empty() || !m_entries.front().snackbar.returnsWhenReplaced) {
        hideCurrent();
        return enqueue(std::move(snackbar));
    }
    m_timer.stop();
    // The replaced bar stays open: its ticket gets no reason and its callbacks do not run. When it
    // is the head again, showHead gives it its full duration anew, not the time that was left.
    m_entries.front().ticket->showing = false;
    auto ticket = std::make_shared<detail::SnackbarTicket>();
    ticket->id = m_nextId++;
    ticket->queue = this;
    Entry entry{ticket, std::move(snackbar)};
    m_entries.push_front(std::move(entry));
    showHead();
    emit currentChanged();
    return SnackbarHandle(ticket);
}

std::optional<SnackbarHandle> SnackbarQueue::barOf(const Failure &failure) const {
    // Searched from the front, so the bar on screen wins over a waiting one with the same failure.
    for (const Entry &entry : m_entries)
        if (entry.snackbar.failure == failure) return SnackbarHandle(entry.ticket);
    return std::nullopt;
}

std::optional<SnackbarHandle> SnackbarQueue::currentHandle() const {
    if (m_entries.empty()) return std::nullopt;
    return SnackbarHandle(m_entries.front().ticket);
}

std::optional<std::chrono::milliseconds> SnackbarQueue::scheduledDuration() const {
    if (m_entries.empty() || !m_timer.isActive()) return std::nullopt;
    // The full interval the timer was started with, not the time remaining.
    return m_timer.intervalAsDuration();
}

void SnackbarQueue::showHead() {
    if (m_entries.empty()) {
        m_timer.stop();
        return;
    }
    Entry &head = m_entries.front();
    head.ticket->showing = true;
    if (head.snackbar.stays)
        m_timer.stop();
    else
        m_timer.start(head.snackbar.duration);
}

void SnackbarQueue::hideCurrent(SnackbarClosedReason reason) {
    if (m_entries.empty()) return;
    close(m_entries.front().ticket->id, reason);
}

// With ids 4, 5 and 6 queued, close(5, hide) finishes 5 with `remove` and leaves the screen alone;
// close(4, timeout) finishes 4 with `timeout` and brings up the next bar.
void SnackbarQueue::close(quint64 id, SnackbarClosedReason reasonIfShowing) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->ticket->id != id) continue;
        const bool wasHead = it == m_entries.begin();
        // A copy of the shared pointer, because erasing the entry destroys the one inside it.
        const auto ticket = it->ticket;
        m_entries.erase(it);
        // The queue is consistent before anyone hears of it: a callback may enqueue again.
        if (wasHead) {
            m_timer.stop();
            if (!m_destroying) showHead();
            emit currentChanged();
        }
        finish(ticket, wasHead ? reasonIfShowing : SnackbarClosedReason::remove);
        // The erase invalidated the iterator and a callback may have changed the deque, so the
        // loop must not go on.
        return;
    }
}

void SnackbarQueue::clear() {
    const bool hadHead = !m_entries.empty();
    std::deque<Entry> entries;
    // The bars move to a local deque first, so one that a callback enqueues meanwhile starts a new
    // queue and is not swept away with these.
    entries.swap(m_entries);
    m_timer.stop();
    if (hadHead && !m_destroying) emit currentChanged();
    bool head = true;
    for (const Entry &entry : entries) {
        finish(entry.ticket, head ? SnackbarClosedReason::hide : SnackbarClosedReason::remove);
        head = false;
    }
}

void SnackbarQueue::finish(const std::shared_ptr<detail::SnackbarTicket> &ticket, SnackbarClosedReason reason) {
    // A ticket closes once; the first reason stands.
    if (ticket->reason) return;
    ticket->showing = false;
    // Set before the callbacks run: one that registers another through onClosed() then has it
    // called at once, instead of adding to a list already taken.
    ticket->reason = reason;
    const auto callbacks = std::move(ticket->onClosed);
    ticket->onClosed.clear();
    for (const auto &callback : callbacks) {
        // Caught one by one, so a throwing callback neither stops the others nor escapes into the
        // timer or click that closed the bar.
        try {
            callback(reason);
        } catch (const std::exception &error) {
            qCWarning(uiCommonLog) << "A snackbar's close callback failed:" << error.what();
        } catch (...) {
            qCWarning(uiCommonLog) << "A snackbar's close callback failed";
        }
    }
}

} // namespace quillet
