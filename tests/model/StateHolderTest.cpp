#include "model/state/StateHolder.h"
#include "model/state/AuthState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

using namespace quillet;

namespace {

class AuthHolderUnderTest : public StateHolder<AuthState> {
public:
    using StateHolder::emitState;
};

struct Recorder {
    QStringList seen;
    void attach(AuthHolderUnderTest &holder) {
        holder.listen([this](const AuthState &previous, const AuthState &current) {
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
    int handle = 0;
    handle = holder.listen([&](const AuthState &, const AuthState &) {
        ++calls;
        holder.unlisten(handle); // a listener may remove itself while being called
    });
    holder.emitState(AuthState::Authenticating{});
    holder.emitState(AuthState::LocalAuthenticated{});
    EXPECT_EQ(calls, 1);
}

TEST(StateHolder, EmissionsFromAWorkerReachListenersOnTheMainThread) {
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);
    AuthHolderUnderTest holder;
    QThread *listenerThread = nullptr;
    holder.listen([&](const AuthState &, const AuthState &) {
        listenerThread = QThread::currentThread();
        app.quit();
    });
    QThread *worker = QThread::create([&] { holder.emitState(AuthState::LocalAuthenticated{}); });
    worker->start();
    app.exec();
    worker->wait();
    delete worker;
    EXPECT_EQ(listenerThread, app.thread());
    EXPECT_TRUE(holder.state().is<AuthState::LocalAuthenticated>());
}
