#pragma once

#include "Snackbar.h"
#include "SnackbarHandle.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace quillet {

// The messenger's order of snackbars, without any view: the head is on screen, the others
// wait in the order they came. The head closes when its duration has passed (a bar that stays
// has none), when it is hidden, or through its handle or its buttons; then the next one comes
// up. The view shows the head and follows currentChanged. Main thread only.
class SnackbarQueue : public QObject {
    Q_OBJECT

public:
    explicit SnackbarQueue(QObject *parent = nullptr);
    // Removes every bar (reason `remove` for the waiting ones, `hide` for the one on screen).
    ~SnackbarQueue() override;

    // Adds the bar; it comes up at once when nothing is on screen, otherwise it waits.
    SnackbarHandle enqueue(Snackbar snackbar);

    // Shows the bar in place of the one on screen: that one closes, unless it returns when
    // replaced, in which case it waits right behind the new bar. With nothing on screen, as
    // enqueue.
    SnackbarHandle replaceCurrent(Snackbar snackbar);

    // The bar on screen or waiting that tells of this very failure, if any.
    std::optional<SnackbarHandle> barOf(const Failure &failure) const;

    // Closes the bar on screen, if any, and brings up the next one.
    void hideCurrent(SnackbarClosedReason reason = SnackbarClosedReason::hide);

    // Closes the bar with this id: the one on screen with `reasonIfShowing`, a waiting one
    // with `remove`. An unknown id is ignored.
    void close(quint64 id, SnackbarClosedReason reasonIfShowing);

    // Closes every bar.
    void clear();

    // The bar on screen, or null.
    const Snackbar *current() const { return m_entries.empty() ? nullptr : &m_entries.front().snackbar; }
    std::optional<SnackbarHandle> currentHandle() const;
    qsizetype waitingCount() const { return m_entries.empty() ? 0 : qsizetype(m_entries.size()) - 1; }

    // How long the bar on screen was given when it came up; none when nothing is on screen or
    // the bar stays.
    std::optional<std::chrono::milliseconds> scheduledDuration() const;

signals:
    // Another bar is on screen, or none is.
    void currentChanged();

private:
    struct Entry {
        std::shared_ptr<detail::SnackbarTicket> ticket;
        Snackbar snackbar;
    };

    void showHead();
    static void finish(const std::shared_ptr<detail::SnackbarTicket> &ticket, SnackbarClosedReason reason);

    std::deque<Entry> m_entries;
    QTimer m_timer;
    quint64 m_nextId = 1;
    bool m_destroying = false;
};

} // namespace quillet
