#pragma once

#include "clipboard/x11/X11SelectionMessages.h"
#include "store/worker/Completion.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace quillet {

namespace x11 {
class X11SelectionWorker;
} // namespace x11

// Reads the X11 CLIPBOARD selection without blocking the main thread.
//
// Qt converts another program's selection synchronously on the main thread, which stalls
// the whole application while a slow owner thinks and for seconds when it never answers.
// This reader asks on a worker thread of its own instead, with its own connection to the
// display and an invisible window, and answers through coroutines on the main thread.
//
// Requests are served one after the other, in the order they were made; each may wait at
// most its timeout, counted from the call: a request still queued behind a silent owner when
// its time is up fails then too. A request that times out takes the worker's requestor
// window with it, so an owner that answers late, or goes on with a transfer, writes into a
// window that is gone and never into the next answer. Large values come in INCR chunks,
// each within the timeout of
// the one before, up to an overall cap. The selection this very process owns (through QClipboard) reads
// as well, as Qt's main-thread connection answers while the worker waits.
//
// The worker starts with the first request and runs on a one-thread pool of the reader's
// own. It is stopped and waited for, and the pool with it, when the reader is destroyed or
// the application is about to quit; the requests still pending then fail.
// Main thread only.
class X11SelectionReader : public QObject {
    Q_OBJECT

public:
    explicit X11SelectionReader(QObject *parent = nullptr);
    ~X11SelectionReader() override;

    // True when an X display can be opened (DISPLAY is set and reachable).
    static bool available();

    // The atom names of the targets the current owner of CLIPBOARD offers, in its order;
    // empty when nobody owns the selection or the owner will not list them. Throws
    // TimeoutError when the owner does not answer in time, Error when there is no display.
    QCoro::Task<QStringList> targets(std::chrono::milliseconds timeout);

    // The bytes of the selection converted to `target` (an atom name such as "image/png" or
    // "UTF8_STRING"); none when the owner refuses that conversion or nobody owns the
    // selection. Throws like targets(). An incremental transfer that goes on delivering is
    // not cut off by `timeout`: it counts the silence before each chunk, and the whole read
    // ends at `cap` (from the call) at the latest.
    QCoro::Task<std::optional<QByteArray>> read(QString target, std::chrono::milliseconds timeout,
                                                std::chrono::milliseconds cap = kTransferCap);

    // How long a value may take to come in chunks, however steadily they come.
    static constexpr std::chrono::milliseconds kTransferCap{60000};

    // Which change of CLIPBOARD is current: the owner window and the time it took the
    // selection (as XFixes reported it). Equal answers mean the same copy; every new copy
    // gives a new one, even of the same contents. 0 when nobody owns the selection; none
    // when the server cannot tell (no XFixes). Throws like targets().
    QCoro::Task<std::optional<quint64>> currentChange(std::chrono::milliseconds timeout);

    // Stops the worker, waits for it and fails the pending requests; requests made later
    // fail at once. Done by the destructor and at QCoreApplication::aboutToQuit.
    void shutdown();

private:
    struct Pending {
        Completion<x11::SelectionReply> answer;
        std::shared_ptr<std::atomic_bool> abandoned;
        std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>> deadline;
        QString what; // "the targets", "\"image/png\"": for the error texts
        std::chrono::milliseconds timeout;
    };

    Completion<x11::SelectionReply> enqueue(x11::SelectionRequest::Kind kind, const QString &target,
                                            std::chrono::milliseconds timeout, std::chrono::milliseconds cap);
    // Stops the worker there is and makes a new one, not started yet.
    void replaceWorker();
    void startWorker();
    void onReply(x11::SelectionReply reply);
    void expire(quint64 id);

    QThreadPool m_pool; // runs the worker's loop; waited for by shutdown()
    std::unique_ptr<x11::X11SelectionWorker> m_worker;
    std::map<quint64, Pending> m_pending;
    quint64 m_nextId = 1;
    bool m_shutDown = false;
};

} // namespace quillet
