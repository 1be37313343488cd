/*
 * Checks the ports that carry QVariant messages between threads: a SendPort posts from whichever
 * thread holds it, and the ReceivePort's handler runs on the receiving thread. Delivery is queued,
 * so the tests run the event loop with runUntil before they look at what arrived.
 */
#include "store/worker/MessagePorts.h"

#include "WorkerTestSupport.h"

#include <QThread>

using namespace quillet;
using namespace quillet::test;

TEST(MessagePorts, DeliverInPostingOrderOnTheReceivingThread) {
    QStringList seen;
    QThread *deliveredOn = nullptr;
    ReceivePort port(QStringLiteral("numbers"), [&](const QVariant &message) {
        seen << message.toString();
        deliveredOn = QThread::currentThread();
    });
    const SendPort to = port.sendPort();
    std::unique_ptr<QThread> sender(QThread::create([to] {
        for (int i = 0; i < 5; ++i) to.post(QString::number(i));
    }));
    sender->start();
    // Once the sender has ended, all five posts are made. The handler runs later, on this thread,
    // so `seen` needs no lock.
    sender->wait();

    ASSERT_TRUE(runUntil([&] { return seen.size() == 5; }));
    EXPECT_EQ(seen, QStringList({"0", "1", "2", "3", "4"}));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_EQ(to.name(), QStringLiteral("numbers"));
}

TEST(MessagePorts, ClosingDropsQueuedMessagesAndFailsLaterPosts) {
    QStringList seen;
    ReceivePort port(QStringLiteral("closing"), [&](const QVariant &message) { seen << message.toString(); });
    const SendPort to = port.sendPort();
    EXPECT_TRUE(to.post(QStringLiteral("queued")));
    // No event loop has run since the post above, so that message is still queued; closing must
    // discard it as well as refuse new ones.
    port.close();
    EXPECT_FALSE(to.post(QStringLiteral("late")));
    // A default-constructed SendPort has no receiver, so posting to it reports false too.
    EXPECT_FALSE(SendPort().post(QStringLiteral("nowhere")));

    // A marker through a second port: once it is handled, the queued message was too.
    bool markerSeen = false;
    ReceivePort marker(QStringLiteral("marker"), [&](const QVariant &) { markerSeen = true; });
    marker.sendPort().post(QVariant());
    ASSERT_TRUE(runUntil([&] { return markerSeen; }));
    EXPECT_TRUE(seen.isEmpty());
}

TEST(MessagePorts, ASendPortTravelsInsideMessages) {
    ReceivePort target(QStringLiteral("target"), [](const QVariant &) {});
    const QVariant carried = QVariant::fromValue(target.sendPort());
    ASSERT_TRUE(carried.canConvert<SendPort>());
    // Two handles to the same port compare equal, even after one has been through a QVariant.
    EXPECT_EQ(carried.value<SendPort>(), target.sendPort());
}
