#pragma once

#include "clipboard/x11/X11SelectionMessages.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quillet::x11 {

// The thread that reads the CLIPBOARD selection with a connection of its own. It waits on
// the connection's file descriptor and on an eventfd (new requests, abandoned ones, stop)
// with poll(), so an owner that never answers costs a request its deadline and no more,
// and stop() is noticed at once whatever the thread waits for.
//
// submit(), stop() and wakeUp() may be called from any thread; replies are handed to the
// `deliver` function on the worker thread, in the order the requests were served. After
// stop() nothing more is delivered.
//
// The connection is opened when the thread starts. When it cannot be opened, or breaks
// later, every request (the one being served, the queued ones) is answered Failed and the
// thread ends; submit() then returns false and the owner of the worker makes a new one.
class X11SelectionWorker : public QThread {
public:
    using Deliver = std::function<void(SelectionReply)>;

    explicit X11SelectionWorker(Deliver deliver);
    // Stops the thread and waits for it.
    ~X11SelectionWorker() override;

    // Queues a request; false (and nothing queued) once the worker has ended.
    bool submit(SelectionRequest request);
    // Makes the worker look again at the request it serves (after it was abandoned).
    void wakeUp();
    // Asks the thread to end as soon as it can; wait() for it afterwards.
    void stop();

    bool stopRequested() const { return m_stop.load(); }

protected:
    void run() override;

private:
    friend class SelectionSession;

    // For the worker thread: the next request, or none once stop() was called.
    std::optional<SelectionRequest> takeRequest();
    // For the worker thread: marks the worker ended and answers all queued requests.
    void endWithFailure(const QString &message, std::optional<SelectionRequest> current);
    void deliver(SelectionReply reply);

    Deliver m_deliver;
    int m_wakeFd = -1;
    std::atomic_bool m_stop = false;

    std::mutex m_mutex;
    std::deque<SelectionRequest> m_queue; // guarded by m_mutex
    bool m_ended = false;                 // guarded by m_mutex
};

} // namespace quillet::x11
