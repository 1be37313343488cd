/*
 * Checks how the auth holder decides who is using the program, from a flag in the local cache and
 * the session of the backend client. The flag selects local mode and wins over a session; without
 * it a session means a signed-in account, and with neither the user is asked to sign in. The tests
 * set up these two sources, clear states, run one action and compare the states it emitted.
 * Restarts are played by building a new client or holder over the same directory or cache, so what
 * counts then is what was stored. Logout, recovery links and a damaged session file are followed
 * the same way.
 */
#include "AuthTestFixture.h"

#include "store/cache/CacheFlushScheduler.h"

#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

#include <limits>

using namespace quillet;
using namespace quillet::authtest;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;

namespace {

// ---- the start-up check --------------------------------------------------------------------

enum class Flag { absent, off, on };

struct StartUpCase {
    const char *name;
    // With absent the key is not in the cache at all, while off stores false. Start-up treats the
    // two alike, but setLocalSignedIn tells them apart.
    Flag flag;
    bool backendSession;
    // The state expected from the check: local mode, Ann's account, or signed out with the "not
    // logged in" failure.
    enum class Expect { local, authenticated, notLoggedIn } expect;
    friend void PrintTo(const StartUpCase &c, std::ostream *os) { *os << c.name; }
};

class AuthHolderStartUpTest : public AuthFixture, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(AuthHolderStartUpTest, DecidesBetweenLocalModeAccountAndSignIn) {
    const StartUpCase &row = GetParam();
    // Written straight to the cache, as an earlier run would have left it, and not through the
    // holder under test.
    if (row.flag != Flag::absent) cache->setValue(LocalCache::userLocalSignedInKey, row.flag == Flag::on);
    if (row.backendSession) signInAnn();

    auth->checkSession();

    // Exactly one state, also in the rows that sign Ann in beforehand: signing in through the
    // client does not by itself make the holder emit anything.
    ASSERT_EQ(states.size(), 1u);
    switch (row.expect) {
    case StartUpCase::Expect::local:
        EXPECT_EQ(states.back(), AuthState(AuthState::LocalAuthenticated{}));
        EXPECT_TRUE(auth->isLocalUser());
        break;
    case StartUpCase::Expect::authenticated:
        EXPECT_EQ(states.back(), authenticatedWithClientToken(ann()));
        EXPECT_FALSE(auth->isLocalUser());
        break;
    case StartUpCase::Expect::notLoggedIn: {
        EXPECT_EQ(states.back(), unauthenticated(Failure::notLoggedIn()));
        const auto *state = states.back().as<AuthState::Unauthenticated>();
        ASSERT_TRUE(state && state->failure);
        // The text and the code are spelled out because the comparison above uses
        // Failure::notLoggedIn() on both sides and would still pass if that function changed.
        EXPECT_EQ(state->failure->message(), "Not logged in");
        EXPECT_EQ(state->failure->code(), QStringLiteral("not_logged_in"));
        break;
    }
    }
    // Whatever the state, the backend's user is the signed-in user.
    EXPECT_EQ(auth->signedInUserId(), row.backendSession ? Opt<QString>(annId) : std::nullopt);
    // Checking writes nothing.
    EXPECT_EQ(storedFlag().isUndefined(), row.flag == Flag::absent);
}

// The first row sets both sources, flag on and session present, and expects local mode, which
// fixes their order. The other session rows show that a flag that is absent or false leaves the
// decision to the session.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthHolderStartUpTest,
    ::testing::Values(StartUpCase{"flagWinsOverSession", Flag::on, true, StartUpCase::Expect::local},
                      StartUpCase{"flagWithoutSession", Flag::on, false, StartUpCase::Expect::local},
                      StartUpCase{"freshInstallSignedIn", Flag::absent, true, StartUpCase::Expect::authenticated},
                      StartUpCase{"loggedOutThenSignedIn", Flag::off, true, StartUpCase::Expect::authenticated},
                      StartUpCase{"freshInstall", Flag::absent, false, StartUpCase::Expect::notLoggedIn},
                      StartUpCase{"afterLogout", Flag::off, false, StartUpCase::Expect::notLoggedIn}),
    [](const auto &info) { return std::string(info.param.name); });

class AuthHolderTest : public AuthFixture {};

