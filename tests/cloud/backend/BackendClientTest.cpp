/*
 * Runs the real backend client against a local test backend and checks what it sends, what it
 * stores and which error a caller gets. Tests change the server's behaviour with injected faults,
 * expired tokens or short token lifetimes, then read the recorded requests to see what really went
 * out. A second client on the same session file plays a restart of the program. The fixture
 * captures the log, so that tests can also check that tokens and passwords stay out of it.
 */
#include "cloud/backend/BackendClient.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendError.h"
#include "model/Failure.h"
#include "servers/backend/TestBackend.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace {

// Global because a Qt message handler is a plain function without access to the fixture; SetUp
// empties it for each test.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message) { g_log << message; }

// Starts a backend with one known user and a signed-out client for each test. The backend is
// declared before the client, so the client is destroyed first and its server is still there at
// that moment.
class BackendClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        userId = backend.addUser("ann@example.org", "correct horse", QJsonObject{{"display_name", "Ann"}});
        client = makeClient();
        g_log.clear();
        // Installed last, so the log holds what the test itself caused and not the messages of the
        // setup.
        previousHandler = qInstallMessageHandler(captureLog);
    }
    void TearDown() override { qInstallMessageHandler(previousHandler); }
    // Uses the same session file at each call, so a second client reads what the first one stored,
    // as after a restart.
    std::unique_ptr<BackendClient> makeClient() {
        return std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "Quillet/test",
                                               dir.filePath("session.json"));
    }
    void signIn() { awaitTask(client->signInWithPassword("ann@example.org", "correct horse")); }
    // Looks for the tokens of the session held at the time of the call, and for the password. Once
    // signed out there are no tokens to compare, so call it while the session of interest is still
    // there.
    void expectNoSecretInLog() {
        for (const QString &line : g_log) {
            if (client->session()) {
                EXPECT_FALSE(line.contains(client->session()->accessToken)) << line.toStdString();
                EXPECT_FALSE(line.contains(client->session()->refreshToken)) << line.toStdString();
            }
            EXPECT_FALSE(line.contains("correct horse")) << line.toStdString();
        }
    }

    TestBackend backend;
    QTemporaryDir dir;
    QString userId;
    std::unique_ptr<BackendClient> client;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace

TEST_F(BackendClientTest, SignInStoresTheSessionPrivately) {
    signIn();
    ASSERT_TRUE(client->session());
    EXPECT_EQ(client->currentUserId(), userId);
    const QFileInfo file(dir.filePath("session.json"));
    ASSERT_TRUE(file.exists());
    // The mask keeps the two read bits of group and others; 0 means that neither is set.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // A new client (a restart) finds the session.
    EXPECT_EQ(makeClient()->currentUserId(), userId);
    // The restarted client above got its user from the file without a request of its own, so the
    // last request is still the sign-in.
    const auto request = backend.requests().last();
    EXPECT_EQ(request.query, "grant_type=password");
    EXPECT_EQ(request.header("apikey"), backend.apiKey().toUtf8());
    EXPECT_EQ(request.header("user-agent"), "Quillet/test");
    expectNoSecretInLog();
}

TEST_F(BackendClientTest, WrongPasswordIsTheServersError) {
    try {
        awaitTask(client->signInWithPassword("ann@example.org", "wrong"));
        ADD_FAILURE() << "signed in with a wrong password";
    } catch (const BackendError &e) {
        // The status, the message and the code all come through from the server's answer. An
        // exception of another type would leave the try block and fail the test.
        EXPECT_EQ(e.status(), 400);
        EXPECT_EQ(e.message(), "Invalid login credentials");
        EXPECT_EQ(e.code(), "invalid_grant");
    }
    EXPECT_FALSE(client->session());
}

TEST_F(BackendClientTest, SignUpWithAndWithoutASession) {
    // The result tells whether the sign-up also signed the user in: true when the answer carries a
    // session, false when the account was made without one.
    EXPECT_TRUE(awaitTask(client->signUp("bob@example.org", "pw-123456", "Bob")));
    backend.setSignupReturnsSession(false);
    // Has a session file of its own, because the first client has already stored Bob's session in
    // session.json and the check for a missing file would mean nothing there.
    BackendClient second(BackendSettings{backend.url(), backend.apiKey()}, "ua", dir.filePath("second.json"));
    EXPECT_FALSE(awaitTask(second.signUp("cy@example.org", "pw-123456", "Cy")));
    EXPECT_FALSE(second.session());
    EXPECT_FALSE(QFile::exists(dir.filePath("second.json")));
}

