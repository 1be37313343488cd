#include "SnackbarHandle.h"

#include "Completion.h"
#include "SnackbarQueue.h"

namespace quillet {

SnackbarHandle::SnackbarHandle() : m_ticket(std::make_shared<detail::SnackbarTicket>()) {
    m_ticket->reason = SnackbarClosedReason::remove;
}

void SnackbarHandle::close() const {
    if (isClosed() || !m_ticket->queue) return;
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
    auto completion = std::make_shared<detail::Completion<SnackbarClosedReason>>();
    onClosed([completion](SnackbarClosedReason reason) { completion->complete(reason); });
    return detail::awaitCompletion(completion);
}

} // namespace quillet