TEST_F(AuthHolderTest, TheChoiceSurvivesARestart) {
    auth->continueWithoutAccount();
    EXPECT_EQ(states, std::vector<AuthState>{AuthState::LocalAuthenticated{}});
    EXPECT_TRUE(auth->isLocalUser());
    // The write has to be finished before the cache is closed, since the cache opened next from
    // the same directory must find the flag.
    awaitTask(cache->whenIdle());
    cache->close();

    std::shared_ptr<LocalCache> reopened = awaitTask(createLocalCache(dir.filePath("cache")));
    // Holders from makeHolder report into the same list, so the state of the first run is dropped
    // before the restarted holder is asked.
    states.clear();
    std::shared_ptr<AuthHolder> restarted = makeHolder(*client, reopened);
    restarted->checkSession();
    EXPECT_EQ(states, std::vector<AuthState>{AuthState::LocalAuthenticated{}});

    // A session kept by the backend client across the restart signs its user in.
    signInAnn();
    // The flag has to go first: left on, it would win over the session and the check would answer
    // local mode again.
    reopened->remove(LocalCache::userLocalSignedInKey);
    // A new client that has not signed in itself, so the user it knows comes from the session the
    // other client kept.
    std::unique_ptr<BackendClient> restartedClient = makeClient();
    states.clear();
    makeHolder(*restartedClient, reopened)->checkSession();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.back(), authenticatedWithClientToken(ann()));
    // Lets the write started by remove() end before the test does.
    awaitTask(reopened->whenIdle());
}

// Counts flushes of the cache to see whether setLocalSignedIn touched it. A call that repeats the
// stored value must cause none.
TEST_F(AuthHolderTest, TheFlagIsWrittenOnlyWhenItChanges) {
    int writes = 0;
    // Declared after writes and so destroyed before it, which ends the connection while the
    // counter that the lambda uses still exists.
    QObject context;
    QObject::connect(&cache->flushScheduler(), &CacheFlushScheduler::flushStarted, &context, [&] { ++writes; });
    struct Step {
        bool value;
        int newWrites;
    };
    // An absent flag differs from false as much as from true.
    const Step steps[] = {{false, 1}, {false, 0}, {true, 1}, {true, 0}, {false, 1}, {true, 1}, {true, 0}};
    // Seven calls cause four writes in all: the first false, because the key was absent, then the
    // changes to true, to false and to true again.
    for (const Step &step : steps) {
        const int before = writes;
        auth->setLocalSignedIn(step.value);
        // Waiting in each turn makes a flush count for the step that caused it; otherwise the
        // flush of one step could be counted in the next or merged with it.
        awaitTask(cache->whenIdle());
        EXPECT_EQ(writes - before, step.newWrites) << "setLocalSignedIn(" << step.value << ")";
        EXPECT_EQ(storedFlag(), QJsonValue(step.value));
    }
    // Setting the flag stores the choice without changing the holder's state; entering local mode
    // with a state change is the work of continueWithoutAccount.
    EXPECT_TRUE(states.empty());
    cache->close();
    std::shared_ptr<LocalCache> reopened = awaitTask(createLocalCache(dir.filePath("cache")));
    // The last step set true, and a cache opened afresh must read that value from disk.
    EXPECT_EQ(reopened->value(LocalCache::userLocalSignedInKey), QJsonValue(true));
}

// Despite its name this query has an effect: when the flag is true it also emits
// LocalAuthenticated. An absent flag and a stored false both answer false and emit nothing. It
// reads the cache at the time of the call, so a value set behind the holder's back counts at once.
TEST_F(AuthHolderTest, IsLocalSignedInEmitsOnlyForTheLocalMode) {
    EXPECT_FALSE(auth->isLocalSignedIn());
    cache->setValue(LocalCache::userLocalSignedInKey, false);
    EXPECT_FALSE(auth->isLocalSignedIn());
    EXPECT_TRUE(states.empty());
    cache->setValue(LocalCache::userLocalSignedInKey, true);
    EXPECT_TRUE(auth->isLocalSignedIn());
    EXPECT_EQ(states, std::vector<AuthState>{AuthState::LocalAuthenticated{}});
}

