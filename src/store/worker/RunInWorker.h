#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

namespace quillet {

// A task for runInWorker: runs in the worker thread with the argument and answers the result.
using WorkerTask = std::function<QVariant(const QVariant &argument)>;

// "compute" + ":" + label, or "compute" alone for an empty label.
QString oneShotWorkerName(const QString &label);

// Runs one task on a fresh worker thread named oneShotWorkerName(label) and answers its result.
// An error the task throws becomes a WorkerTaskError with the same message and type name.
// Completes only once the worker's thread has finished and been deleted, on success or error.
QCoro::Task<QVariant> runInWorker(WorkerTask task, QVariant argument, QString label = {});

} // namespace quillet
