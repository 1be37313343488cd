/*
 * Drives a DriveSetupHolder against a local test backend and checks the states, failures and
 * requests that come out, from loading stored credentials through token refresh and browser
 * consent to the code exchange. The fixture signs in, then hands the holder a clock read from
 * `now`, timers fired by hand and a fixed consent state, so expiry and time-outs are tested
 * without real waiting. A typical test seeds a credentials row or a backend fault, awaits one
 * holder call, and then compares the current state, the recorded state names and the logged
 * function calls. Since requests and states pile up within a test, they are cleared wherever a
 * later count has to start from zero.
 */
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "cloud/drive/DriveToken.h"
#include "servers/backend/TestBackend.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/SignedInDriveSetup.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <limits>
#include <memory>
#include <vector>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace quillet {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of Failure. With it a failed comparison shows the failure's text instead of raw bytes.
inline void PrintTo(const Failure &f, std::ostream *os) { *os << f.toString().toStdString(); }
} // namespace quillet

namespace {

const QString kFunctionPath = QStringLiteral("/functions/v1/get_gaccess_token");

// Timers the test fires by hand; a timer that was destroyed is gone from `live`.
class ManualTimers {
public:
    // A timer is listed in its owner from start() until it fires or is destroyed. It keeps a plain
    // pointer to the owner, which therefore has to outlive it.
    class Timer : public OneShotTimer {
    public:
        explicit Timer(ManualTimers *owner) : m_owner(owner) {}
        // Does nothing to the list if the timer was never started or has already fired.
        ~Timer() override { std::erase(m_owner->m_live, this); }
        void start(std::chrono::milliseconds interval, std::function<void()> expired) override {
            m_interval = interval;
            m_expired = std::move(expired);
            m_owner->m_live.push_back(this);
        }
        std::chrono::milliseconds interval() const { return m_interval; }
        void fire() {
            // Leaves the list before the callback runs, so the callback sees this timer as
            // finished and a timer started from within it stays listed.
            std::erase(m_owner->m_live, this);
            if (m_expired) m_expired();
        }

    private:
        ManualTimers *m_owner;
        std::chrono::milliseconds m_interval{0};
        std::function<void()> m_expired;
    };

    // The returned factory captures this object, so whoever holds the factory must not outlast it.
    OneShotTimerFactory factory() {
        return [this] { return std::make_unique<Timer>(this); };
    }
    const std::vector<Timer *> &live() const { return m_live; }
    // Works on a copy because firing changes m_live. A callback may destroy another timer of the
    // copy, so each pointer is looked up in the live list before it is dereferenced. Timers
    // started by a callback are not fired in the same round.
    void fireAll() {
        const std::vector<Timer *> running = m_live;
        for (Timer *t : running)
            if (std::find(m_live.begin(), m_live.end(), t) != m_live.end()) t->fire();
    }

private:
    std::vector<Timer *> m_live;
};

// The first cut keeps everything after the first dot, including dots inside the arguments, and the
// second drops all from the opening bracket on. A state printed without brackets comes back as its
// bare name.
QString kind(const DriveSetupState &s) {
    // "DriveSetupState.setupDone(...)" -> "setupDone"
    return s.toString().section(QLatin1Char('.'), 1).section(QLatin1Char('('), 0, 0);
}

// Backend, client, data source, user id and the recorder of opened pages come from the inherited
// set-up. The tests change `now`, `openerWorks` and the backend's faults to steer the holder.
class DriveSetupTest : public ::testing::Test, protected SignedInDriveSetup {
protected:
    void SetUp() override {
        DriveConsentSettings consent;
        consent.authorizationHost = QUrl("https://accounts.example.test");
        consent.clientId = "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example.test";
        consent.redirectPage = QUrl("https://quillet.example.test/drive-connect?from=app");
        // A failed sign-in ends SetUp here, before a holder is built on it.
        ASSERT_NO_FATAL_FAILURE(signIn(consent));
        DriveSetupHolder::Options options;
        // Reads the member at each call, so a test moves the holder's time simply by assigning to
        // `now`.
        options.clock = [this] { return now; };
        options.timers = timers.factory();
        options.newConsentState = [] { return QStringLiteral("our-state-1"); };
        holder = std::make_shared<DriveSetupHolder>(source, options);
        // Records the new state's name on each report, which lets tests compare whole sequences
        // and not just the final state.
        listening = holder->listen([this](const DriveSetupState &, const DriveSetupState &s) { states << kind(s); });
        // Drops the requests made while signing in. Tests that count requests or look at the first
        // one rely on this.
        backend.clearRequests();
    }

