#include "store/cache/CacheWorker.h"

#include "store/cache/CacheCommandServer.h"
#include "store/cache/CacheLogging.h"
#include "store/cache/CacheMessage.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"

#include <QJsonValue>

#include <exception>

namespace quillet {

namespace {

// One per worker thread, for as long as that thread lives.
CacheCommandServer &threadServer() {
    thread_local CacheCommandServer server;
    return server;
}

// The request's answer, or the WorkerFailure of the error it raised.
QVariant serve(const QJsonObject &request) {
    try {
        return QVariant::fromValue(threadServer().serve(request));
    } catch (...) {
        return QVariant::fromValue(describeFailure(std::current_exception()));
    }
}

void serveNotice(const CacheNotice &notice) {
    const QVariant answer = serve(notice.request);
    if (!isMessageOf<WorkerFailure>(answer)) return;
    // Nobody waits for this one, so the log is the only place the failure can go.
    const auto failure = answer.value<WorkerFailure>();
    qCWarning(lcLocalCache).noquote() << "A cache request without reply failed:" << failure.typeName << failure.message;
}

} // namespace

RequestWorkerEntry cacheWorkerEntry() {
    return RequestWorkerEntry(WorkerEntry::fromFunction([](const QVariant &message, const WorkerEntry::Reply &reply) {
        if (isMessageOf<CacheNotice>(message))
            serveNotice(message.value<CacheNotice>());
        else
            reply(serve(message.toJsonObject()));
    }));
}

} // namespace quillet