TEST_F(BackendClientTest, QueriesAreEncodedAndOwnRowsOnly) {
    signIn();
    const QString otherUser = backend.addUser("zed@example.org", "pw");
    // Put straight into the backend, past the client, so there is a foreign row that a select must
    // not bring back.
    backend.insertRow("clipboard_items",
                      QJsonObject{{"userId", otherUser}, {"deviceId", "x"}, {"modified", "2024-03-01T10:00:00.000Z"}});
    const QJsonArray inserted = awaitTask(client->insert(
        "clipboard_items",
        JsonObject{
            {"userId", userId}, {"deviceId", "a&b+c"}, {"modified", "2024-03-01T10:00:00.000Z"}, {"text", "mine"}}));
    ASSERT_EQ(inserted.size(), 1);
    // Read as a 64-bit integer, the type that updateById is given below.
    const qint64 id = inserted[0].toObject().value("id").toInteger();
    EXPECT_GT(id, 0);

    TableQuery query("clipboard_items");
    // The filter value holds characters with a meaning in a URL. Left as they are, "&" would begin
    // a new parameter, "+" could be read as a space and "#" would cut the query off; so "a&b+c #1"
    // has to travel as a%26b%2Bc%20%231. The row's own device is "a&b+c", without " #1", so neq
    // keeps it.
    query.eq("userId", userId).neq("deviceId", "a&b+c #1").orderDescNullsLast("modified").range(0, 50);
    const QJsonArray rows = awaitTask(client->select(query));
    // Compares the whole query, so the order of its parts counts too: columns, filters as they
    // were added, sort order, then range(0, 50) as offset=0 and limit=50.
    EXPECT_EQ(backend.requests().last().query,
              "select=*&userId=eq." + userId +
                  "&deviceId=neq.a%26b%2Bc%20%231&order=modified.desc.nullslast&offset=0&limit=50");
    ASSERT_EQ(rows.size(), 1); // neq matches our row, not the other user's
    EXPECT_EQ(rows[0].toObject().value("text").toString(), "mine");

    awaitTask(client->updateById("clipboard_items", id, JsonObject{{"text", "edited"}}));
    // The update names its row by the id filter alone; the new values are not part of the query.
    EXPECT_EQ(backend.requests().last().query, QStringLiteral("id=eq.%1").arg(id));
    EXPECT_EQ(awaitTask(client->select(TableQuery("clipboard_items")))[0].toObject().value("text").toString(),
              "edited");

    // Another user's row cannot be written.
    EXPECT_THROW(awaitTask(client->insert("clipboard_items", JsonObject{{"userId", otherUser}})), BackendError);
}

TEST_F(BackendClientTest, AnExpiredTokenIsRefreshedOnceAndTheRequestRepeated) {
    signIn();
    const QString before = client->session()->accessToken;
    // Ends the tokens at the server while the client still takes its own for valid. The request
    // therefore goes out, is answered with 401, and is repeated with a new token; the caller sees
    // just the user.
    backend.expireAccessTokens();
    const QJsonObject user = awaitTask(client->getUser());
    EXPECT_EQ(user.value("id").toString(), userId);
    EXPECT_NE(client->session()->accessToken, before);
    expectNoSecretInLog();

    // A token about to end is refreshed before the request.
    backend.setTokenLifetime(5);
    signIn();
    // Forgets the sign-in, so that the first recorded request is the first one getUser causes.
    backend.clearRequests();
    awaitTask(client->getUser());
    // At least the refresh and the user request itself.
    ASSERT_GE(backend.requests().size(), 2);
    EXPECT_EQ(backend.requests().first().query, "grant_type=refresh_token");
}

// The backend takes a refresh token once: requests that find the session ending together share
// one refresh, whether they see it before sending or from a 401 answer.
TEST_F(BackendClientTest, RequestsAtTheEndOfASessionShareOneRefresh) {
    // Counts the refreshes since the last clearRequests; each comparison adds 0 or 1.
    const auto refreshes = [this] {
        int n = 0;
        for (const auto &request : backend.requests()) n += request.query == "grant_type=refresh_token";
        return n;
    };
    struct Case {
        const char *name;
        bool endedAtTheServer; // else about to end: refreshed before sending
    };
    for (const Case &c : {Case{"about to end", false}, Case{"ended at the server", true}}) {
        SCOPED_TRACE(c.name);
        // Set before the sign-in, which issues the token. An hour keeps the client from refreshing
        // early, so the second case can reach the 401 path; 5 seconds brings about the early
        // refresh.
        backend.setTokenLifetime(c.endedAtTheServer ? 3600 : 5);
        signIn();
        if (c.endedAtTheServer) backend.expireAccessTokens();
        backend.clearRequests();
        // The tasks start at once; all three are under way before the first answer comes.
        QCoro::Task<QJsonObject> first = client->getUser();
        // Created before any task is awaited; awaiting the first here would finish its refresh and
        // leave nothing to share.
        QCoro::Task<QJsonArray> second = client->select(TableQuery("clipboard_items"));
        QCoro::Task<QJsonObject> third = client->getUser();
        EXPECT_EQ(awaitTask(std::move(first)).value("id").toString(), userId);
        EXPECT_NO_THROW(awaitTask(std::move(second)));
        EXPECT_EQ(awaitTask(std::move(third)).value("id").toString(), userId);
        // Three calls and one refresh. With a refresh per call, the second would present a refresh
        // token that is already used up.
        EXPECT_EQ(refreshes(), 1);
        // The shared session is the stored one, and it refreshes again later.
        EXPECT_EQ(makeClient()->session()->refreshToken, client->session()->refreshToken);
        // The count is not cleared in between, so one more refresh makes it 2. This fails if the
        // shared refresh were kept and handed out again after it ended.
        backend.expireAccessTokens();
        EXPECT_NO_THROW(awaitTask(client->getUser()));
        EXPECT_EQ(refreshes(), 2);
    }
    expectNoSecretInLog();
}