    // The method tells the two uses of the function apart: GET refreshes a token, POST exchanges a
    // consent code. Attempts whose connection was dropped count too.
    int functionCalls(const QByteArray &method) const {
        int n = 0;
        for (const auto &r : backend.requests())
            if (r.path == kFunctionPath && r.method == method) ++n;
        return n;
    }
    // A stored token that ends `secondsBeforeEnd` after `now` (negative: already past its end).
    QJsonObject seedTokenEnding(qint64 secondsBeforeEnd, qint64 lifetime = 3600) {
        // Works back from the wanted end to the time of issue. For 400 and a lifetime of 3600 the
        // token was issued 3200 s ago and has 400 s left; for -10 it was issued 3610 s ago and
        // ended 10 s ago.
        const DateTime issued = now.addSeconds(secondsBeforeEnd - lifetime).toUtc();
        return backend.seedDriveToken(userId, issued.toIso8601(), lifetime);
    }
    const DriveSetupState &state() const { return holder->state(); }
    // Outside the error state this gives a placeholder failure, so a comparison fails with
    // readable text instead of dereferencing null.
    Failure failure() const {
        const auto *error = state().as<DriveSetupState::SetupError>();
        return error ? error->failure : Failure(QStringLiteral("not an error state"), QStringLiteral("none"));
    }
    // Empty unless the set-up is done, so a test that needs a real token has to check for
    // emptiness as well.
    QString doneToken() const {
        const auto *done = state().as<DriveSetupState::SetupDone>();
        return done ? done->token.accessToken : QString();
    }

    // Declared before the holder and so destroyed after it: timers the holder still owns take
    // themselves off this list when they die.
    ManualTimers timers;
    DateTime now = DateTime::now();
    std::shared_ptr<DriveSetupHolder> holder;
    QStringList states;
    Subscription listening;
};

TEST_F(DriveSetupTest, AStoredTokenIsUsedUntilThreeHundredSecondsBeforeItsEnd) {
    struct Case {
        // 301 s left is still used and 299 s is refreshed, which brackets the limit; exactly 300
        // is not among the cases. Zero and -200 show that an ended token takes the same path as
        // one about to end.
        qint64 secondsBeforeEnd;
        bool refreshed;
    } cases[] = {{400, false}, {301, false}, {299, true}, {0, true}, {-200, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.secondsBeforeEnd);
        backend.clearRequests();
        const QJsonObject stored = seedTokenEnding(c.secondsBeforeEnd);
        EXPECT_TRUE(awaitTask(holder->loadDriveCredentials()));
        EXPECT_EQ(functionCalls("GET"), c.refreshed ? 1 : 0);
        const QString token = doneToken();
        EXPECT_FALSE(token.isEmpty());
        // Checks both directions at once: without a refresh the token must be the stored one, and
        // after a refresh it must differ from it.
        EXPECT_EQ(token == stored.value("access_token").toString(), !c.refreshed);
    }
}

TEST_F(DriveSetupTest, LoadingReadsTheUsersRowAndGoesThroughFetching) {
    const QJsonObject stored = seedTokenEnding(3000);
    // Leaves just the states of the load below in the list.
    states.clear();
    EXPECT_TRUE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(states, (QStringList{"fetching", "setupDone"}));
    // The row read has to be the first request since SetUp, with no other call ahead of it.
    const testbackend::LoggedRequest request = backend.requests().first();
    EXPECT_EQ(request.path, "/rest/v1/drive_credentials");
    EXPECT_EQ(QUrlQuery(request.query).queryItemValue("select", QUrl::FullyDecoded),
              "access_token,issued_at,expires_in,scopes");
    // `eq.` is the filter operator of the REST interface, so the query is limited to the row of
    // the signed-in user.
    EXPECT_EQ(QUrlQuery(request.query).queryItemValue("userId", QUrl::FullyDecoded), "eq." + userId);
    EXPECT_EQ(QUrlQuery(request.query).queryItemValue("limit"), "1");
    const auto *done = state().as<DriveSetupState::SetupDone>();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->token.expiresIn, 3600);
    EXPECT_EQ(done->token.scopes, QStringList{kDriveAppDataScope});
}