TEST_F(AuthHolderTest, SignedInUserIdIsTheBackendsWhateverTheState) {
    signInAnn();
    // Puts the holder in local mode while the client keeps Ann's session, the case in which the
    // state and the signed-in user differ.
    auth->continueWithoutAccount();
    EXPECT_TRUE(auth->isLocalUser());
    EXPECT_EQ(auth->signedInUserId(), annId);
    // As the CurrentUser of other holders.
    const std::shared_ptr<CurrentUser> currentUser = auth;
    EXPECT_EQ(currentUser->signedInUserId(), annId);
    auth->emitUnauthenticated(std::nullopt);
    // isLocalUser follows the current state, so it turns false here, while the user id still comes
    // from the client's session, which this call does not end.
    EXPECT_FALSE(auth->isLocalUser());
    EXPECT_EQ(auth->signedInUserId(), annId);
}

// ---- logout --------------------------------------------------------------------------------

struct LogoutCase {
    const char *name;
    // Without a fault the backend handles the logout normally.
    Opt<BackendFault> fault;
    friend void PrintTo(const LogoutCase &c, std::ostream *os) { *os << c.name; }
};

class AuthHolderLogoutTest : public AuthFixture, public ::testing::WithParamInterface<LogoutCase> {};

// The expectations are the same whether the backend confirms, fails or drops the connection: the
// user ends up signed out on this device in any case, and no failure is attached to the final
// state.
TEST_P(AuthHolderLogoutTest, EndsSignedOutWithTheFlagCleared) {
    signInAnn();
    // Copied now because logout removes the session, and the token is needed afterwards to search
    // the log for it.
    const QString token = client->session()->accessToken;
    auth->checkSession();
    // Leaves both sources set, Ann's session and the local flag, so that logout has to clear the
    // two of them. With either one left, the check at the end would not answer "not logged in".
    auth->continueWithoutAccount();
    awaitTask(cache->whenIdle());
    if (GetParam().fault) backend.injectFault(*GetParam().fault);
    // Removes the sign-in requests, so that first() below is the logout request.
    backend.clearRequests();
    states.clear();

    awaitTask(auth->logoutAuth());

    EXPECT_EQ(states, (std::vector<AuthState>{AuthState::Authenticating{}, unauthenticated(std::nullopt)}));
    EXPECT_EQ(storedFlag(), QJsonValue(false));
    EXPECT_FALSE(client->session());
    EXPECT_EQ(auth->signedInUserId(), std::nullopt);
    ASSERT_FALSE(backend.requests().isEmpty());
    EXPECT_EQ(backend.requests().first().path, "/auth/v1/logout");
    expectNotLogged({token, kAnnPassword});

    // The next start asks for a sign-in.
    states.clear();
    auth->checkSession();
    EXPECT_EQ(states, std::vector<AuthState>{unauthenticated(Failure::notLoggedIn())});
}

// The second row gets an answer with an error status, the third gets no answer at all; logout has
// to cope with both kinds of failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthHolderLogoutTest,
    ::testing::Values(LogoutCase{"serverSignsOut", std::nullopt},
                      LogoutCase{"serverFails",
                                 BackendFault::respond("POST", "/auth/v1/logout", 500, R"({"message":"down"})")},
                      LogoutCase{"connectionDropped", BackendFault::drop("POST", "/auth/v1/logout")}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- auth links ----------------------------------------------------------------------------

// The link works in the run that asked for it and in a later one: the reset is asked for, the
// program ends, and the mail's link arrives at the next start.
TEST_F(AuthHolderTest, ARecoveryLinkSignsItsUserInAndOpensThePasswordPage) {
    // The second round swaps the client and the holder between asking for the mail and opening its
    // link, so whatever the exchange needs from the request must have been kept outside the client
    // object.
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        awaitTask(client->resetPasswordForEmail(kAnnEmail));
        const QString code = backend.lastRecovery().first;
        ASSERT_FALSE(code.isEmpty());
        if (restarted) {
            // The holder in auth was built on the client replaced here, so a new holder has to
            // follow at once, before auth is used again.
            client = makeClient();
            auth = makeHolder(*client, cache);
        }
        auth->checkSession();
        states.clear();

        const Result<Opt<QString>> route = awaitTask(auth->handleAuthLink(code));

        ASSERT_TRUE(route.isValue()) << route.failure().message().toStdString();
        EXPECT_EQ(route.value(), QStringLiteral("reset-password"));
        ASSERT_TRUE(client->session());
        EXPECT_EQ(states, std::vector<AuthState>{authenticatedWithClientToken(ann())});
        expectNotLogged({code, client->session()->accessToken});
        // Ends the session, so that the second round also starts signed out and its sign-in can
        // only come from its own link.
        awaitTask(client->signOut());
    }
}

