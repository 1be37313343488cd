#pragma once

#include "store/worker/MessagePorts.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace quillet {

// The messages the worker machinery itself sends between the main thread and a worker
// thread. Everything else that crosses is the workers' own traffic, plain QVariant values.

// Main -> worker: close the worker's port; the worker ends once no handler is running.
struct WorkerShutdown {};

// Worker -> main, always the first message: the port the main side sends to.
struct WorkerHandshake {
    SendPort workerPort;
};

// Main -> worker: one request of a RequestWorker.
struct WorkerRequest {
    QString id; // a version-4 UUID, one per request
    QVariant payload;
};

// Worker -> main: the answer to the request with the same id.
struct WorkerReply {
    QString id;
    QVariant result;
};

// Worker -> error port: an error that no handler caught, which ended the worker.
struct WorkerFailure {
    QString typeName; // the Error's typeName(), or "Error" for another exception
    QString message;
};

// Worker -> main, always the last message: the worker thread is about to finish.
struct WorkerEnded {
    std::optional<WorkerFailure> failure; // set when an uncaught error ended it
    bool stopped = false;                 // true when it was stopped from outside (at quit)
};

template <typename T> bool isMessageOf(const QVariant &message) {
    return message.metaType() == QMetaType::fromType<T>();
}

} // namespace quillet

Q_DECLARE_METATYPE(quillet::WorkerShutdown)
Q_DECLARE_METATYPE(quillet::WorkerHandshake)
Q_DECLARE_METATYPE(quillet::WorkerRequest)
Q_DECLARE_METATYPE(quillet::WorkerReply)
Q_DECLARE_METATYPE(quillet::WorkerFailure)
Q_DECLARE_METATYPE(quillet::WorkerEnded)