TEST_F(BackendClientTest, CallsWaitingForAFailedRefreshGetItsError) {
    signIn();
    backend.expireAccessTokens();
    // Injected after the sign-in, which posts to the same path and would be refused as well.
    backend.injectFault(BackendFault::respond("POST", "/auth/v1/token", 400,
                                              R"({"code":"invalid_grant","message":"Invalid Refresh Token"})"));
    QCoro::Task<QJsonObject> first = client->getUser();
    QCoro::Task<QJsonObject> second = client->getUser();
    // Both tasks are awaited, so each waiting caller is seen to get the error and neither is left
    // hanging.
    EXPECT_THROW(awaitTask(std::move(first)), BackendError);
    EXPECT_THROW(awaitTask(std::move(second)), BackendError);
    int refreshes = 0;
    // The sign-in is recorded too, but its query is grant_type=password, so it does not count.
    for (const auto &request : backend.requests()) refreshes += request.query == "grant_type=refresh_token";
    EXPECT_EQ(refreshes, 1);
    // The next refresh is a new one.
    backend.clearFaults();
    // Works without a new sign-in: the failed refresh has left the session and its refresh token
    // in place.
    EXPECT_EQ(awaitTask(client->getUser()).value("id").toString(), userId);
}

// A client that goes away ends the requests still on their way: a caller waiting for one
// resumes at once with an error, instead of waiting for ever for an answer nobody can read.
TEST_F(BackendClientTest, AClientThatGoesAwayEndsItsRequestsWithAnError) {
    signIn();
    // The backend takes the request but keeps back its answer until releaseHeld, so the call is
    // surely unfinished when the client goes.
    backend.injectFault(BackendFault::hold("GET", "/auth/v1/user"));
    bool ended = false;
    QString error;
    // Notes the moment and the message at which the caller resumes. The lambda captures by
    // reference, and its coroutine uses these captures after it is suspended, so the lambda and
    // the locals must outlive the task.
    const auto watch = [&](QCoro::Task<QJsonObject> asking) -> QCoro::Task<void> {
        try {
            co_await std::move(asking);
        } catch (...) {
            // Has to be called inside the catch block, where the current exception still exists.
            error = Failure::fromCurrentException().message();
        }
        ended = true;
    };
    QCoro::Task<void> watching = watch(client->getUser());
    // Waits until the request has reached the server; before that, destroying the client would
    // test a request that had not arrived yet.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    EXPECT_FALSE(ended);

    client.reset();
    // Checked straight after the reset, with no wait in between: the caller must have been resumed
    // during the destruction itself.
    EXPECT_TRUE(ended) << "the caller still waits";
    EXPECT_EQ(error, "The request was ended: the program is closing");
    // Lets the backend finish with the held request; the caller has already ended and takes
    // nothing from it.
    backend.releaseHeld();
    awaitTask(std::move(watching));
}

TEST_F(BackendClientTest, MetadataIsMerged) {
    signIn();
    // What is sent under "data" comes back in user_metadata. The display name was set when the
    // user was added and is not sent here, so finding it again shows a merge and not a
    // replacement.
    const QJsonObject user = awaitTask(client->updateUser(JsonObject{{"data", JsonObject{{"enc2KeyId", "k1"}}}}));
    const QJsonObject metadata = user.value("user_metadata").toObject();
    EXPECT_EQ(metadata.value("enc2KeyId").toString(), "k1");
    EXPECT_EQ(metadata.value("display_name").toString(), "Ann");
}

TEST_F(BackendClientTest, SignOutClearsTheSessionEvenWhenTheServerFails) {
    signIn();
    backend.injectFault(BackendFault::respond("POST", "/auth/v1/logout", 500, R"({"message":"down"})"));
    // Must not throw despite the 500 answer. The session goes from memory and from disk, so a
    // restart is signed out too.
    awaitTask(client->signOut());
    EXPECT_FALSE(client->session());
    EXPECT_FALSE(QFile::exists(dir.filePath("session.json")));
    EXPECT_FALSE(makeClient()->session());
}

