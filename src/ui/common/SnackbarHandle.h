#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillet {

class SnackbarQueue;

// Why a snackbar closed.
enum class SnackbarClosedReason {
    action,  // its action was pressed
    dismiss, // its close icon was pressed
    hide,    // it was hidden while on screen (hideCurrent, or its handle closed it)
    remove,  // it left before it was shown, or there was no messenger to show it
    timeout, // its time ran out
};

namespace detail {
struct SnackbarTicket {
    quint64 id = 0;
    bool showing = false;
    std::optional<SnackbarClosedReason> reason;
    QPointer<SnackbarQueue> queue;
    std::vector<std::function<void(SnackbarClosedReason)>> onClosed;
};
} // namespace detail

// The caller's hold on one snackbar: close it, and learn when it closed. Copies refer to
// the same snackbar. A default-made handle stands for a snackbar that was never shown: it
// is closed already, with the reason `remove`.
class SnackbarHandle {
public:
    SnackbarHandle();
    explicit SnackbarHandle(std::shared_ptr<detail::SnackbarTicket> ticket) : m_ticket(std::move(ticket)) {}

    // 0 for a handle of no snackbar.
    quint64 id() const { return m_ticket->id; }
    bool isShowing() const { return m_ticket->showing; }
    bool isClosed() const { return m_ticket->reason.has_value(); }
    std::optional<SnackbarClosedReason> closedReason() const { return m_ticket->reason; }

    // Takes the bar off the screen (reason `hide`) or out of the queue (reason `remove`).
    void close() const;

    // Runs `callback` once the bar has closed; at once when it has already.
    void onClosed(std::function<void(SnackbarClosedReason)> callback) const;

    // Finishes with the reason once the bar has closed.
    QCoro::Task<SnackbarClosedReason> closed() const;

    friend bool operator==(const SnackbarHandle &a, const SnackbarHandle &b) { return a.m_ticket == b.m_ticket; }

private:
    std::shared_ptr<detail::SnackbarTicket> m_ticket;
};

} // namespace quillet
