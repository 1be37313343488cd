/*
 * Unwraps a WorkerRequest, hands its payload to runHandler and leaves other messages to
 * WorkerEntry.
 */
#include "store/worker/RequestWorkerEntry.h"

#include "store/worker/WorkerMessages.h"

namespace quillet {

std::unique_ptr<WorkerEntry> RequestWorkerEntry::clone() const { return std::make_unique<RequestWorkerEntry>(*this); }

QCoro::Task<> RequestWorkerEntry::handle(QVariant message, SendPort mainPort) const {
    if (!isMessageOf<WorkerRequest>(message)) return WorkerEntry::handle(std::move(message), std::move(mainPort));
    auto request = message.value<WorkerRequest>();
    // The id travels back with the result, which lets RequestWorker find the waiting request even
    // when replies arrive out of order.
    Reply reply = [mainPort, id = request.id](const QVariant &result) {
        mainPort.post(QVariant::fromValue(WorkerReply{id, result}));
    };
    return runHandler(std::move(request.payload), std::move(reply));
}

} // namespace quillet
