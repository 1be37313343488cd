/*
 * Checks how application events reach their subscribers. Firing only queues an event; the
 * listeners run later from the event loop, subscription by subscription, in the order they were
 * made. Who hears it is settled at delivery, so the tests subscribe, cancel or destroy between
 * firing and delivery. Each test writes to a log and calls deliverPending() before reading it, as
 * nothing has run until then.
 */
#include "ui/common/AppEventBus.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <stdexcept>

using namespace quillet;
using quillet::testsupport::waitUntil;

namespace {

// Runs the event loop until everything posted before this call has been delivered.
void deliverPending() {
    bool reached = false;
    // A queued call goes behind what is already posted, so once it has run, the earlier events
    // have been delivered.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { reached = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return reached; }));
}

// The log is held by reference and must outlive the subscription, so tests declare it first; the
// entry is copied.
AppEventListener record(QStringList &log, const QString &entry) {
    return [&log, entry] { log.append(entry); };
}

TEST(AppEventBusTest, DeliveryIsLaterAndInFiringOrder) {
    QStringList log;
    AppEventSubscription first(searchFocusEventKey, {record(log, "a1"), record(log, "a2")});
    AppEventSubscription second(searchFocusEventKey, {record(log, "b")});

    fireAppEvent(searchFocusEvent);
    EXPECT_TRUE(log.isEmpty()) << "fireAppEvent returns before any listener runs";
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { log.append("other work"); }, Qt::QueuedConnection);
    fireAppEvent(searchFocusEvent);
    deliverPending();

    // The other work sits between the two rounds: each firing keeps its own place in the queue,
    // and the two are not merged.
    EXPECT_EQ(log, QStringList({"a1", "a2", "b", "other work", "a1", "a2", "b"}));
}

TEST(AppEventBusTest, EverySubscriptionHearsEveryEventWhateverItsKey) {
    QStringList log;
    AppEventSubscription search(searchFocusEventKey, {record(log, "search")});
    AppEventSubscription other(AppEventKey{"SOMETHING_ELSE"}, {record(log, "other")});

    // The event matches neither key, and still both subscriptions run: the key does not filter.
    fireAppEvent(AppEvent{"UNKNOWN"});
    deliverPending();

    EXPECT_EQ(log, QStringList({"search", "other"}));
}

TEST(AppEventBusTest, OnlySubscriptionsThatExistAtDeliveryHearAnEvent) {
    QStringList log;
    fireAppEvent(searchFocusEvent); // nobody listens: lost
    deliverPending();
    AppEventSubscription late(searchFocusEventKey, {record(log, "late")});
    deliverPending();
    EXPECT_TRUE(log.isEmpty()) << "an event fired without subscribers is not kept";

    fireAppEvent(searchFocusEvent);
    // Made after the event was fired but before it is delivered, which is early enough to hear it.
    AppEventSubscription beforeDelivery(searchFocusEventKey, {record(log, "before delivery")});
    deliverPending();
    EXPECT_EQ(log, QStringList({"late", "before delivery"}));
}

TEST(AppEventBusTest, ACancelledSubscriptionRunsNothing) {
    QStringList log;
    AppEventSubscription cancelled(searchFocusEventKey, {record(log, "cancelled")});
    auto destroyed =
        std::make_unique<AppEventSubscription>(searchFocusEventKey, QList<AppEventListener>{record(log, "destroyed")});
    AppEventSubscription kept(searchFocusEventKey, {record(log, "kept")});

    fireAppEvent(searchFocusEvent);
    cancelled.cancel(); // fired before, delivered after: still nothing
    // Destroying a subscription has to work like cancel(), also for an event that is already on
    // its way.
    destroyed.reset();
    deliverPending();
    EXPECT_FALSE(cancelled.isActive());
    EXPECT_EQ(log, QStringList({"kept"}));

    fireAppEvent(searchFocusEvent);
    deliverPending();
    EXPECT_EQ(log, QStringList({"kept", "kept"}));
}

TEST(AppEventBusTest, AListenerThatCancelsStopsWhatWouldRunAfterIt) {
    QStringList log;
    // Both pointers are declared before they are filled so that the listener can capture them by
    // reference; it runs at delivery, when both are set.
    std::unique_ptr<AppEventSubscription> self;
    std::unique_ptr<AppEventSubscription> later;
    self = std::make_unique<AppEventSubscription>(searchFocusEventKey, QList<AppEventListener>{[&] {
                                                                                                   log.append("self 1");
                                                                                                   self->cancel();
                                                                                                   later->cancel();
                                                                                               },
                                                                                               record(log, "self 2")});
    later = std::make_unique<AppEventSubscription>(searchFocusEventKey, QList<AppEventListener>{record(log, "later")});

    fireAppEvent(searchFocusEvent);
    deliverPending();
    // Cancelling takes effect in the middle of a delivery, for the rest of the same subscription
    // ("self 2") as well as for the next one.
    EXPECT_EQ(log, QStringList({"self 1"}));
}

TEST(AppEventBusTest, AFailingListenerDoesNotStopTheOthers) {
    QStringList log;
    // The throwing listener comes first, so "next" shows that its own subscription goes on, and
    // "other" that the following one does.
    AppEventSubscription failing(searchFocusEventKey,
                                 {[] { throw std::runtime_error("listener broke"); }, record(log, "next")});
    AppEventSubscription other(searchFocusEventKey, {record(log, "other")});

    fireAppEvent(searchFocusEvent);
    deliverPending();
    EXPECT_EQ(log, QStringList({"next", "other"}));
}

} // namespace