TEST_F(BackendClientTest, NoServerMeansNoInternet) {
    // Listens for a moment to get a free port from the system, then closes it, so that a
    // connection to this port is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    BackendClient offline(BackendSettings{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), "key"}, "ua", {});
    try {
        awaitTask(offline.signInWithPassword("a@b.c", "pw"));
        // ADD_FAILURE does not throw, so the catch-all below cannot swallow it.
        ADD_FAILURE() << "signed in without a server";
    } catch (...) {
        EXPECT_EQ(Failure::fromCurrentException(), Failure::noInternet());
    }
}

TEST(BackendClientGuard, SecretsTravelOverHttpsOrStayOnThisMachine) {
    struct Case {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://project.example.org", true},
        {"HTTPS://project.example.org", true},
        {"http://127.0.0.1:54321", true},
        {"http://127.8.9.10", true},
        {"http://[::1]:8080", true},
        {"http://localhost:8080", true},
        {"http://LocalHost", true},
        {"http://project.example.org", false},
        {"http://10.0.0.1", false},
        {"http://128.0.0.1", false},
        {"http://[::2]", false},
        {"http://localhost.example.org", false},
        {"http://127.0.0.1.example.org", false},
        {"ftp://127.0.0.1", false},
    };
    // Prints the address on failure, since the line number is the same for all the cases.
    for (const Case &c : cases) EXPECT_EQ(BackendClient::mayCarrySecrets(QUrl(c.url)), c.allowed) << c.url;
}

// Nothing leaves for another host over plain http, signed in or not (every request carries
// the key); the refusal says why before any connection is made.
TEST_F(BackendClientTest, NothingTravelsOverPlainHttpToOtherHosts) {
    signIn();
    // Gives the remote client a stored session, so it starts signed in without having to reach its
    // backend. A copy keeps it apart from the file of the fixture's client.
    QFile::copy(dir.filePath("session.json"), dir.filePath("copy.json"));
    const QString expected = "Refusing to send a request over an unencrypted connection to backend.example.invalid; "
                             "the backend address must start with https://";
    // Turns the outcome into text, so that one comparison tells a refusal from the other endings.
    // BackendError stands for an answer of the server and is caught ahead of the more general
    // Error; its prefix makes it differ from the expected text.
    const auto refused = [&](auto task) {
        try {
            awaitTask(std::move(task));
            return QStringLiteral("sent");
        } catch (const BackendError &e) {
            return QStringLiteral("answered: ") + e.message();
        } catch (const Error &e) {
            return e.message();
        }
    };
    // Names under .invalid are reserved and never resolve. A client that tried to connect would
    // fail with another message, so the exact text shows that the refusal came first.
    BackendClient remote(BackendSettings{QUrl("http://backend.example.invalid"), "key"}, "ua",
                         dir.filePath("copy.json"));
    ASSERT_TRUE(remote.session());
    EXPECT_EQ(refused(remote.getUser()), expected);
    EXPECT_EQ(refused(remote.refreshSession()), expected);
    EXPECT_EQ(refused(remote.select(TableQuery("clipboard_items"))), expected);
    EXPECT_TRUE(remote.session()) << "a refusal is no sign-out";

    BackendClient signedOut(BackendSettings{QUrl("http://backend.example.invalid"), "key"}, "ua", {});
    EXPECT_EQ(refused(signedOut.signInWithPassword("ann@example.org", "correct horse")), expected);
    EXPECT_EQ(refused(signedOut.signUp("ann@example.org", "correct horse", "Ann")), expected);
    EXPECT_EQ(refused(signedOut.resetPasswordForEmail("ann@example.org")), expected);
    // Without a session the public key would go out as the bearer.
    EXPECT_EQ(refused(signedOut.select(TableQuery("clipboard_items"))), expected);
    // The same rule holds for functions, which are called at another path and with a time limit of
    // their own.
    EXPECT_EQ(refused(signedOut.invokeFunction("get_gaccess_token", "GET", std::nullopt, std::chrono::seconds(5))),
              expected);
}

