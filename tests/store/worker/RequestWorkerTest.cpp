/*
 * Drives RequestWorker, which turns messages to a worker thread into awaitable requests and pairs
 * each reply with its request by id. commandEntry supplies a worker that holds, releases or throws
 * on command, which puts the order of replies and the death of the worker under the test's
 * control. The suites cover the pairing, requests that come too early or time out, and what
 * happens to pending requests when the worker ends. Replies come in through the event loop, which
 * awaitTask runs, so nothing is answered between two plain statements of a test.
 */
#include "store/worker/RequestWorker.h"
#include "store/worker/RequestWorkerEntry.h"
#include "store/worker/WorkerMessages.h"
#include "store/worker/WorkerRegistry.h"

#include "WorkerTestSupport.h"

#include <QThread>

using namespace quillet;
using namespace quillet::test;
using namespace std::chrono_literals;

namespace {

using Reply = WorkerEntry::Reply;

// A worker that takes commands as payloads:
//   "hold"         keeps the reply back
//   "release"      answers "released", then answers the held request with "held-result"
//   "throw:<text>" throws Error(<text>)
//   "thread-name"  answers the name of the thread it runs on
//   anything else  answers "echo:" + the command
RequestWorkerEntry commandEntry() {
    // The handler needs state that lasts from one message to the next: "hold" fills the optional
    // and a later "release" empties it again.
    auto held = std::make_shared<std::optional<Reply>>(); // used on the worker thread only
    return RequestWorkerEntry(WorkerEntry::fromFunction([held](const QVariant &payload, const Reply &reply) {
        const QString command = payload.toString();
        if (command == QStringLiteral("hold")) {
            *held = reply;
        } else if (command == QStringLiteral("release")) {
            // Answering this request before the held one is what reverses the finishing order: the
            // request made later completes first.
            reply(QStringLiteral("released"));
            // The first dereference opens the shared_ptr, the second the optional, which gives the
            // Reply to call. With nothing held, "release" answers only itself.
            if (*held) (**held)(QStringLiteral("held-result"));
            held->reset();
        } else if (command.startsWith(QStringLiteral("throw:"))) {
            // mid(6) skips the six characters of "throw:", so "throw:disk full" throws Error("disk
            // full"). The request gets no reply; the uncaught error ends the worker.
            throw Error(command.mid(6));
        } else if (command == QStringLiteral("thread-name")) {
            reply(QThread::currentThread()->objectName());
        } else {
            reply(QStringLiteral("echo:") + command);
        }
    }));
}

// A QCoro task starts at once and runs to its first suspension, so the label is added when the
// inner request completes, not when somebody awaits this task. That is why finishOrder shows the
// order of the replies although the test awaits `first` before `second`. The list is held by
// pointer and must outlive the coroutine.
QCoro::Task<QVariant> noteWhenDone(QCoro::Task<QVariant> request, QString label, QStringList *finishOrder) {
    QVariant result = co_await request;
    *finishOrder << label;
    co_return result;
}

} // namespace

class RequestWorkerReplies : public WorkerTest {};

TEST_F(RequestWorkerReplies, ConcurrentRequestsAnsweredInTheOppositeOrderGetTheirOwnResults) {
    RequestWorker worker;
    worker.start(commandEntry(), QStringLiteral("Pairing"));
    ASSERT_TRUE(awaitTask(worker.ready()));

    QStringList finishOrder;
    auto first = noteWhenDone(worker.request(QStringLiteral("hold")), QStringLiteral("first"), &finishOrder);
    auto second = noteWhenDone(worker.request(QStringLiteral("release")), QStringLiteral("second"), &finishOrder);
    // Both requests are out, and no reply can have been handled, because the event loop has not
    // run since they were made.
    EXPECT_EQ(worker.pendingCount(), 2);

    // This runs the loop until "held-result" is in. "released" was posted before it, so `second`
    // is already complete when it is awaited below.
    EXPECT_EQ(awaitTask(std::move(first)).toString(), QStringLiteral("held-result"));
    EXPECT_EQ(awaitTask(std::move(second)).toString(), QStringLiteral("released"));
    EXPECT_EQ(finishOrder, QStringList({"second", "first"}));
    EXPECT_EQ(worker.pendingCount(), 0);
}

