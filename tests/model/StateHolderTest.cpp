/*
 * Checks how a StateHolder passes state changes to its listeners and how a Subscription controls
 * the life of one listener. Each test emits states through a subclass that opens up emitState,
 * then counts or records the callbacks. A listener gets the previous and the current state, and an
 * emission equal to the current state is dropped, apart from the first. One test emits from a
 * worker thread and needs a running event loop to see the callback arrive on the main thread.
 */
#include "model/state/StateHolder.h"
#include "model/state/AuthState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

using namespace quillet;

namespace {

// Makes emitState public so that the tests can drive the state directly.
class AuthHolderUnderTest : public StateHolder<AuthState> {
public:
    using StateHolder::emitState;
};

// The callback captures this, so a Recorder must stay at one address while it listens. Declared
// after the holder, it is destroyed first, which ends the subscription before the holder goes.
struct Recorder {
    QStringList seen;
    Subscription listening;
    void attach(AuthHolderUnderTest &holder) {
        listening = holder.listen([this](const AuthState &previous, const AuthState &current) {
            seen << previous.toString() + " -> " + current.toString();
        });
    }
};

} // namespace

TEST(StateHolder, PassesOnlyChanges) {
    AuthHolderUnderTest holder;
    Recorder r;
    r.attach(holder);
    // The first emission passes even when it equals the initial state.
    holder.emitState(AuthState());
    holder.emitState(AuthState::Authenticating{});
    holder.emitState(AuthState::Authenticating{});
    holder.emitState(AuthState::Unauthenticated{Failure::noInternet()});
    holder.emitState(AuthState::Unauthenticated{Failure::noInternet()});
    // A freshly built failure is always a new state.
    holder.emitState(AuthState::Unauthenticated{Failure("x")});
    holder.emitState(AuthState::Unauthenticated{Failure("x")});
    // Seven emissions give five entries: the second authenticating() and the second noInternet()
    // are dropped. The last entry has the same text on both sides, because the two "x" failures
    // differ by identity alone.
    EXPECT_EQ(r.seen, QStringList({
                          "AuthState.unknown() -> AuthState.unknown()",
                          "AuthState.unknown() -> AuthState.authenticating()",
                          "AuthState.authenticating() -> AuthState.unauthenticated(failure: Failure(message: No "
                          "internet connection, code: no_internet))",
                          "AuthState.unauthenticated(failure: Failure(message: No internet connection, code: "
                          "no_internet)) -> AuthState.unauthenticated(failure: Failure(message: x, code: null))",
                          "AuthState.unauthenticated(failure: Failure(message: x, code: null)) -> "
                          "AuthState.unauthenticated(failure: Failure(message: x, code: null))",
                      }));
    EXPECT_TRUE(holder.state().is<AuthState::Unauthenticated>());
}

TEST(StateHolder, UnlistenAndListenerChangingListeners) {
    AuthHolderUnderTest holder;
    int calls = 0;
    // Declared ahead of the listener, because the lambda captures it by reference in order to
    // reset it.
    Subscription listening;
    listening = holder.listen([&](const AuthState &, const AuthState &) {
        ++calls;
        listening.reset(); // a listener may remove itself while being called
    });
    holder.emitState(AuthState::Authenticating{});
    holder.emitState(AuthState::LocalAuthenticated{});
    EXPECT_EQ(calls, 1);
}

TEST(StateHolder, EmissionsFromAWorkerReachListenersOnTheMainThread) {
    // QCoreApplication keeps references to argc and argv, so both must outlive app.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);
    AuthHolderUnderTest holder;
    QThread *listenerThread = nullptr;
    const Subscription listening = holder.listen([&](const AuthState &, const AuthState &) {
        listenerThread = QThread::currentThread();
        // Ends app.exec() below. If the callback never arrived, the test would hang there instead
        // of failing.
        app.quit();
    });
    // QThread::create returns a thread that is not yet started and that the caller has to delete.
    QThread *worker = QThread::create([&] { holder.emitState(AuthState::LocalAuthenticated{}); });
    worker->start();
    app.exec();
    // The event loop can end while the worker is still finishing, and destroying a running QThread
    // aborts the program.
    worker->wait();
    delete worker;
    EXPECT_EQ(listenerThread, app.thread());
    EXPECT_TRUE(holder.state().is<AuthState::LocalAuthenticated>());
}

TEST(Subscription, ListensUntilDestroyed) {
    AuthHolderUnderTest holder;
    int calls = 0;
    {
        // The inner block sets the lifetime: its end destroys the subscription and with it the
        // listener.
        const Subscription listening = holder.listen([&](const AuthState &, const AuthState &) { ++calls; });
        holder.emitState(AuthState::Authenticating{});
        EXPECT_EQ(calls, 1);
    }
    holder.emitState(AuthState::LocalAuthenticated{});
    EXPECT_EQ(calls, 1) << "no call after the subscription was destroyed";
}

TEST(Subscription, ResetEndsOnlyItsOwnListener) {
    AuthHolderUnderTest holder;
    int first = 0;
    int second = 0;
    Subscription a = holder.listen([&](const AuthState &, const AuthState &) { ++first; });
    const Subscription b = holder.listen([&](const AuthState &, const AuthState &) { ++second; });
    EXPECT_TRUE(a.active());
    a.reset();
    EXPECT_FALSE(a.active());
    a.reset(); // a second reset does nothing
    holder.emitState(AuthState::Authenticating{});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Subscription, AMovedSubscriptionKeepsListening) {
    AuthHolderUnderTest holder;
    int calls = 0;
    Subscription moved;
    {
        // Destroyed at the end of this block, before the next emission, so the count of 1 there
        // shows that the listener now belongs to moved.
        Subscription original = holder.listen([&](const AuthState &, const AuthState &) { ++calls; });
        moved = std::move(original);
        EXPECT_FALSE(original.active());
    } // the emptied original ends nothing
    holder.emitState(AuthState::Authenticating{});
    EXPECT_EQ(calls, 1);
    Subscription constructed(std::move(moved));
    holder.emitState(AuthState::LocalAuthenticated{});
    EXPECT_EQ(calls, 2);
    // Assigning another subscription ends the one held before.
    int other = 0;
    // The new listener is registered before the assignment drops the old one. The next emission
    // therefore raises other to 1 and leaves calls at 2.
    constructed = holder.listen([&](const AuthState &, const AuthState &) { ++other; });
    holder.emitState(AuthState::Authenticating{});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other, 1);
}

TEST(Subscription, OutlivesItsHolder) {
    int calls = 0;
    // Declared outside the holder's block so that it is still there after the holder is destroyed.
    Subscription listening;
    {
        AuthHolderUnderTest holder;
        listening = holder.listen([&](const AuthState &, const AuthState &) { ++calls; });
        holder.emitState(AuthState::Authenticating{});
    }
    // active() tells whether the subscription has been reset or moved from, not whether its holder
    // still exists.
    EXPECT_TRUE(listening.active());
    listening.reset(); // the holder went first: nothing to remove, nothing touched
    EXPECT_FALSE(listening.active());
    EXPECT_EQ(calls, 1);
}