// A backend that sends a request on to another host gets an error back, and the other host
// never sees the key or a token, whatever the request and whether signed in or not; a
// redirect within the backend's own address is followed.
TEST_F(BackendClientTest, TheKeysNeverFollowARedirectToAnotherHost) {
    // A second backend on its own address that records what reaches it; the assertion below makes
    // sure that the two addresses differ.
    TestBackend elsewhere;
    ASSERT_TRUE(elsewhere.start());
    ASSERT_NE(elsewhere.url(), backend.url());
    // The method and path pick the request that the backend redirects, and call makes that
    // request. The two have to match, or the redirect never happens and the case fails as a
    // request that succeeded.
    struct Case {
        const char *name;
        bool signedIn;
        QByteArray method;
        QString path;
        std::function<QCoro::Task<void>(BackendClient &)> call;
    };
    // Brings tasks with different results to one type for the table. The task is a parameter by
    // value, so the coroutine owns it for as long as it runs.
    const auto asVoid = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    const Case cases[] = {
        {"select signed out", false, "GET", "/rest/v1/clipboard_items",
         [&](BackendClient &c) { return asVoid(c.select(TableQuery("clipboard_items"))); }},
        {"select", true, "GET", "/rest/v1/clipboard_items",
         [&](BackendClient &c) { return asVoid(c.select(TableQuery("clipboard_items"))); }},
        {"insert", true, "POST", "/rest/v1/clipboard_items",
         [&](BackendClient &c) {
             return asVoid(c.insert("clipboard_items", JsonObject{{"text", "t"}}));
         }},
        {"update", true, "PATCH", "/rest/v1/clipboard_items",
         [&](BackendClient &c) {
             // Needs no wrapper, as updateById already gives a task without a result.
             return c.updateById("clipboard_items", 1, JsonObject{{"text", "t"}});
         }},
        {"user", true, "GET", "/auth/v1/user", [&](BackendClient &c) { return asVoid(c.getUser()); }},
        {"function", true, "POST", "/functions/v1/get_gaccess_token",
         [&](BackendClient &c) {
             return asVoid(
                 c.invokeFunction("get_gaccess_token", "POST", QJsonObject{{"code", "4/x"}}, std::chrono::seconds(10)));
         }},
        {"sign-in", false, "POST", "/auth/v1/token",
         [&](BackendClient &c) { return asVoid(c.signInWithPassword("ann@example.org", "correct horse")); }},
        {"refresh", true, "POST", "/auth/v1/token", [&](BackendClient &c) { return asVoid(c.refreshSession()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Begins each case from a known state, since the client is shared and the case before may
        // have left it signed in.
        awaitTask(client->signOut());
        if (c.signedIn) signIn();
        // Taken after the sign-in, so it is the token this case would send; empty when signed out.
        const QString token = client->session() ? client->session()->accessToken : QString();
        elsewhere.clearRequests();
        backend.clearFaults();
        // By the HTTP rules 307 and 308 repeat the method and the body, so a followed sign-in
        // would hand over the password; after 301, 302 and 303 a client may go on with a GET,
        // which could still carry the key in its headers.
        for (const int status : {301, 302, 303, 307, 308}) {
            SCOPED_TRACE(status);
            // Comes after the sign-in of the case, because the sign-in and refresh cases redirect
            // the very path that signIn uses.
            backend.injectFault(BackendFault::redirect(c.method, c.path, elsewhere.url(), status));
            try {
                awaitTask(c.call(*client));
                ADD_FAILURE() << "the redirected request succeeded";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), "The backend sent the request on to another address (" +
                                           elsewhere.url().toString() + "); it was not followed");
            }
            // Removes this redirect before the next status is tried, so that two of them never
            // compete for the same request.
            backend.clearFaults();
        }
        // Nothing should have arrived, as the check after the loop demands. If something did, this
        // loop tells which secret went with it.
        for (const auto &request : elsewhere.requests()) {
            EXPECT_TRUE(request.header("apikey").isEmpty()) << request.path.toStdString();
            EXPECT_TRUE(request.header("Authorization").isEmpty()) << request.path.toStdString();
            // Every body contains the empty string, so a signed-out case would fail here without a
            // leak.
            if (!token.isEmpty()) {
                EXPECT_FALSE(request.body.contains(token.toUtf8()));
            }
            EXPECT_FALSE(request.body.contains("correct horse"));
        }
        EXPECT_TRUE(elsewhere.requests().isEmpty());
        // Holds in both directions: a signed-in case keeps its session, and the redirected sign-in
        // creates none.
        EXPECT_EQ(client->session().has_value(), c.signedIn) << "a refused redirect changes no session";
    }

    // Within the backend's own address the redirect is followed, with the key and the token.
    signIn();
    QUrl moved = backend.url();
    // Another path on the same address. The redirect is for a table that exists just as a path
    // here, and the last recorded request shows where the client ended up.
    moved.setPath("/rest/v1/clipboard_items");
    backend.injectFault(BackendFault::redirect("GET", "/rest/v1/old_items", moved));
    backend.clearRequests();
    EXPECT_NO_THROW(awaitTask(client->select(TableQuery("old_items"))));
    ASSERT_FALSE(backend.requests().isEmpty());
    // Both requests are recorded by the same backend: the first is the one that was redirected,
    // the last the one that followed it.
    EXPECT_EQ(backend.requests().first().path, "/rest/v1/old_items");
    EXPECT_EQ(backend.requests().last().path, "/rest/v1/clipboard_items");
    EXPECT_EQ(backend.requests().last().header("apikey"), backend.apiKey().toUtf8());
    EXPECT_EQ(backend.requests().last().header("Authorization"), "Bearer " + client->session()->accessToken.toUtf8());
    expectNoSecretInLog();
}

TEST_F(BackendClientTest, PasswordResetThroughADeepLink) {
    awaitTask(client->resetPasswordForEmail("ann@example.org"));
    const auto [code, redirect] = backend.lastRecovery();
    EXPECT_EQ(redirect, "clipboard://auth");
    // The redirect address is encoded as a query value: ":" becomes %3A and each "/" becomes %2F.
    EXPECT_EQ(backend.requests().last().query, "redirect_to=clipboard%3A%2F%2Fauth");
    const BackendClient::Exchange exchange = awaitTask(client->exchangeCodeForSession(code));
    EXPECT_EQ(exchange.event, "passwordRecovery");
    EXPECT_EQ(exchange.session.user.value("id").toString(), userId);
    // A code works once, and only with the verifier of this device.
    EXPECT_THROW(awaitTask(client->exchangeCodeForSession(code)), Error);
    awaitTask(client->resetPasswordForEmail("ann@example.org"));
    // Read before the other client asks, because lastRecovery then gives the code of that later
    // request.
    const QString clientCode = backend.lastRecovery().first;
    BackendClient other(BackendSettings{backend.url(), backend.apiKey()}, "ua", dir.filePath("other.json"));
    awaitTask(other.resetPasswordForEmail("ann@example.org")); // a verifier of its own
    // The other client has a verifier, so it does ask the backend, which refuses the pair; without
    // one it would have failed before sending, with another type of error.
    EXPECT_THROW(awaitTask(other.exchangeCodeForSession(clientCode)), BackendError);
    expectNoSecretInLog();
}

// The verifier of a reset request is kept beside the session, readable by the user only, so a
// link opened after a restart still works; it is used once, a newer request replaces it, and a
// refused code leaves it for the link of that newer request.
TEST_F(BackendClientTest, AResetLinkWorksAfterARestartAndOnlyOnce) {
    // The name follows the session file: session.json gives session.reset-verifier in the same
    // folder.
    const QString verifierFile = dir.filePath("session.reset-verifier");
    awaitTask(client->resetPasswordForEmail("ann@example.org"));
    const QString firstCode = backend.lastRecovery().first;
    ASSERT_TRUE(QFile::exists(verifierFile));
    // Neither group nor others may read or write the file; the mask leaves out the owner's bits.
    EXPECT_EQ(QFileInfo(verifierFile).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              0);
    QFile stored(verifierFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The file holds the bare verifier, with nothing around it, so its content can be searched for
    // in the log below.
    const QByteArray verifier = stored.readAll();
    EXPECT_EQ(verifier.size(), 86);

    // A second request replaces the first verifier: the first link is refused, and the
    // refusal leaves the second link usable, after a restart too.
    client = makeClient();
    awaitTask(client->resetPasswordForEmail("ann@example.org"));
    const QString secondCode = backend.lastRecovery().first;
    client = makeClient();
    // The client can tell that the code is refused but not which request it belonged to, so it
    // must not delete the verifier here; the second link still needs it.
    EXPECT_THROW(awaitTask(client->exchangeCodeForSession(firstCode)), BackendError);
    client = makeClient();
    const BackendClient::Exchange exchange = awaitTask(client->exchangeCodeForSession(secondCode));
    EXPECT_EQ(exchange.event, "passwordRecovery");
    EXPECT_EQ(client->currentUserId(), userId);
    EXPECT_FALSE(QFile::exists(verifierFile)) << "a used verifier is removed";

    // Used once: a later restart finds no verifier, and says so without asking the backend.
    client = makeClient();
    backend.clearRequests();
    try {
        awaitTask(client->exchangeCodeForSession(secondCode));
        ADD_FAILURE() << "a used link was exchanged again";
    } catch (const BackendError &) {
        ADD_FAILURE() << "the backend was asked";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "No password reset was asked for on this device");
    }
    EXPECT_TRUE(backend.requests().isEmpty());
    for (const QString &line : g_log) EXPECT_FALSE(line.contains(QString::fromLatin1(verifier))) << line.toStdString();
    expectNoSecretInLog();
}

// Session times a date cannot hold are refused with a clear error, from the backend's answer
// and from the session file at start (which then starts signed out and keeps the file).
TEST_F(BackendClientTest, SessionTimesOutOfRangeAreRefused) {
    // The member is kept as JSON text and not as a value, so that numbers such as
    // 9223372036854775807 and 1e300 pass through the JSON parser as they would in a real answer.
    struct Case {
        const char *name;
        const char *member; // JSON text of the member that is out of range
        const char *error;
    };
    // Each answer holds one of the two members, so the error has to name that one. The limits are
    // tested one step past the end: 316224000 is 3660 days of 86400 seconds, and 253402300799 is
    // the last second of the year 9999 in UTC.
    const Case cases[] = {
        {"huge lifetime", R"("expires_in":9223372036854775807)",
         R"(The session's "expires_in" is out of range: it must be from 0 to 316224000 seconds)"},
        {"lifetime past ten years", R"("expires_in":316224001)",
         R"(The session's "expires_in" is out of range: it must be from 0 to 316224000 seconds)"},
        {"negative lifetime", R"("expires_in":-9223372036854775807)",
         R"(The session's "expires_in" is out of range: it must be from 0 to 316224000 seconds)"},
        {"huge end", R"("expires_at":9223372036854775807)",
         R"(The session's "expires_at" is out of range: it must be from 0 to 253402300799 seconds)"},
        {"end as a huge double", R"("expires_at":1e300)",
         R"(The session's "expires_at" is out of range: it must be from 0 to 253402300799 seconds)"},
        {"end after the year 9999", R"("expires_at":253402300800)",
         R"(The session's "expires_at" is out of range: it must be from 0 to 253402300799 seconds)"},
        {"end as text", R"("expires_at":"soon")", R"(The session's "expires_at" is not a number)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes serve as parser input, as the backend's answer and as the session file.
        // For the second case they read
        // {"access_token":"tok","token_type":"bearer","expires_in":316224001,"refresh_token":"ref",
        // followed by the user.
        const QByteArray answer = QByteArray(R"({"access_token":"tok","token_type":"bearer",)") + c.member +
                                  R"(,"refresh_token":"ref","user":{"id":")" + userId.toUtf8() +
                                  R"(","email":"ann@example.org"}})";
        try {
            BackendSession::fromJson(QJsonDocument::fromJson(answer).object());
            ADD_FAILURE() << "read";
        } catch (const FormatError &e) {
            EXPECT_EQ(e.message(), c.error);
        }

        // From the backend: the sign-in fails with that error and stores nothing.
        awaitTask(client->signOut());
        // Answers one request with status 200 and the bad session: the request succeeds and the
        // content alone is at fault.
        backend.injectFault(BackendFault::failTimes("POST", "/auth/v1/token", 1, 200, answer));
        try {
            signIn();
            ADD_FAILURE() << "signed in";
        } catch (const FormatError &e) {
            EXPECT_EQ(e.message(), c.error);
        }
        EXPECT_FALSE(client->session());
        EXPECT_FALSE(QFile::exists(dir.filePath("session.json")));

        // From the session file: a start signed out that keeps the file as it was.
        QFile file(dir.filePath("stored.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(answer);
        file.close();
        // Otherwise the message of an earlier case would satisfy the check below.
        g_log.clear();
        BackendClient restarted(BackendSettings{backend.url(), backend.apiKey()}, "ua", dir.filePath("stored.json"));
        // The constructor must not throw on such a file; the program starts signed out and says
        // why in the log.
        EXPECT_FALSE(restarted.session());
        EXPECT_TRUE(g_log.join('\n').contains("The stored session could not be read"))
            << g_log.join('\n').toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Byte for byte the same: the failed read neither deletes nor rewrites the file.
        EXPECT_EQ(file.readAll(), answer);
        file.close();
    }

    // The limits themselves are times a session may have.
    const BackendSession longest = BackendSession::fromJson(QJsonObject{
        {"access_token", "tok"}, {"expires_in", 316224000}, {"expires_at", 253402300799.0}, {"user", QJsonObject{}}});
    EXPECT_EQ(longest.expiresIn, 316224000);
    // With both members present the end comes from expires_at, not from now plus expires_in. In
    // microseconds it is about 2.5e17, which still fits a 64-bit integer.
    EXPECT_EQ(longest.expiresAt.microsecondsSinceEpoch(), 253402300799LL * 1000000);
}

