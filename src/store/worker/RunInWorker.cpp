/*
 * Runs a single function on a worker thread of its own and turns the outcome into a coroutine
 * result. The worker's result, the error port and the ended signal all feed one shared completion.
 * The coroutine waits for it, then disposes of the worker and joins its thread before it answers
 * or rethrows.
 */
#include "store/worker/RunInWorker.h"

#include "store/worker/Completion.h"
#include "store/worker/MessagePorts.h"
#include "store/worker/WorkerEntry.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"
#include "store/worker/WorkerThread.h"

namespace quillet {

QString oneShotWorkerName(const QString &label) {
    return label.isEmpty() ? QStringLiteral("compute") : QStringLiteral("compute:") + label;
}

QCoro::Task<QVariant> runInWorker(WorkerTask task, QVariant argument, QString label) {
    if (!task) throw ArgumentError(QStringLiteral("runInWorker needs a task"));
    const QString name = oneShotWorkerName(label);

    // Whichever comes first settles the call: the task's result, the error it threw, or the
    // worker ending without either.
    Completion<QVariant> answer;
    ReceivePort errorPort(name + QStringLiteral(" errors"), [answer](const QVariant &message) mutable {
        if (isMessageOf<WorkerFailure>(message)) answer.fail(WorkerTaskError(message.value<WorkerFailure>()));
    });
    WorkerThread worker;
    worker.listen([answer](const QVariant &result) mutable { answer.complete(result); });
    QObject::connect(&worker, &WorkerThread::ended, &worker, [answer, &worker]() mutable {
        // markEnded() stores the reason before it emits ended(), so it is set here.
        const WorkerEndedError &reason = *worker.endReason();
        if (reason.cause())
            answer.fail(WorkerTaskError(*reason.cause()));
        else
            answer.fail(reason);
    });

    // A throw from the task skips the reply and escapes the handler, which ends the worker.
    WorkerEntry entry(WorkerEntry::fromFunction(
        [task](const QVariant &message, const WorkerEntry::Reply &reply) { reply(task(message)); }));
    worker.start(entry, name, {.initialMessage = std::move(argument), .errorPort = errorPort.sendPort()});

    QVariant value;
    std::exception_ptr error;
    try {
        value = co_await answer;
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the error is kept until the thread has
        // been joined.
        error = std::current_exception();
    }
    errorPort.close();
    worker.dispose();
    co_await worker.finished();
    if (error) std::rethrow_exception(error);
    co_return value;
}

} // namespace quillet
