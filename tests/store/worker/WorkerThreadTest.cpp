/*
 * Takes WorkerThread through its life: start, handshake, messages in both directions, and an end
 * by finish(), dispose() or an uncaught error. Order matters, because send() works only between
 * the handshake and the end; tests therefore wait for ready(), send from handshakeDone or give
 * start() an initial message. Results reach the single listener on the test's thread, through the
 * event loop or from within finish(). The entries run on the worker thread, so what they do is
 * seen through replies and ports.
 */
#include "store/worker/WorkerThread.h"
#include "store/worker/WorkerEntry.h"
#include "store/worker/WorkerRegistry.h"

#include "WorkerTestSupport.h"

#include <QCoroTimer>
#include <QThread>

using namespace quillet;
using namespace quillet::test;
using namespace std::chrono_literals;

namespace {

using Reply = WorkerEntry::Reply;

// Answers every message with "got:" + its text.
WorkerEntry echoEntry() {
    return WorkerEntry(WorkerEntry::fromFunction(
        [](const QVariant &message, const Reply &reply) { reply(QStringLiteral("got:") + message.toString()); }));
}

// Fills the string that the message handler reads later. The short sleep gives a handshake that
// failed to wait the chance to show: the handler would then answer with an empty greeting.
QCoro::Task<> keepGreeting(std::shared_ptr<QString> greeting, QVariantMap initData) {
    co_await QCoro::sleepFor(1ms); // onInit may suspend; the handshake waits for it
    *greeting = initData.value(QStringLiteral("greeting")).toString();
}

// The co_return is never reached, but it makes this function a coroutine, so the error ends the
// returned task instead of leaving the call directly.
QCoro::Task<> failToInit(QVariantMap) {
    throw FormatError(QStringLiteral("bad input"));
    co_return;
}

} // namespace

// --- The start handshake and the initial message -------------------------------------------

struct HandshakeCase {
    std::string name;
    std::optional<QVariant> initialMessage;
    QStringList expectedResults; // after a "probe" sent once the worker is ready
};

class WorkerThreadHandshake : public WorkerTestWithCases<HandshakeCase> {};

TEST_P(WorkerThreadHandshake, SendsTheInitialMessageExactlyOnceRightAfterIt) {
    QStringList results;
    WorkerThread worker;
    worker.listen([&](const QVariant &message) { results << message.toString(); });
    worker.start(echoEntry(), QStringLiteral("Echo"), {.initialMessage = GetParam().initialMessage});

    ASSERT_TRUE(awaitTask(worker.ready()));
    EXPECT_TRUE(worker.isReady());
    EXPECT_TRUE(awaitTask(worker.ready())) << "ready again, at once";
    // Messages are answered in order, so when the probe's answer is here, a second copy of the
    // initial message sent before it would be in the list too. With "hello" the list must be
    // exactly "got:hello", "got:probe".
    worker.send(QStringLiteral("probe"));
    ASSERT_TRUE(runUntil([&] { return results.contains(QStringLiteral("got:probe")); }));
    EXPECT_EQ(results, GetParam().expectedResults);
}

INSTANTIATE_TEST_SUITE_P(, WorkerThreadHandshake,
                         ::testing::Values(HandshakeCase{"WithInitialMessage",
                                                         QVariant(QStringLiteral("hello")),
                                                         {"got:hello", "got:probe"}},
                                           HandshakeCase{"WithoutInitialMessage", std::nullopt, {"got:probe"}}),
                         CaseName());

class WorkerThreadStart : public WorkerTest {};