TEST_F(RequestWorkerReplies, TheWorkerThreadCarriesTheDebugNameOfItsWorker) {
    RequestWorker worker;
    worker.start(commandEntry(), QStringLiteral("SyncWorker"));
    ASSERT_TRUE(awaitTask(worker.ready()));
    EXPECT_EQ(awaitTask(worker.request(QStringLiteral("thread-name"))).toString(),
              QStringLiteral("Worker: SyncWorker"));
    // The registry lists the thread under the same prefixed name, and no other worker is alive.
    EXPECT_EQ(WorkerRegistry::instance().liveNames(), QStringList({"Worker: SyncWorker"}));
}

// Calls handle() directly, without a worker thread, to see the messages as they are posted: a
// WorkerRequest comes back as a WorkerReply with the same id, while a bare message gets a bare
// answer.
TEST_F(RequestWorkerReplies, TheEntryAnswersARequestUnderItsIdAndPassesOtherMessagesOnUnchanged) {
    QList<QVariant> posted;
    ReceivePort mainSide(QStringLiteral("main"), [&](const QVariant &message) { posted << message; });
    RequestWorkerEntry entry(WorkerEntry::fromFunction(
        [](const QVariant &message, const Reply &reply) { reply(QStringLiteral("re:") + message.toString()); }));

    awaitTask(entry.handle(QVariant::fromValue(WorkerRequest{QStringLiteral("id-1"), QStringLiteral("ping")}),
                           mainSide.sendPort()));
    awaitTask(entry.handle(QStringLiteral("plain"), mainSide.sendPort()));
    // The answers go through a port, so they are seen only after the loop has delivered them, not
    // as soon as handle() is done.
    ASSERT_TRUE(runUntil([&] { return posted.size() == 2; }));

    ASSERT_TRUE(isMessageOf<WorkerReply>(posted[0]));
    EXPECT_EQ(posted[0].value<WorkerReply>().id, QStringLiteral("id-1"));
    EXPECT_EQ(posted[0].value<WorkerReply>().result.toString(), QStringLiteral("re:ping"));
    EXPECT_EQ(posted[1].toString(), QStringLiteral("re:plain"));
}

// --- Requests that cannot be answered fail instead of waiting -------------------------------

class RequestWorkerFailures : public WorkerTest {};

TEST_F(RequestWorkerFailures, ARequestBeforeTheHandshakeFailsAtOnce) {
    RequestWorker worker;
    // The error must arrive through the task. request() is evaluated before awaitFailure enters
    // its try block, so a throw from the call itself would escape and fail the test.
    auto beforeStart = awaitFailure<WorkerError>(worker.request(QStringLiteral("x")));
    ASSERT_TRUE(beforeStart);
    EXPECT_EQ(beforeStart->typeName(), QStringLiteral("WorkerError"));

    worker.start(commandEntry(), QStringLiteral("Early"));
    // The handshake is handled by the event loop, which has not run since start().
    auto beforeHandshake = awaitFailure<WorkerError>(worker.request(QStringLiteral("x")));
    ASSERT_TRUE(beforeHandshake);
    EXPECT_EQ(beforeHandshake->typeName(), QStringLiteral("WorkerError"));
    // A refused request leaves nothing behind that would wait for a reply.
    EXPECT_EQ(worker.pendingCount(), 0);
    EXPECT_THROW(worker.listen([](const QVariant &) {}), WorkerError) << "the worker listens to its replies itself";
}

TEST_F(RequestWorkerFailures, TimesOutAndDropsTheReplyThatComesLate) {
    RequestWorker worker;
    worker.start(commandEntry(), QStringLiteral("Slow"));
    ASSERT_TRUE(awaitTask(worker.ready()));

    // The worker keeps this reply back, so only the 20 ms limit can end the request.
    auto timedOut = awaitFailure<TimeoutError>(worker.request(QStringLiteral("hold"), 20ms));
    ASSERT_TRUE(timedOut);
    EXPECT_TRUE(timedOut->message().contains(QStringLiteral("Slow"))) << timedOut->what();
    // The timed-out request is no longer pending, so a reply that comes later finds nothing under
    // its id.
    EXPECT_EQ(worker.pendingCount(), 0);

    // "release" answers itself, then the timed-out request: that late reply is dropped.
    EXPECT_EQ(awaitTask(worker.request(QStringLiteral("release"), 10s)).toString(), QStringLiteral("released"));
    // Replies keep their order, so by the time this one is answered the late one was handled.
    EXPECT_EQ(awaitTask(worker.request(QStringLiteral("after"))).toString(), QStringLiteral("echo:after"));
    EXPECT_EQ(worker.pendingCount(), 0);
    // An unexpected reply is no error: the worker lives on and keeps answering.
    EXPECT_FALSE(worker.hasEnded());
}

