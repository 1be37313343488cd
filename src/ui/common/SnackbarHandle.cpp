/*
 * Gives callers a shared view of one snackbar's ticket, which the queue fills in: closing goes to
 * the queue by id, and the outcome comes back through the ticket's reason and callbacks.
 */
#include "SnackbarHandle.h"

#include "SnackbarQueue.h"
#include "store/worker/Completion.h"

namespace quillet {

SnackbarHandle::SnackbarHandle() : m_ticket(std::make_shared<detail::SnackbarTicket>()) {
    // A preset reason with no queue makes close() do nothing and onClosed() answer at once.
    m_ticket->reason = SnackbarClosedReason::remove;
}

void SnackbarHandle::close() const {
    // The queue pointer turns null when the queue is destroyed, so a handle may outlive it.
    if (isClosed() || !m_ticket->queue) return;
    // `hide` holds only for the bar on screen; the queue turns it into `remove` for a waiting one.
    m_ticket->queue->close(m_ticket->id, SnackbarClosedReason::hide);
}

void SnackbarHandle::onClosed(std::function<void(SnackbarClosedReason)> callback) const {
    if (!callback) return;
    if (m_ticket->reason)
        callback(*m_ticket->reason);
    else
        m_ticket->onClosed.push_back(std::move(callback));
}

QCoro::Task<SnackbarClosedReason> SnackbarHandle::closed() const {
    Completion<SnackbarClosedReason> completion;
    // For a bar closed already the callback runs right here, before the await is reached.
    onClosed([completion](SnackbarClosedReason reason) mutable { completion.complete(reason); });
    co_return co_await completion;
}

} // namespace quillet
