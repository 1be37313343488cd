/*
 * Runs single tasks through runInWorker, each on a worker of its own, and checks what comes back:
 * the task's result, or a WorkerTaskError with the message and type name of what was thrown. One
 * test takes its cases from a table and also checks that no worker is left once the call has
 * answered.
 */
#include "store/worker/RunInWorker.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerRegistry.h"

#include "WorkerTestSupport.h"

#include <QThread>

#include <stdexcept>

using namespace quillet;
using namespace quillet::test;

namespace {

// Answers the name of its thread and the argument.
QVariant whereAndWhat(const QVariant &argument) {
    // The name is read inside the task, so the text shows where it ran: "notes.txt" with the label
    // "Copy File" gives "Worker: compute:Copy File <- notes.txt".
    return QThread::currentThread()->objectName() + QStringLiteral(" <- ") + argument.toString();
}

} // namespace

// Each case sets exactly one of expectedResult and expectedError. The test branches on
// expectedResult alone and reads expectedError without a check, so a case with neither would be
// undefined behaviour.
struct OneShotCase {
    std::string name;
    QString label;
    WorkerTask task;
    std::optional<QString> expectedResult;
    std::optional<WorkerFailure> expectedError;
};

class RunInWorker : public WorkerTestWithCases<OneShotCase> {};

TEST_P(RunInWorker, AnswersTheTaskOutcomeAndLeavesNoThreadBehind) {
    const OneShotCase &c = GetParam();
    QCoro::Task<QVariant> call = runInWorker(c.task, QStringLiteral("notes.txt"), c.label);
    if (c.expectedResult) {
        EXPECT_EQ(awaitTask(std::move(call)).toString(), *c.expectedResult);
    } else {
        auto error = awaitFailure<WorkerTaskError>(std::move(call));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), c.expectedError->message);
        // A FormatError keeps its own type name, while a std::runtime_error is reported as plain
        // "Error".
        EXPECT_EQ(error->typeName(), c.expectedError->typeName);
    }
    // Not only disposed: the thread has finished and has been deleted when the call answers.
    EXPECT_EQ(WorkerRegistry::instance().liveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , RunInWorker,
    ::testing::Values(
        OneShotCase{"ResultOnANamedWorker", QStringLiteral("Copy File"), whereAndWhat,
                    QStringLiteral("Worker: compute:Copy File <- notes.txt"), std::nullopt},
        OneShotCase{"ResultOnAnUnnamedWorker", QString(), whereAndWhat, QStringLiteral("Worker: compute <- notes.txt"),
                    std::nullopt},
        OneShotCase{"ErrorOfTheProgram", QStringLiteral("Copy File"),
                    [](const QVariant &) -> QVariant { throw FormatError(QStringLiteral("disk full")); }, std::nullopt,
                    WorkerFailure{QStringLiteral("FormatError"), QStringLiteral("disk full")}},
        OneShotCase{"ErrorOfTheLibrary", QStringLiteral("Copy File"),
                    [](const QVariant &) -> QVariant { throw std::runtime_error("no space left on device"); },
                    std::nullopt, WorkerFailure{QStringLiteral("Error"), QStringLiteral("no space left on device")}}),
    CaseName());

TEST(OneShotWorkerName, IsComputeWithTheLabel) {
    EXPECT_EQ(oneShotWorkerName(QStringLiteral("Copy File")), QStringLiteral("compute:Copy File"));
    // Without a label the colon goes too, so the name is not "compute:".
    EXPECT_EQ(oneShotWorkerName(QString()), QStringLiteral("compute"));
}