// One way for a worker to end, with what the errors of its failed requests must then say.
struct EndCase {
    std::string name;
    // Ends the worker; may answer one more request that must fail the same way.
    std::function<std::optional<QCoro::Task<QVariant>>(RequestWorker &)> end;
    QString reasonPart;
    bool withCause; // the end reason carries the uncaught error
};

class RequestWorkerEnd : public WorkerTestWithCases<EndCase> {};

// The held request is never answered, so only the end of the worker can fail it. Each case ends
// the worker in its own way; the cause then tells an uncaught error, which has one, from a
// deliberate stop, which has none.
TEST_P(RequestWorkerEnd, FailsEveryPendingRequest) {
    RequestWorker worker;
    worker.start(commandEntry(), QStringLiteral("Ending"));
    ASSERT_TRUE(awaitTask(worker.ready()));
    auto held = worker.request(QStringLiteral("hold"));
    ASSERT_EQ(worker.pendingCount(), 1);

    std::optional<QCoro::Task<QVariant>> alsoFailing = GetParam().end(worker);

    auto error = awaitFailure<WorkerEndedError>(std::move(held));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().contains(GetParam().reasonPart)) << error->what();
    EXPECT_EQ(error->cause().has_value(), GetParam().withCause);
    // Set only by the case whose own request brings the worker down. That request must fail with
    // the same reason as the held one.
    if (alsoFailing) {
        auto alsoError = awaitFailure<WorkerEndedError>(std::move(*alsoFailing));
        ASSERT_TRUE(alsoError);
        EXPECT_TRUE(alsoError->message().contains(GetParam().reasonPart)) << alsoError->what();
    }
    EXPECT_EQ(worker.pendingCount(), 0);
    EXPECT_TRUE(worker.hasEnded());

    // A request to an ended worker fails through its task as well, and is not added to the pending
    // ones.
    auto afterEnd = awaitFailure<WorkerEndedError>(worker.request(QStringLiteral("anyone there?")));
    ASSERT_TRUE(afterEnd);
    EXPECT_EQ(worker.pendingCount(), 0);
    awaitTask(worker.finished());
}

INSTANTIATE_TEST_SUITE_P(, RequestWorkerEnd,
                         ::testing::Values(EndCase{"HandlerThrowsOnARequest",
                                                   [](RequestWorker &worker) -> std::optional<QCoro::Task<QVariant>> {
                                                       // Handed back to the test because this request is
                                                       // itself among those that must fail.
                                                       return worker.request(QStringLiteral("throw:disk full"));
                                                   },
                                                   "disk full", true},
                                           EndCase{"HandlerThrowsOnAPlainMessage",
                                                   [](RequestWorker &worker) -> std::optional<QCoro::Task<QVariant>> {
                                                       // A plain message has no reply to wait for, so the
                                                       // error shows only in the held request.
                                                       worker.send(QStringLiteral("throw:disk full"));
                                                       return std::nullopt;
                                                   },
                                                   "disk full", true},
                                           EndCase{"Disposed",
                                                   [](RequestWorker &worker) -> std::optional<QCoro::Task<QVariant>> {
                                                       worker.dispose();
                                                       return std::nullopt;
                                                   },
                                                   "was disposed", false},
                                           EndCase{"StoppedAtQuit",
                                                   [](RequestWorker &) -> std::optional<QCoro::Task<QVariant>> {
                                                       // The worker object is not called here: its requests
                                                       // must fail because the registry stopped its thread.
                                                       WorkerRegistry::instance().stopAll();
                                                       return std::nullopt;
                                                   },
                                                   "was stopped", false}),
                         CaseName());