TEST_F(DriveSetupTest, LoadFailuresEndInSetupError) {
    // No credentials row.
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(failure(), Failure::driveNotAvailable());
    EXPECT_EQ(functionCalls("GET"), 0);

    // A refresh that answers a token already inside its last 300 s.
    seedTokenEnding(-10);
    // The refreshed token has 200 s left, under the 300 s limit. The load must fail after that one
    // call and not ask again, or it would loop on short-lived tokens.
    backend.setDriveTokenLifetime(200);
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(failure(), Failure::driveNotAvailable());
    EXPECT_EQ(functionCalls("GET"), 1);

    // Nobody signed in.
    awaitTask(client->signOut());
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(failure(), Failure::notLoggedIn());
}

TEST_F(DriveSetupTest, TheTokenFunctionIsTriedAgainAfterDroppedConnectionsOnly) {
    seedTokenEnding(-10);
    // Two dropped attempts and one that succeeds make the three calls counted below.
    backend.injectFault(BackendFault::dropTimes("GET", kFunctionPath, 2));
    EXPECT_TRUE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(kind(state()), "setupDone");
    EXPECT_EQ(functionCalls("GET"), 3);

    // An answer of the function, even a failing one, is final.
    backend.clearRequests();
    seedTokenEnding(-10);
    // Just one call is set to fail, so a second try would succeed. The error state and the count
    // of 1 together prove that none was made.
    backend.injectFault(BackendFault::failTimes("GET", kFunctionPath, 1, 500));
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(kind(state()), "setupError");
    EXPECT_EQ(functionCalls("GET"), 1);
}

