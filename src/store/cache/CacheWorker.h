#pragma once

#include "store/cache/CacheCommandServer.h"
#include "store/cache/CacheMessage.h"

#include <QObject>

namespace quillet {

// The object that lives in the cache worker's thread. It serves the requests in arrival
// order, one at a time, and answers each request that wants a reply exactly once, with its
// value or with the error it raised. An error never ends the worker.
class CacheWorker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Worker thread only.
    void serve(const CacheMessage &request);

signals:
    // The reply to a request whose id is not 0.
    void replied(const quillet::CacheMessage &reply);

private:
    CacheCommandServer m_server;
};

} // namespace quillet
