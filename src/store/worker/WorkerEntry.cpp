/*
 * Drives the worker side from its init function to the end of its session. call() opens a
 * WorkerSession, posts that session's port as the handshake and waits on done(). Meanwhile the
 * session hands each ordinary message back to handle(), which pairs the handler with a reply
 * function.
 */
#include "store/worker/WorkerEntry.h"

#include "model/Errors.h"
#include "store/worker/WorkerMessages.h"
#include "store/worker/WorkerSession.h"

namespace quillet {

namespace {

// A coroutine, so that a throw from the plain handler is stored in the task and surfaces where the
// task is awaited. It takes its parameters by value, so its frame owns them.
QCoro::Task<> runPlainHandler(WorkerEntry::PlainHandler handler, QVariant message, WorkerEntry::Reply reply) {
    handler(message, reply);
    co_return;
}

} // namespace

WorkerEntry::WorkerEntry(Handler handler, QVariantMap initData, InitFunction onInit)
    : m_handler(std::move(handler)), m_initData(std::move(initData)), m_onInit(std::move(onInit)) {
    if (!m_handler) throw ArgumentError(QStringLiteral("A worker entry needs a handler"));
}

WorkerEntry::Handler WorkerEntry::fromFunction(PlainHandler handler) {
    if (!handler) throw ArgumentError(QStringLiteral("A worker entry needs a handler"));
    return [handler = std::move(handler)](QVariant message, Reply reply) {
        return runPlainHandler(handler, std::move(message), std::move(reply));
    };
}

std::unique_ptr<WorkerEntry> WorkerEntry::clone() const { return std::make_unique<WorkerEntry>(*this); }

QCoro::Task<> WorkerEntry::call(SendPort mainPort) const {
    if (m_onInit) co_await m_onInit(m_initData);

    // An error from the init function leaves before this point, so no handshake is sent.
    auto session = std::make_shared<WorkerSession>(*this, mainPort);
    if (!mainPort.post(QVariant::fromValue(WorkerHandshake{session->sendPort()}))) {
        // The main side is gone already: nobody will ever send a message.
        session->close();
        co_return;
    }

    std::exception_ptr failure;
    try {
        co_await session->done();
    } catch (...) {
        failure = std::current_exception();
    }
    session->close();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> WorkerEntry::handle(QVariant message, SendPort mainPort) const {
    // The port is captured by value, so a reply can be sent after this call has returned.
    Reply reply = [mainPort](const QVariant &result) { mainPort.post(result); };
    return runHandler(std::move(message), std::move(reply));
}

QCoro::Task<> WorkerEntry::runHandler(QVariant message, Reply reply) const {
    return m_handler(std::move(message), std::move(reply));
}

} // namespace quillet