// A link that cannot be used answers a failure that says what to do, and leaves the state as it
// was; one that could not be checked for want of a connection works once the backend answers.
TEST_F(AuthHolderTest, ALinkThatCannotBeUsedSaysWhatToDoAndKeepsTheState) {
    auth->checkSession();
    // Every attempt below is compared with this state, so a prepare function that signs Ann in has
    // to bring the holder back to it.
    const AuthState before = auth->state();
    const QString unknownCode = QStringLiteral("6f1c2a9e-0000-4000-8000-unknown-code");
    const QString askAgain = QStringLiteral("This password reset link can no longer be used. Ask for a new password "
                                            "reset email with \"Forgot your password?\" on the sign-in page.");
    const QString openAgain = QStringLiteral("The password reset link could not be checked because the backend "
                                             "cannot be reached. Open the link again when you are online.");

    struct Attempt {
        const char *name;
        std::function<QString()> prepare; // answers the code to hand over
        // Refers to one of the two texts above, which outlive the array of attempts.
        const QString &message;
        QString code;
    };
    // The order matters for the first row: it must run before any reset is asked for, since the
    // later rows leave a request behind on this device. The second row has such a request but a
    // code the backend does not know. The last two hand over a real code that was already used
    // once.
    const Attempt attempts[] = {
        {"noResetAskedOnThisDevice", [&] { return unknownCode; }, askAgain, "auth-link-unusable"},
        {"unknownCode",
         [&] {
             awaitTask(client->resetPasswordForEmail(kAnnEmail));
             return unknownCode;
         },
         askAgain, "auth-link-unusable"},
        {"codeUsedTwice",
         [&] {
             awaitTask(client->resetPasswordForEmail(kAnnEmail));
             const QString code = backend.lastRecovery().first;
             const Result<Opt<QString>> first = awaitTask(auth->handleAuthLink(code));
             EXPECT_TRUE(first.isValue() && first.value() == QStringLiteral("reset-password"));
             awaitTask(client->signOut());
             // Signing out through the client ends the session, and this brings the holder back to
             // the state saved in before.
             auth->emitUnauthenticated(Failure::notLoggedIn());
             return code;
         },
         askAgain, "auth-link-unusable"},
        {"usedThenAskedAgain",
         [&] {
             awaitTask(client->resetPasswordForEmail(kAnnEmail));
             const QString code = backend.lastRecovery().first;
             const Result<Opt<QString>> first = awaitTask(auth->handleAuthLink(code));
             EXPECT_TRUE(first.isValue());
             awaitTask(client->signOut());
             auth->emitUnauthenticated(Failure::notLoggedIn());
             // A new request gives this device a new verifier; the used code stays used.
             awaitTask(client->resetPasswordForEmail(kAnnEmail));
             return code;
         },
         askAgain, "auth-link-unusable"},
    };
    for (const Attempt &attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        const QString code = attempt.prepare();
        // Cleared after prepare(), which may use a link and sign out itself; its states and log
        // lines are not part of the attempt.
        capturedLog().clear();
        states.clear();

        const Result<Opt<QString>> route = awaitTask(auth->handleAuthLink(code));

        ASSERT_TRUE(route.isFailure());
        EXPECT_EQ(route.failure().message(), attempt.message);
        EXPECT_EQ(route.failure().code(), attempt.code);
        EXPECT_TRUE(states.empty());
        EXPECT_EQ(auth->state(), before);
        // The failure must be noted in the log, but without the code, as the next check demands.
        EXPECT_TRUE(logged("The auth link could not be exchanged")) << capturedLog().join('\n').toStdString();
        expectNotLogged({code});
    }

    // A backend that cannot be reached: the link is left as good as it was.
    awaitTask(client->resetPasswordForEmail(kAnnEmail));
    const QString code = backend.lastRecovery().first;
    // Listening and closing again yields a local port on which nothing answers, so the connection
    // is refused at once and the test needs no outside address.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    // Reads the same session.json as the fixture's client, so it stands for the same device
    // without a connection.
    BackendClient offline(BackendSettings{unreachable, backend.apiKey()}, QStringLiteral("ua"),
                          dir.filePath(QStringLiteral("session.json")));
    const std::shared_ptr<AuthHolder> offlineAuth = makeHolder(offline, cache);
    offlineAuth->checkSession();
    const AuthState offlineBefore = offlineAuth->state();
    states.clear();
    const Result<Opt<QString>> unchecked = awaitTask(offlineAuth->handleAuthLink(code));
    ASSERT_TRUE(unchecked.isFailure());
    EXPECT_EQ(unchecked.failure().message(), openAgain);
    EXPECT_EQ(unchecked.failure().code(), QStringLiteral("auth-link-unchecked"));
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(offlineAuth->state(), offlineBefore);
    // A backend failing in itself leaves the link usable too.
    backend.injectFault(BackendFault::failTimes("POST", "/auth/v1/token", 1, 503, R"({"message":"down"})"));
    // The injected fault covers a single request, this one, so the retry below reaches the normal
    // backend. It goes through the fixture's own holder, not the offline one.
    const Result<Opt<QString>> failedServer = awaitTask(auth->handleAuthLink(code));
    ASSERT_TRUE(failedServer.isFailure());
    // A 503 says nothing about the code itself, so it counts as unchecked, like a lost connection,
    // and not as unusable, which would send the user off to ask for a new mail.
    EXPECT_EQ(failedServer.failure().code(), QStringLiteral("auth-link-unchecked"));
    // Once the backend answers, the same link works.
    const Result<Opt<QString>> retried = awaitTask(auth->handleAuthLink(code));
    ASSERT_TRUE(retried.isValue()) << retried.failure().message().toStdString();
    EXPECT_EQ(retried.value(), QStringLiteral("reset-password"));
    expectNotLogged({code});
}