// Version and build are joined by "+", and a missing installer is written as "Unknown Store".
TEST(BackendUserAgent, Text) {
    EXPECT_EQ(backendUserAgent("1.2.0", "7", "linux", "Debian GNU/Linux 12", "de_DE", std::nullopt),
              "Quillet/1.2.0+7 (linux; Debian GNU/Linux 12; de_DE; Installer: Unknown Store)");
    EXPECT_EQ(backendUserAgent("1.2.0", "7", "linux", "x", "en_US", QStringLiteral("Flathub")),
              "Quillet/1.2.0+7 (linux; x; en_US; Installer: Flathub)");
}

TEST_F(BackendClientTest, TheAuthRepositoryViewOfTheAccount) {
    // Built on the fixture's client and not signed in by itself: the sign-in below goes through
    // the client, and the repository sees it at once.
    AuthRepository auth(*client);
    EXPECT_FALSE(auth.currentUser());
    EXPECT_FALSE(auth.signedInUserId());
    signIn();
    const Opt<AuthUser> user = auth.currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, userId);
    EXPECT_EQ(user->email, "ann@example.org");
    EXPECT_EQ(user->displayName, "Ann");
    // The account has no such metadata yet, so the field is empty and not an error.
    EXPECT_FALSE(user->enc1);
    EXPECT_EQ(auth.currentAccessToken(), client->session()->accessToken);

    // The repository hands back a Result where the client would throw, as the failing update
    // further down shows.
    const Result<AuthUser> updated =
        awaitTask(auth.updateUserMetadata(JsonObject{{"enc2KeyId", "key-1"}, {"enc1", "sealed"}}));
    ASSERT_TRUE(updated.isValue());
    EXPECT_EQ(updated.value().enc2KeyId, "key-1");
    EXPECT_EQ(updated.value().displayName, "Ann");

    awaitTask(client->resetPasswordForEmail("ann@example.org"));
    const AuthRepository::LinkOutcome outcome = awaitTask(auth.exchangeAuthLink(backend.lastRecovery().first));
    EXPECT_EQ(outcome.event, "passwordRecovery");
    EXPECT_EQ(outcome.user->userId, userId);

    // The fault covers PUT requests to the user path, so the sign-out after it still goes through.
    backend.injectFault(BackendFault::respond("PUT", "/auth/v1/user", 500, R"({"message":"no"})"));
    EXPECT_TRUE(awaitTask(auth.updateUserMetadata(JsonObject{{"x", "y"}})).isFailure());
    EXPECT_TRUE(awaitTask(auth.signOut()).isValue());
    EXPECT_FALSE(auth.currentUser());

    // A record without an e-mail address is no user.
    EXPECT_THROW(AuthRepository::userFromBackend(QJsonObject{{"id", "u"}}), Error);
    // Metadata that is present but of the wrong type is an error: 5 is not text, and it is not
    // treated as if enc1 were missing.
    EXPECT_THROW(AuthRepository::userFromBackend(
                     QJsonObject{{"id", "u"}, {"email", "e"}, {"user_metadata", QJsonObject{{"enc1", 5}}}}),
                 Error);
}

