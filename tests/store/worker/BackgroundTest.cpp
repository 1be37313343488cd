/*
 * Hands jobs to runInBackground and checks that they leave the calling thread, that the awaiting
 * coroutine comes back to it, and that the outcome arrives intact, be it a value, nothing or an
 * exception. The tests drive the returned tasks with awaitTask or awaitFailure on their own
 * thread.
 */
#include "store/worker/Background.h"

#include "WorkerTestSupport.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

using namespace quillet;
using namespace quillet::test;

namespace {

// Where the job ran and where the awaiting coroutine went on.
struct Threads {
    QThread *job = nullptr;
    QThread *resumed = nullptr;
};

QCoro::Task<Threads> runAndNote() {
    Threads threads;
    // The lambda asks for the current thread inside the job; the same question after the co_await
    // is answered by the resumed coroutine.
    threads.job = co_await runInBackground([] { return QThread::currentThread(); });
    threads.resumed = QThread::currentThread();
    co_return threads;
}

struct ThrowingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

TEST(RunInBackground, RunsOffTheAwaitingThreadAndResumesOnIt) {
    const Threads threads = awaitTask(runAndNote());
    EXPECT_NE(threads.job, QThread::currentThread());
    EXPECT_EQ(threads.resumed, QThread::currentThread());
}

TEST(RunInBackground, AnswersValuesIncludingMoveOnlyOnes) {
    EXPECT_EQ(awaitTask(runInBackground([] { return QStringLiteral("scanned"); })), QStringLiteral("scanned"));
    // A unique_ptr cannot be copied, so the result has to be moved all the way from the job to the
    // caller.
    std::unique_ptr<int> owned = awaitTask(runInBackground([] { return std::make_unique<int>(42); }));
    ASSERT_TRUE(owned);
    EXPECT_EQ(*owned, 42);
}

TEST(RunInBackground, RunsVoidJobsToTheEnd) {
    // Captured by value, so the flag lives as long as either side needs it; atomic because the job
    // writes it from another thread.
    auto ran = std::make_shared<std::atomic_bool>(false);
    awaitTask(runInBackground([ran] { ran->store(true); }));
    EXPECT_TRUE(ran->load());
}

TEST(RunInBackground, CarriesTheJobsExceptionUnchanged) {
    // Of the job's own type, not a wrapper of the thread pool's.
    auto error = awaitFailure<ThrowingError>(runInBackground([]() -> int { throw ThrowingError("disk full"); }));
    ASSERT_TRUE(error);
    EXPECT_EQ(std::string(error->what()), "disk full");
    // With a void job there is no result to carry, yet the error must still come through.
    auto voidError = awaitFailure<ThrowingError>(runInBackground([] { throw ThrowingError("gone"); }));
    ASSERT_TRUE(voidError);
    EXPECT_EQ(std::string(voidError->what()), "gone");
}