TEST_F(WorkerThreadStart, OnInitRunsWithTheInitDataBeforeTheHandshake) {
    auto greeting = std::make_shared<QString>(); // used on the worker thread only
    // Handler and onInit share `greeting`. onInit sets it to "hello " from the init data, and the
    // initial message "world" is then answered with "hello world"; had the message been handled
    // first, the answer would be "world" alone.
    WorkerEntry entry(WorkerEntry::fromFunction([greeting](const QVariant &message, const Reply &reply) {
                          reply(*greeting + message.toString());
                      }),
                      QVariantMap{{QStringLiteral("greeting"), QStringLiteral("hello ")}},
                      [greeting](QVariantMap initData) { return keepGreeting(greeting, std::move(initData)); });
    QStringList results;
    WorkerThread worker;
    worker.listen([&](const QVariant &message) { results << message.toString(); });
    worker.start(entry, QStringLiteral("Greeter"), {.initialMessage = QVariant(QStringLiteral("world"))});

    ASSERT_TRUE(runUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(results, QStringList({"hello world"}));
}

TEST_F(WorkerThreadStart, MisuseFailsWithAnError) {
    WorkerThread worker;
    EXPECT_THROW(worker.send(QStringLiteral("too early")), WorkerError) << "before start";
    worker.listen([](const QVariant &) {});
    EXPECT_THROW(worker.listen([](const QVariant &) {}), WorkerError) << "a second listener";

    worker.start(echoEntry(), QStringLiteral("Strict"));
    // Caught by hand, because the text is checked too: it must point the caller to ready(). The
    // event loop has not run since start(), so the handshake cannot have been handled yet.
    try {
        worker.send(QStringLiteral("too early"));
        ADD_FAILURE() << "send before the handshake must fail";
    } catch (const WorkerError &error) {
        EXPECT_EQ(error.typeName(), QStringLiteral("WorkerError"));
        EXPECT_TRUE(error.message().contains(QStringLiteral("ready()"))) << error.what();
    }
    EXPECT_THROW(worker.start(echoEntry(), QStringLiteral("Strict")), WorkerError) << "a second start";

    worker.dispose();
    // ready() answers false instead of waiting for a handshake that will not come.
    EXPECT_FALSE(awaitTask(worker.ready())) << "disposed before the handshake";
    EXPECT_THROW(worker.send(QStringLiteral("too late")), WorkerEndedError);
    awaitTask(worker.finished());
}

// --- Results -------------------------------------------------------------------------------

class WorkerThreadResults : public WorkerTest {};

TEST_F(WorkerThreadResults, MessagesSentBeforeListenWaitForTheListenerInOrder) {
    // The worker posts to `probe` after its burst of results: both leave the same thread, so
    // once the probe is here, the burst has arrived too.
    bool burstSent = false;
    ReceivePort probe(QStringLiteral("probe"), [&](const QVariant &) { burstSent = true; });
    WorkerEntry entry(WorkerEntry::fromFunction([](const QVariant &message, const Reply &reply) {
        // The initial message is a map with the probe's port and sets off the burst 1, 2, 3. The
        // later "more" is a string, for which toMap() gives an empty map, so it is answered with
        // 4.
        const QVariantMap command = message.toMap();
        if (!command.contains(QStringLiteral("probe"))) {
            reply(4);
            return;
        }
        for (int i = 1; i <= 3; ++i) reply(i);
        command.value(QStringLiteral("probe")).value<SendPort>().post(QVariant());
    }));
    WorkerThread worker;
    worker.start(entry, QStringLiteral("Burst"),
                 {.initialMessage = QVariantMap{{QStringLiteral("probe"), QVariant::fromValue(probe.sendPort())}}});
    // The loop runs here while there is no listener, so the three results arrive and have to be
    // kept.
    ASSERT_TRUE(runUntil([&] { return burstSent; }));

    QList<int> received;
    worker.listen([&](const QVariant &message) { received << message.toInt(); });
    EXPECT_TRUE(received.isEmpty()) << "waiting results come from the event loop, not from inside listen()";
    // Sent while 1, 2 and 3 still wait for delivery: the answer 4 must line up behind them, not
    // overtake them.
    worker.send(QStringLiteral("more"));
    ASSERT_TRUE(runUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received, QList<int>({1, 2, 3, 4}));
}

// --- Finishing: what was sent is handled and answered before finish() returns ---------------

struct FinishCase {
    std::string name;
    // Whether the test awaits ready() before it calls finish().
    bool afterHandshake;
};

class WorkerThreadFinish : public WorkerTestWithCases<FinishCase> {};

TEST_P(WorkerThreadFinish, HandsOnEveryAnswerToWhatWasSentBeforeItReturns) {
    WorkerThread worker;
    QStringList received;
    worker.listen([&](const QVariant &message) { received << message.toString(); });
    // Sent at the handshake: before it, nothing else can be.
    QObject::connect(&worker, &WorkerThread::handshakeDone, &worker, [&] {
        worker.send(QStringLiteral("a"));
        worker.send(QStringLiteral("b"));
    });
    worker.start(echoEntry(), QStringLiteral("Finishing"));
    // Otherwise finish() is called right after start(), when "a" and "b" have not even been sent.
    // It must see the handshake through first, since that is what sends them.
    if (GetParam().afterHandshake) {
        ASSERT_TRUE(awaitTask(worker.ready()));
    }

    worker.finish();

    // The test runs no event loop of its own after finish(), so both answers are here only if
    // finish() handed them on itself.
    EXPECT_EQ(received, QStringList({QStringLiteral("got:a"), QStringLiteral("got:b")}));
    EXPECT_TRUE(worker.hasEnded());
    EXPECT_THROW(worker.send(QStringLiteral("too late")), WorkerEndedError);
    worker.finish(); // again: nothing happens
    awaitTask(worker.finished());
}

INSTANTIATE_TEST_SUITE_P(Moments, WorkerThreadFinish,
                         ::testing::Values(FinishCase{"beforeTheHandshake", false},
                                           FinishCase{"afterTheHandshake", true}),
                         CaseName());

// --- An uncaught error ends the worker -----------------------------------------------------

struct UncaughtCase {
    std::string name;
    // True throws in onInit, before the handshake; false throws in the handler, once a message
    // asks for it.
    bool failInInit;
};

class WorkerThreadUncaughtError : public WorkerTestWithCases<UncaughtCase> {};

TEST_P(WorkerThreadUncaughtError, EndsTheWorkerAndReachesTheErrorPort) {
    // Filled through the error port. The worker object tells of the same failure separately, by
    // its ended signal and endReason().
    std::optional<WorkerFailure> reported;
    ReceivePort errors(QStringLiteral("errors"), [&](const QVariant &message) {
        if (isMessageOf<WorkerFailure>(message)) reported = message.value<WorkerFailure>();
    });
    WorkerEntry entry(WorkerEntry::fromFunction([](const QVariant &message, const Reply &reply) {
                          if (message.toString() == QStringLiteral("explode"))
                              throw FormatError(QStringLiteral("bad input"));
                          reply(message);
                      }),
                      {}, GetParam().failInInit ? WorkerEntry::InitFunction(failToInit) : WorkerEntry::InitFunction());
    WorkerThread worker;
    bool endedEmitted = false;
    QObject::connect(&worker, &WorkerThread::ended, [&] { endedEmitted = true; });
    worker.start(entry, QStringLiteral("Fragile"), {.errorPort = errors.sendPort()});

    const bool ready = awaitTask(worker.ready());
    EXPECT_EQ(ready, !GetParam().failInInit) << "a worker that ends before its handshake is not ready";
    // An init that failed has already ended the worker, so there is nothing to send. Both places
    // throw the same FormatError, which lets the checks below serve both cases.
    if (ready) worker.send(QStringLiteral("explode"));
    // The port message and the signal are separate notices, and the test assumes no order between
    // them, so it waits for both.
    ASSERT_TRUE(runUntil([&] { return reported && endedEmitted; }));

    EXPECT_EQ(reported->typeName, QStringLiteral("FormatError"));
    EXPECT_EQ(reported->message, QStringLiteral("bad input"));
    ASSERT_TRUE(worker.hasEnded());
    ASSERT_TRUE(worker.endReason()->cause());
    // The cause keeps the original message by itself, while the text of the end reason need only
    // contain it.
    EXPECT_EQ(worker.endReason()->cause()->message, QStringLiteral("bad input"));
    EXPECT_TRUE(worker.endReason()->message().contains(QStringLiteral("bad input"))) << worker.endReason()->what();
    EXPECT_THROW(worker.send(QStringLiteral("again")), WorkerEndedError);
    awaitTask(worker.finished());
}

INSTANTIATE_TEST_SUITE_P(, WorkerThreadUncaughtError,
                         ::testing::Values(UncaughtCase{"InTheHandler", false}, UncaughtCase{"InOnInit", true}),
                         CaseName());
