#include "clipboard/x11/X11SelectionReader.h"

#include "clipboard/ClipboardLog.h"
#include "clipboard/x11/X11SelectionWorker.h"
#include "model/Errors.h"
#include "store/worker/Background.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <xcb/xcb.h>

#include <utility>

namespace quillet {

using x11::SelectionReply;
using x11::SelectionRequest;

namespace {

// The worker's loop is one long job on the reader's own pool; it returns once the worker is
// stopped or its display went away, and the worker's wait() tells when.
QCoro::Task<> runOffMainThread(std::function<void()> loop, QThreadPool *pool) {
    QCoro::Task<> running = runInBackground(std::move(loop), pool);
    co_await std::move(running);
}

TimeoutError unansweredError(const QString &what, std::chrono::milliseconds timeout) {
    qCDebug(clipboardLog).noquote() << "The clipboard owner did not answer for" << what << "in time";
    return TimeoutError(
        QStringLiteral("The clipboard owner did not answer for %1 within %2 ms").arg(what).arg(timeout.count()));
}
} // namespace

X11SelectionReader::X11SelectionReader(QObject *parent) : QObject(parent) {
    // One loop at a time: a new worker starts only once the one before has returned.
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("X11SelectionReader"));
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &X11SelectionReader::shutdown);
}

X11SelectionReader::~X11SelectionReader() { shutdown(); }

bool X11SelectionReader::available() {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

QCoro::Task<QStringList> X11SelectionReader::targets(std::chrono::milliseconds timeout) {
    const Completion<SelectionReply> answer = enqueue(SelectionRequest::Kind::Targets, QString(), timeout, timeout);
    const SelectionReply reply = co_await answer;
    co_return reply.targets;
}

QCoro::Task<std::optional<QByteArray>> X11SelectionReader::read(QString target, std::chrono::milliseconds timeout,
                                                                std::chrono::milliseconds cap) {
    const Completion<SelectionReply> answer = enqueue(SelectionRequest::Kind::Read, target, timeout, cap);
    const SelectionReply reply = co_await answer;
    if (reply.outcome == SelectionReply::Outcome::Refused) co_return std::nullopt;
    co_return reply.data;
}

QCoro::Task<std::optional<quint64>> X11SelectionReader::currentChange(std::chrono::milliseconds timeout) {
    const Completion<SelectionReply> answer = enqueue(SelectionRequest::Kind::Change, QString(), timeout, timeout);
    const SelectionReply reply = co_await answer;
    co_return reply.change;
}

void X11SelectionReader::shutdown() {
    m_shutDown = true;
    if (m_worker) {
        m_worker->stop();
        m_worker->wait();
        m_worker.reset();
    }
    m_pool.waitForDone();
    // The worker delivers nothing once stopped; replies it posted before are dropped with
    // this object, or find nothing pending in onReply().
    for (auto &[id, pending] : std::exchange(m_pending, {})) {
        pending.answer.fail(Error(
            QStringLiteral("The clipboard reader was shut down before the owner answered for %1").arg(pending.what)));
    }
}

Completion<SelectionReply> X11SelectionReader::enqueue(SelectionRequest::Kind kind, const QString &target,
                                                       std::chrono::milliseconds timeout,
                                                       std::chrono::milliseconds cap) {
    if (m_shutDown) throw Error(QStringLiteral("The clipboard reader has been shut down"));

    SelectionRequest request;
    request.id = m_nextId++;
    request.kind = kind;
    request.target = target;
    const auto now = std::chrono::steady_clock::now();
    request.deadline =
        std::make_shared<std::atomic<std::chrono::steady_clock::rep>>((now + timeout).time_since_epoch().count());
    request.silence = timeout;
    request.cap = now + std::max(cap, timeout);
    request.abandoned = std::make_shared<std::atomic_bool>(false);

    Pending pending;
    pending.abandoned = request.abandoned;
    pending.deadline = request.deadline;
    pending.what = kind == SelectionRequest::Kind::Targets  ? QStringLiteral("its targets")
                   : kind == SelectionRequest::Kind::Change ? QStringLiteral("the current owner")
                                                            : QStringLiteral("\"%1\"").arg(target);
    pending.timeout = timeout;
    const Completion<SelectionReply> answer = pending.answer;
    const quint64 id = request.id;

    // A worker whose display went away has ended; the next request gets a new one, which
    // tries the display again. The new worker takes the request before it starts, so a
    // display it cannot open fails the request instead of dropping it. The reply comes
    // through the event loop, so it cannot come before the request is recorded below.
    if (!m_worker || !m_worker->submit(request)) {
        replaceWorker();
        m_worker->submit(std::move(request));
        startWorker();
    }
    m_pending.emplace(id, std::move(pending));
    // The worker keeps the same deadline; this timer holds the promise even while the
    // worker is busy with an earlier request.
    QTimer::singleShot(std::max(timeout, std::chrono::milliseconds::zero()), Qt::PreciseTimer, this,
                       [this, id] { expire(id); });
    return answer;
}

void X11SelectionReader::replaceWorker() {
    if (m_worker) {
        m_worker->stop();
        m_worker->wait();
    }
    // The worker hands replies over from its own thread; they are queued to this object,
    // which outlives the worker (shutdown() waits for it), so the call is always safe.
    m_worker = std::make_unique<x11::X11SelectionWorker>([this](SelectionReply reply) {
        QMetaObject::invokeMethod(
            this, [this, reply = std::move(reply)]() mutable { onReply(std::move(reply)); }, Qt::QueuedConnection);
    });
}

void X11SelectionReader::startWorker() {
    m_worker->start([pool = &m_pool](std::function<void()> loop) { runOffMainThread(std::move(loop), pool); });
}

void X11SelectionReader::onReply(SelectionReply reply) {
    const auto found = m_pending.find(reply.id);
    if (found == m_pending.end()) return; // already timed out here
    Pending pending = std::move(found->second);
    m_pending.erase(found);

    switch (reply.outcome) {
    case SelectionReply::Outcome::Answered:
    case SelectionReply::Outcome::Refused:
        pending.answer.complete(std::move(reply));
        break;
    case SelectionReply::Outcome::TimedOut:
        pending.answer.fail(unansweredError(pending.what, pending.timeout));
        break;
    case SelectionReply::Outcome::Failed:
        qCWarning(clipboardLog).noquote() << reply.message;
        pending.answer.fail(Error(reply.message));
        break;
    }
}

void X11SelectionReader::expire(quint64 id) {
    const auto found = m_pending.find(id);
    if (found == m_pending.end()) return;
    // A transfer that goes on delivering has moved its deadline on: wait until then.
    const auto due =
        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(found->second.deadline->load()));
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    if (left.count() > 0) {
        QTimer::singleShot(left, Qt::PreciseTimer, this, [this, id] { expire(id); });
        return;
    }
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    // The worker drops it, even halfway through a transfer, and goes on with the next one.
    pending.abandoned->store(true);
    if (m_worker) m_worker->wakeUp();
    pending.answer.fail(unansweredError(pending.what, pending.timeout));
}

} // namespace quillet