TEST_F(BackendClientTest, TheDriveTokenFunction) {
    signIn();
    // No drive connected yet: the function's own answer is not retried.
    EXPECT_THROW(awaitTask(client->invokeFunctionWithRetry("get_gaccess_token", "GET", std::nullopt)), BackendError);
    // Sending a code connects the drive. The reply comes back as raw bytes, so the caller parses
    // the JSON.
    const QByteArray exchanged =
        awaitTask(client->invokeFunctionWithRetry("get_gaccess_token", "POST", QJsonObject{{"code", "4/abc"}}));
    EXPECT_TRUE(QJsonDocument::fromJson(exchanged).object().value("access_token").toString().startsWith("drive-"));
    EXPECT_EQ(backend.requests().last().body, R"({"code":"4/abc"})");

    // A slow answer times out per attempt and is tried again.
    backend.clearRequests();
    BackendFault slow =
        BackendFault::delayed("GET", "/functions/v1/get_gaccess_token", std::chrono::milliseconds(1500));
    // Slows the first two answers to 1500 ms against a limit of 400 ms per attempt. Both attempts
    // time out, the third is answered at once, and so at least three requests are recorded.
    slow.times = 2;
    backend.injectFault(slow);
    const QByteArray refreshed = awaitTask(
        client->invokeFunctionWithRetry("get_gaccess_token", "GET", std::nullopt, std::chrono::milliseconds(400)));
    EXPECT_FALSE(QJsonDocument::fromJson(refreshed).object().value("access_token").toString().isEmpty());
    EXPECT_GE(backend.requests().size(), 3);

    // Attempts end at the limit.
    backend.injectFault(
        BackendFault::delayed("GET", "/functions/v1/get_gaccess_token", std::chrono::milliseconds(1500)));
    EXPECT_THROW(awaitTask(client->invokeFunctionWithRetry("get_gaccess_token", "GET", std::nullopt,
                                                           std::chrono::milliseconds(200), 2)),
                 TimeoutError);
    expectNoSecretInLog();
}