// A session file whose times are out of range (as a damaged or forged file may have) starts
// the program signed out, with the rest of what it keeps untouched.
TEST_F(AuthHolderTest, ASessionFileWithTimesOutOfRangeStartsSignedOut) {
    signInAnn();
    // An unrelated value in the cache, there to show that a bad session file does not cost the
    // user other settings.
    cache->setValue(QStringLiteral("theme"), QStringLiteral("dark"));
    QFile file(dir.filePath("session.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    for (const char *member : {"expires_at", "expires_in"}) {
        SCOPED_TRACE(member);
        // Each round starts from a copy of the good file, so one member at a time is out of range
        // and the warning can be tied to it.
        QJsonObject damaged = stored;
        // The largest qint64, 9223372036854775807, is a valid JSON number, but adding to it or
        // turning it from seconds into milliseconds would overflow.
        damaged.insert(member, QJsonValue(qint64(std::numeric_limits<qint64>::max())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(damaged).toJson());
        // Closing writes out what is still buffered; the client made next must find the complete
        // file.
        file.close();
        client = makeClient();
        auth = makeHolder(*client, cache);
        states.clear();

        auth->checkSession();

        // The result is the ordinary signed-out state, the same as on a fresh install, and not an
        // error of its own.
        EXPECT_EQ(states, std::vector<AuthState>{unauthenticated(Failure::notLoggedIn())});
        EXPECT_EQ(auth->signedInUserId(), std::nullopt);
        EXPECT_EQ(cache->value(QStringLiteral("theme")).toString(), QStringLiteral("dark"));
        // The log is not cleared between the rounds, but the message names the member, so the line
        // from the first round cannot satisfy the second.
        EXPECT_TRUE(logged(QStringLiteral("The session's \"%1\" is out of range").arg(member)))
            << capturedLog().join('\n').toStdString();
    }
    // Signing in again replaces the damaged file.
    signInAnn();
    // A new client knows the user only if the file written by the sign-in above can be read again,
    // so the id is asked of this one and not of the client that signed in.
    client = makeClient();
    EXPECT_EQ(client->currentUserId(), annId);
}

} // namespace