TEST_F(DriveSetupTest, OnlyAFailedConnectionIsTriedAgain) {
    QList<std::chrono::milliseconds> waits;
    // Stands in for the wait between attempts: it notes the back-off asked for and returns zero,
    // so the retries run without delay.
    const auto counting = [&waits](std::chrono::milliseconds backoff) {
        waits << backoff;
        return std::chrono::milliseconds(0);
    };
    struct Case {
        const char *what;
        std::function<Result<DriveAccessToken>()> call;
        int attempts;
    };
    // A backend client of an installation without its settings: nothing can be sent.
    BackendClient unconfigured(BackendSettings{}, "ua", dir.filePath("none.json"));
    DriveCredentialsRemoteDataSource misconfigured(unconfigured, someConsent(), {});
    misconfigured.setRetryWait(counting);
    source->setRetryWait(counting);
    const QList<Case> cases = {
        {"the backend is not configured", [&] { return awaitTask(misconfigured.refreshAccessToken()); }, 1},
        {"the exchange without a configured backend", [&] { return awaitTask(misconfigured.exchangeAuthCode("c")); },
         1},
        {"the function's answer is no token",
         [&] {
             backend.injectFault(BackendFault::malformedJson("GET", kFunctionPath));
             return awaitTask(source->refreshAccessToken());
         },
         1},
        {"the function refuses",
         [&] {
             backend.injectFault(BackendFault::failTimes("GET", kFunctionPath, 1, 403));
             return awaitTask(source->refreshAccessToken());
         },
         1},
        {"every connection drops",
         [&] {
             // The attempt limit equals the number of injected drops, so each attempt fails and
             // the call gives up with two waits between its three attempts.
             source->setMaxAttempts(3);
             backend.injectFault(BackendFault::dropTimes("GET", kFunctionPath, 3));
             return awaitTask(source->refreshAccessToken());
         },
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        waits.clear();
        // Removes what an earlier case injected, so that each call meets just its own fault.
        backend.clearFaults();
        EXPECT_TRUE(c.call().isFailure());
        // A wait lies between two attempts, so a call tried once leaves the list empty.
        EXPECT_EQ(waits.size(), c.attempts - 1);
    }
    // The back-off grows from about 200 ms.
    ASSERT_EQ(waits.size(), 2);
    // The bounds are 200 ms and then 400 ms, each give or take a quarter, so the second wait is
    // about double the first while some spread is allowed.
    EXPECT_GE(waits[0], std::chrono::milliseconds(150));
    EXPECT_LE(waits[0], std::chrono::milliseconds(250));
    EXPECT_GE(waits[1], std::chrono::milliseconds(300));
    EXPECT_LE(waits[1], std::chrono::milliseconds(500));
}

TEST_F(DriveSetupTest, ATokenLifetimeOutOfRangeIsRefused) {
    // Values just outside both ends of the range, then far larger ones up to the limits of qint64,
    // where computing an end time could overflow. They must be refused by a range check and not by
    // the result of such a sum.
    const qint64 lifetimes[] = {-1, kMaxDriveTokenLifetimeSeconds + 1, 9223372036854,
                                std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const qint64 lifetime : lifetimes) {
        SCOPED_TRACE(lifetime);
        // Stored so.
        backend.seedDriveToken(userId, now.toUtc().toIso8601(), lifetime);
        EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
        EXPECT_TRUE(failure().message().contains("out of")) << failure().message().toStdString();
        // A stored lifetime out of range is an error in itself and does not lead to a refresh.
        EXPECT_EQ(functionCalls("GET"), 0);
        // Or answered so by a refresh.
        seedTokenEnding(-10);
        backend.setDriveTokenLifetime(lifetime);
        EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
        EXPECT_TRUE(failure().message().contains("out of")) << failure().message().toStdString();
        // The refresh above made a GET, which would break the next round's expectation of zero.
        backend.clearRequests();
    }
    // The longest lifetime taken.
    backend.setDriveTokenLifetime(3600);
    backend.seedDriveToken(userId, now.toUtc().toIso8601(), kMaxDriveTokenLifetimeSeconds);
    EXPECT_TRUE(awaitTask(holder->loadDriveCredentials()));
}

// The short wait and the life of the consent are separate limits: the first just reports a
// time-out, while the second decides whether an answer still counts. The quarter of an hour is
// inclusive, so 900 s is taken and 901 s is not.
TEST_F(DriveSetupTest, AConsentIsAnsweredWithinFifteenMinutesOrNotAtAll) {
    struct Case {
        std::chrono::seconds after;
        bool taken;
    } cases[] = {{std::chrono::seconds(11), true},
                 {std::chrono::minutes(15), true},
                 {std::chrono::minutes(15) + std::chrono::seconds(1), false},
                 {std::chrono::hours(3), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after.count());
        awaitTask(holder->startDriveConsent());
        timers.fireAll(); // the 10 s wait ran out; a late answer is still taken
        EXPECT_EQ(failure(), Failure::driveTimeout());
        now = now.addSeconds(c.after.count());
        EXPECT_EQ(holder->isConsentOutstanding(), c.taken);
        EXPECT_EQ(holder->acceptConsentAnswer(QStringLiteral("our-state-1")), c.taken);
        // Taken or ended, the consent is closed.
        EXPECT_FALSE(holder->isConsentOutstanding());
        EXPECT_FALSE(holder->acceptConsentAnswer(QStringLiteral("our-state-1")));
        // Setting the clock back does not open it again.
        now = now.addSeconds(-c.after.count());
        // An answer without a state would be taken by any outstanding consent, so its refusal
        // shows that the consent is really closed. The clock is back at its starting value here,
        // ready for the next case.
        EXPECT_FALSE(holder->acceptConsentAnswer(std::nullopt));
    }
}

TEST_F(DriveSetupTest, AValidTokenForATransferIsRefreshedWhenItRunsOut) {
    const QJsonObject stored = seedTokenEnding(1000);
    ASSERT_TRUE(awaitTask(holder->loadDriveCredentials()));
    // With 1000 s left the held token is returned as it is, without a call.
    EXPECT_EQ(awaitTask(holder->getValidAccessToken()), stored.value("access_token").toString());
    EXPECT_EQ(functionCalls("GET"), 0);

    now = now.addSeconds(800); // 200 s before the end
    // Cleared to show that this path reports refreshingToken and not the fetching state of a full
    // load.
    states.clear();
    const Opt<QString> fresh = awaitTask(holder->getValidAccessToken());
    ASSERT_TRUE(fresh);
    EXPECT_NE(*fresh, stored.value("access_token").toString());
    EXPECT_EQ(*fresh, doneToken());
    EXPECT_EQ(states, (QStringList{"refreshingToken", "setupDone"}));

    // Goes past the end of the refreshed token, so another refresh is due, and this one fails.
    now = now.addSeconds(4000);
    backend.injectFault(BackendFault::failTimes("GET", kFunctionPath, 1, 500));
    EXPECT_EQ(awaitTask(holder->getValidAccessToken()), std::nullopt);
    EXPECT_EQ(kind(state()), "setupError");
    // Without a finished set-up there is no token, and nothing is asked.
    backend.clearRequests();
    // The failed refresh left an error state, and from there the call gives nothing without trying
    // the backend. A new load or consent is needed to recover.
    EXPECT_EQ(awaitTask(holder->getValidAccessToken()), std::nullopt);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(DriveSetupTest, TheConsentPageCarriesItsParametersInOrderAndOurState) {
    awaitTask(holder->startDriveConsent());
    ASSERT_EQ(opened.size(), 1);
    const QUrl &page = opened.front();
    EXPECT_EQ(page.scheme(), "https");
    EXPECT_EQ(page.host(), "accounts.example.test");
    EXPECT_EQ(page.path(), "/o/oauth2/v2/auth");
    const QList<QPair<QString, QString>> items = QUrlQuery(page).queryItems(QUrl::FullyDecoded);
    // Compared as a list, so the order of the parameters counts as well as their values.
    const QList<QPair<QString, QString>> expected = {
        {"response_type", "code"},
        {"client_id", "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example.test"},
        {"redirect_uri", "https://quillet.example.test/drive-connect?from=app"},
        {"scope", kDriveAppDataScope},
        {"access_type", "offline"},
        {"prompt", "consent"},
        {"state", "our-state-1"},
    };
    EXPECT_EQ(items, expected);
    // Starting a consent first tries the stored credentials. No row is seeded, so that load ends
    // in setupError, and only then does the state go back to unknown with its waiting flag set.
    EXPECT_EQ(states, (QStringList{"unknown", "fetching", "setupError", "unknown"}));
    EXPECT_TRUE(state().as<DriveSetupState::Unknown>()->waiting);
    // Has to be an ASSERT, as front() on an empty list is undefined.
    ASSERT_EQ(timers.live().size(), 1u);
    EXPECT_EQ(timers.live().front()->interval(), DriveSetupHolder::kConsentWait);
}

TEST_F(DriveSetupTest, StoredCredentialsConnectWithoutTheConsentPage) {
    // 2000 s left is well above the 300 s limit, so the load inside startDriveConsent succeeds
    // without a refresh and the consent steps are skipped.
    seedTokenEnding(2000);
    awaitTask(holder->startDriveConsent());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(kind(state()), "setupDone");
    EXPECT_FALSE(holder->isConsentOutstanding());
    EXPECT_TRUE(timers.live().empty());
}

TEST_F(DriveSetupTest, AConsentPageThatCannotOpenIsAnError) {
    // The opener now reports failure. The holder must then neither start the wait nor keep a
    // consent outstanding, since no answer can come.
    openerWorks = false;
    awaitTask(holder->startDriveConsent());
    EXPECT_EQ(kind(state()), "setupError");
    EXPECT_TRUE(timers.live().empty());
    EXPECT_FALSE(holder->isConsentOutstanding());

    // Without the installation's consent settings nothing is opened at all.
    DriveCredentialsRemoteDataSource unset(*client, DriveConsentSettings{}, [this](QUrl u) -> QCoro::Task<bool> {
        opened.push_back(u);
        co_return true;
    });
    // Emptied so that the check below speaks for the unset source alone.
    opened.clear();
    EXPECT_TRUE(awaitTask(unset.openConsentPage("s")).isFailure());
    EXPECT_TRUE(opened.empty());
    // Nor over plain http to another machine.
    DriveConsentSettings plain{QUrl("http://accounts.example.test"), "id", QUrl("https://r.example.test")};
    DriveCredentialsRemoteDataSource insecure(*client, plain, [this](QUrl u) -> QCoro::Task<bool> {
        opened.push_back(u);
        co_return true;
    });
    EXPECT_TRUE(awaitTask(insecure.openConsentPage("s")).isFailure());
    EXPECT_TRUE(opened.empty());
}

TEST_F(DriveSetupTest, TheWaitTimesOutAndALateAnswerIsStillTakenOnce) {
    awaitTask(holder->startDriveConsent());
    timers.fireAll();
    EXPECT_EQ(failure(), Failure::driveTimeout());

    // Taking the answer closes the consent but does not exchange anything; connectDrive does that
    // as a separate step.
    ASSERT_TRUE(holder->acceptConsentAnswer(QStringLiteral("our-state-1")));
    states.clear();
    // Further scopes beside the app data scope do no harm.
    awaitTask(holder->connectDrive("the-code", {"openid", kDriveAppDataScope}));
    EXPECT_EQ(states, (QStringList{"verifyingCode", "setupDone"}));
    EXPECT_EQ(functionCalls("POST"), 1);
    // Reads the last logged request, so it relies on nothing being sent after the exchange.
    EXPECT_EQ(QJsonDocument::fromJson(backend.requests().last().body).object().value("code").toString(), "the-code");
    // The function stored the credentials: the next load finds them.
    EXPECT_EQ(backend.rows("drive_credentials").size(), 1);
    EXPECT_TRUE(awaitTask(holder->loadDriveCredentials()));

    // The same answer again is refused.
    EXPECT_FALSE(holder->acceptConsentAnswer(QStringLiteral("our-state-1")));
}

TEST_F(DriveSetupTest, ForgedAnswersAreRefused) {
    // No consent asked for.
    EXPECT_FALSE(holder->acceptConsentAnswer(std::nullopt));
    EXPECT_FALSE(holder->acceptConsentAnswer(QStringLiteral("our-state-1")));

    awaitTask(holder->startDriveConsent());
    // Another consent's state is refused and leaves ours outstanding.
    EXPECT_FALSE(holder->acceptConsentAnswer(QStringLiteral("their-state")));
    EXPECT_TRUE(holder->isConsentOutstanding());
    // An answer without a state is taken while ours is outstanding.
    EXPECT_TRUE(holder->acceptConsentAnswer(std::nullopt));
    EXPECT_FALSE(holder->isConsentOutstanding());

    // A logout forgets the consent.
    awaitTask(holder->startDriveConsent());
    holder->resetDriveSetup();
    EXPECT_FALSE(holder->acceptConsentAnswer(QStringLiteral("our-state-1")));
    EXPECT_TRUE(timers.live().empty());
}

TEST_F(DriveSetupTest, AnAnswerWithoutTheAppDataScopeIsNotExchanged) {
    awaitTask(holder->startDriveConsent());
    ASSERT_TRUE(holder->acceptConsentAnswer(QStringLiteral("our-state-1")));
    // Another Drive scope does not stand in for the app data scope, and the code is not sent to
    // the function.
    awaitTask(holder->connectDrive("the-code", {"https://www.googleapis.com/auth/drive.file", "openid"}));
    EXPECT_EQ(failure(), Failure::drivePermissionNotGranted());
    EXPECT_EQ(functionCalls("POST"), 0);
    // This answer does not end the wait: its time-out still follows.
    timers.fireAll();
    EXPECT_EQ(failure(), Failure::driveTimeout());
}

TEST_F(DriveSetupTest, AFailedExchangeIsAConnectionFailure) {
    awaitTask(holder->startDriveConsent());
    ASSERT_TRUE(holder->acceptConsentAnswer(std::nullopt));
    backend.injectFault(BackendFault::failTimes("POST", kFunctionPath, 1, 400, R"({"message":"bad code"})"));
    awaitTask(holder->connectDrive("bad", {kDriveAppDataScope}));
    EXPECT_EQ(failure(), Failure::driveCodeIssue());
    // The exchange was refused by the function, so it is not sent again with the same code.
    EXPECT_EQ(functionCalls("POST"), 1);
}

TEST_F(DriveSetupTest, AnOldTimeOutNeverOverwritesAFinishedSetUp) {
    holder->startDriveWaitTimer();
    holder->startDriveWaitTimer();
    // The first wait was cancelled by the second.
    EXPECT_EQ(timers.live().size(), 1u);
    // No consent was started here: connectDrive does not check for one itself. Matching an answer
    // to its consent is the work of acceptConsentAnswer, which callers have to ask first.
    awaitTask(holder->connectDrive("code", {kDriveAppDataScope}));
    EXPECT_EQ(kind(state()), "setupDone");
    // The timer is gone and not just ignored, so nothing is left that could turn setupDone into a
    // time-out.
    EXPECT_TRUE(timers.live().empty());
}

TEST_F(DriveSetupTest, WaitersGoOnTogetherWhenTheSetUpSettles) {
    seedTokenEnding(2000);
    int released = 0;
    // The coroutines reach `released` and the fixture through this lambda object, so it is kept in
    // a named variable that outlives every task made from it.
    const auto waiter = [&]() -> QCoro::Task<void> {
        co_await holder->waitDriveSettled();
        ++released;
    };
    // Not in progress: on at once.
    awaitTask(waiter());
    EXPECT_EQ(released, 1);

    // The delay keeps the load in flight long enough for both waiters to be suspended on it.
    backend.injectFault(BackendFault::delayed("GET", "/rest/v1/drive_credentials", std::chrono::milliseconds(50)));
    QCoro::Task<bool> loading = holder->loadDriveCredentials();
    // QCoro tasks run at once up to their first suspension, so the state has already changed
    // before anything is awaited. Without this the waiters below would pass straight through.
    ASSERT_EQ(kind(state()), "fetching");
    QCoro::Task<void> first = waiter();
    QCoro::Task<void> second = waiter();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(awaitTask(std::move(loading)));
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // One settled load released both waiters: 1 from before plus 2.
    EXPECT_EQ(released, 3);

    // Waiting for the consent's answer: released by the provider's error answer.
    backend.clearFaults();
    holder->resetDriveSetup();
    openerWorks = true;
    awaitTask(client->signOut()); // no credentials can load, so the consent page opens
    awaitTask(holder->startDriveConsent());
    // Unknown counts as in progress while its waiting flag is set, which is why the third waiter
    // is held although the state is neither fetching nor refreshing.
    ASSERT_TRUE(state().as<DriveSetupState::Unknown>()->waiting);
    QCoro::Task<void> third = waiter();
    EXPECT_EQ(released, 3);
    holder->failDriveSetup("access_denied");
    awaitTask(std::move(third));
    EXPECT_EQ(released, 4);
    EXPECT_EQ(failure().message(), "Failed to setup drive.");
    // The provider's error text travels as the failure's code, while the message stays a fixed
    // one.
    EXPECT_EQ(failure().code(), "access_denied");
}

TEST_F(DriveSetupTest, NoTokenOrCodeReachesTheLog) {
    // Has to exist before the calls below, so that the lines they write are captured.
    LogCapture log("quillet.drive");
    const QJsonObject stored = seedTokenEnding(-10);
    ASSERT_TRUE(awaitTask(holder->loadDriveCredentials()));
    const QString refreshed = doneToken();
    awaitTask(holder->startDriveConsent());
    // Makes the exchange fail, so that the logging of the error path is searched for the code too.
    backend.injectFault(BackendFault::failTimes("POST", kFunctionPath, 1, 400));
    awaitTask(holder->connectDrive("secret-code-42", {kDriveAppDataScope}));
    // The result does not matter here; the call is made for what a refused answer might log.
    holder->acceptConsentAnswer(QStringLiteral("forged"));
    // Covers the stored token, the refreshed one, the consent code and our consent state, each
    // searched for in everything captured.
    for (const QString &secret : {stored.value("access_token").toString(), refreshed, QStringLiteral("secret-code-42"),
                                  QStringLiteral("our-state-1")})
        EXPECT_FALSE(log.joined().contains(secret)) << log.joined().toStdString();
}

} // namespace