TEST(BackendSettings, FromTheEnvironmentOrTheConfigFile) {
    QTemporaryDir dir;
    const QString config = dir.filePath("backend.json");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"supabase_url":"https://project.example.org","supabase_key":"public-key"})");
    file.close();
    // Variables set in the developer's shell would win over the file, so they are removed before
    // the file is tested.
    qunsetenv("SUPABASE_URL");
    qunsetenv("SUPABASE_KEY");
    BackendSettings fromFile = BackendSettings::load(config);
    EXPECT_EQ(fromFile.url, QUrl("https://project.example.org"));
    EXPECT_EQ(fromFile.key, "public-key");
    EXPECT_TRUE(fromFile.isConfigured());

    qputenv("SUPABASE_URL", "https://other.example.org");
    qputenv("SUPABASE_KEY", "env-key");
    // The config file still exists with its own values; the environment comes first for both the
    // address and the key.
    const BackendSettings fromEnv = BackendSettings::load(config);
    EXPECT_EQ(fromEnv.url, QUrl("https://other.example.org"));
    EXPECT_EQ(fromEnv.key, "env-key");
    // The environment belongs to the whole process, so the values must not stay for later tests,
    // nor for the check below.
    qunsetenv("SUPABASE_URL");
    qunsetenv("SUPABASE_KEY");
    // A missing file is not an error at load: the settings are just not configured, which the
    // caller finds out through isConfigured.
    EXPECT_FALSE(BackendSettings::load(dir.filePath("missing.json")).isConfigured());
}
