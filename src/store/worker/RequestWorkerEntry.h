#pragma once

#include "store/worker/WorkerEntry.h"

namespace quillet {

// The worker side of a RequestWorker. A WorkerRequest's payload is passed to the handler with
// a reply function that answers that request (a WorkerReply with the same id); any other
// message is passed on unchanged with the plain reply function.
class RequestWorkerEntry : public WorkerEntry {
public:
    using WorkerEntry::WorkerEntry;

    std::unique_ptr<WorkerEntry> clone() const override;
    QCoro::Task<> handle(QVariant message, SendPort mainPort) const override;
};

} // namespace quillet
