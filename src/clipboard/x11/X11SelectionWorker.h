#pragma once

#include "clipboard/x11/X11SelectionMessages.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quillet::x11 {

// The loop that reads the CLIPBOARD selection with a connection of its own, run off the
// main thread by whoever start() is given. It waits on the connection's file descriptor and
// on an eventfd (new requests, abandoned ones, stop) with poll(), so an owner that never
// answers costs a request its deadline and no more, and stop() is noticed at once whatever
// the loop waits for.
//
// submit(), stop() and wakeUp() may be called from any thread; replies are handed to the
// `deliver` function on the loop's thread, in the order the requests were served. After
// stop() nothing more is delivered.
//
// The connection is opened when the loop starts. When it cannot be opened, or breaks
// later, every request (the one being served, the queued ones) is answered Failed and the
// loop ends; submit() then returns false and the owner of the worker makes a new one.
class X11SelectionWorker {
public:
    using Deliver = std::function<void(SelectionReply)>;
    // Runs the callable it is given once, on a thread other than the caller's.
    using Launch = std::function<void(std::function<void()>)>;

    explicit X11SelectionWorker(Deliver deliver);
    // Stops the loop and waits for it.
    ~X11SelectionWorker();
    X11SelectionWorker(const X11SelectionWorker &) = delete;
    X11SelectionWorker &operator=(const X11SelectionWorker &) = delete;

    // Hands the loop to `launch`; once only.
    void start(const Launch &launch);
    // Queues a request; false (and nothing queued) once the worker has ended.
    bool submit(SelectionRequest request);
    // Makes the worker look again at the request it serves (after it was abandoned).
    void wakeUp();
    // Asks the loop to end as soon as it can; wait() for it afterwards.
    void stop();
    // Returns once the loop has ended, at once when it never started.
    void wait();

    bool stopRequested() const { return m_stop.load(); }

private:
    friend class SelectionSession;

    void run();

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
    bool m_running = false;               // guarded by m_mutex: started and not yet returned
    std::condition_variable m_returned;
};

} // namespace quillet::x11
