#include "store/cache/CacheWorker.h"

#include "model/Errors.h"
#include "store/cache/CacheLogging.h"

#include <exception>

namespace quillet {

void CacheWorker::serve(const CacheMessage &request) {
    CacheMessage reply{request.id, QJsonValue::Null, std::nullopt};
    try {
        reply.data = m_server.serve(request.data.toObject());
    } catch (const Error &error) {
        reply.failure = CacheFailure{error.typeName(), error.message()};
    } catch (const std::exception &error) {
        reply.failure = CacheFailure{QStringLiteral("Error"), QString::fromUtf8(error.what())};
    } catch (...) {
        reply.failure = CacheFailure{QStringLiteral("Error"), QStringLiteral("An unknown error")};
    }

    if (request.id != 0) {
        emit replied(reply);
    } else if (reply.failure) {
        // Nobody waits for this one, so the log is the only place the failure can go.
        qCWarning(lcLocalCache).noquote()
            << "A cache request without reply failed:" << reply.failure->typeName << reply.failure->message;
    }
}

} // namespace quillet
