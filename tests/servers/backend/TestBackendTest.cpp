// The test backend answered through real HTTP requests from a QNetworkAccessManager.

#include "servers/backend/TestBackend.h"

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace {

// What send() copies out of a finished reply, so a test can look at it after the reply is gone. A
// connection that closes before a status line leaves `status` at 0, because the missing attribute
// converts to 0; the fault tests rely on that to tell "no answer" from an HTTP error.
struct Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;

    // A body that is not JSON, or is a JSON array, gives an empty object, and lookups in it give
    // empty strings and zeros. A wrong answer therefore shows up as a failed comparison and not as
    // a crash.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    // An error object also reads as an empty array here, so a test that expects no rows has to
    // check the status as well.
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

// Googletest builds a new fixture for each test, so each one starts with a backend of its own:
// empty tables whose ids start at 1, an empty request log, no faults, and the two users from
// SetUp(). Tests that spell out ids such as 1 or {2, 3} depend on this.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes googletest skip the test body, so no test runs against
        // a server that is not listening. The url() used by send() holds a port only after this
        // call.
        ASSERT_TRUE(backend.start());
        // Alice gets metadata and bob none. The sign-in test reads her display name back, and the
        // update test checks that it survives a merge.
        aliceId = backend.addUser(QStringLiteral("alice@example.org"), QStringLiteral("alice-pass"),
                                  QJsonObject{{QStringLiteral("display_name"), QStringLiteral("Alice")}});
        bobId = backend.addUser(QStringLiteral("bob@example.org"), QStringLiteral("bob-pass"));
    }

    // Sends a request and runs the event loop until its answer.
    Answer send(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                const QString &bearer = {}, const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {}) {
        // Path and query are joined as text and parsed as one URL, so callers must percent-encode
        // what needs it: the plus of a zone offset goes in as %2B, a space as %20.
        QNetworkRequest request(QUrl(backend.url().toString() + pathAndQuery));
        request.setRawHeader("apikey", backend.apiKey().toLatin1());
        // Without a bearer the key itself is sent as the token. The backend takes that for a
        // caller who is no user: reads answer 200 with no rows, writes answer 401.
        request.setRawHeader("Authorization", "Bearer " + (bearer.isEmpty() ? backend.apiKey() : bearer).toLatin1());
        if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // These come last, and setRawHeader() replaces a header of the same name, so a test can
        // override the key or the bearer set above.
        for (const auto &[name, value] : extraHeaders) request.setRawHeader(name, value);
        // The request's own timeout (5 s without progress) is shorter than the 8 s limit on the
        // loop below, so a silent server normally ends as a reply with an error. The longer timer
        // only covers a reply that still has not finished by then.
        request.setTransferTimeout(5000);
        QNetworkReply *reply = nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(8000, &loop, &QEventLoop::quit);
        // A quit() that comes before exec() has no effect, so a reply that is already finished
        // must not enter the loop: it would sit there until the 8 s timer.
        if (!reply->isFinished()) loop.exec();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.error = reply->error();
        answer.body = reply->readAll();
        // The reply is deleted later by the event loop, not here. Status, error and body have been
        // copied by now, so the Answer does not depend on it.
        reply->deleteLater();
        return answer;
    }

    // Signs in through the real password grant. The check is an EXPECT because a function that
    // returns a value cannot use ASSERT. After a failed sign-in the test goes on with the error
    // object, whose access token reads as empty, and send() then puts the key in its place; later
    // 401s or empty lists can stem from that.
    QJsonObject signIn(const QString &email, const QString &password) {
        const QJsonObject credentials{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
        const Answer answer = send("POST", QStringLiteral("/auth/v1/token?grant_type=password"),
                                   QJsonDocument(credentials).toJson(QJsonDocument::Compact));
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return answer.object();
    }
    // Each call is a new sign-in with a session of its own and adds a request to the backend's
    // log. Tests fetch the token once and reuse it, and the log tests clear the log afterwards. It
    // works only while alice still has her first password.
    QString aliceToken() {
        return signIn(QStringLiteral("alice@example.org"), QStringLiteral("alice-pass"))
            .value(QStringLiteral("access_token"))
            .toString();
    }
    QString bobToken() {
        return signIn(QStringLiteral("bob@example.org"), QStringLiteral("bob-pass"))
            .value(QStringLiteral("access_token"))
            .toString();
    }

    static QByteArray jsonBytes(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
    static QByteArray jsonBytes(const QJsonArray &a) { return QJsonDocument(a).toJson(QJsonDocument::Compact); }

    // Keeps the order of the rows, so comparing with a list checks sorting as well as content.
    // JSON numbers come out as doubles, which hold ids exactly up to 2^53; a row without an id
    // counts as 0.
    static QList<qint64> ids(const QJsonArray &rows) {
        QList<qint64> out;
        for (const QJsonValue &row : rows) out << qint64(row.toObject().value(QStringLiteral("id")).toDouble());
        return out;
    }

    // Declared before `nam` and so destroyed after it: the network manager and the replies it owns
    // go first, while the server is still there.
    TestBackend backend;
    QNetworkAccessManager nam;
    QString aliceId;
    QString bobId;
};

TEST_F(BackendTest, SignInAnswersASession) {
    const QJsonObject session = signIn(QStringLiteral("alice@example.org"), QStringLiteral("alice-pass"));
    EXPECT_EQ(session.value(QStringLiteral("token_type")).toString(), QStringLiteral("bearer"));
    // 3600 is the default token lifetime in seconds; a change of that default has to be made here
    // too.
    EXPECT_EQ(session.value(QStringLiteral("expires_in")).toInt(), 3600);
    EXPECT_GT(session.value(QStringLiteral("expires_at")).toDouble(), 0.0);
    EXPECT_EQ(session.value(QStringLiteral("access_token")).toString().size(), 64);
    EXPECT_FALSE(session.value(QStringLiteral("refresh_token")).toString().isEmpty());
    const QJsonObject user = session.value(QStringLiteral("user")).toObject();
    EXPECT_EQ(user.value(QStringLiteral("id")).toString(), aliceId);
    EXPECT_EQ(user.value(QStringLiteral("email")).toString(), QStringLiteral("alice@example.org"));
    EXPECT_EQ(user.value(QStringLiteral("user_metadata")).toObject().value(QStringLiteral("display_name")).toString(),
              QStringLiteral("Alice"));

    // Using the token shows that it belongs to alice's session, which the fields checked above
    // cannot show by themselves.
    const Answer me =
        send("GET", QStringLiteral("/auth/v1/user"), {}, session.value(QStringLiteral("access_token")).toString());
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.object().value(QStringLiteral("id")).toString(), aliceId);
}

// The e-mail exists, so only the password is wrong. A refused grant is a 400 with "error" and
// "error_description", while a bad access token gets a 401 with "message" and "code"; a client can
// tell the two apart by status and by body.
TEST_F(BackendTest, WrongPasswordIsAnInvalidGrant) {
    const Answer answer = send("POST", QStringLiteral("/auth/v1/token?grant_type=password"),
                               R"({"email":"alice@example.org","password":"nope"})");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.object().value(QStringLiteral("error")).toString(), QStringLiteral("invalid_grant"));
    EXPECT_EQ(answer.object().value(QStringLiteral("error_description")).toString(),
              QStringLiteral("Invalid login credentials"));
}

TEST_F(BackendTest, RequestsWithoutTheKeyAreRefused) {
    // Built by hand because send() fills in the right key.
    QNetworkRequest request(QUrl(backend.url().toString() + QStringLiteral("/rest/v1/clipboard_items")));
    request.setRawHeader("apikey", "not-the-key");
    QNetworkReply *reply = nam.get(request);
    ASSERT_TRUE(quillet::testsupport::waitUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    reply->deleteLater();
}

TEST_F(BackendTest, ExpiredTokenIsRefusedAndTheRefreshTokenWorksOnce) {
    // The lifetime applies to tokens issued from now on, so it must be set before the sign-in. It
    // is here for the "expires_in" check; expireAccessTokens() then ends the token at once, with
    // no waiting.
    backend.setTokenLifetime(1);
    const QJsonObject session = signIn(QStringLiteral("alice@example.org"), QStringLiteral("alice-pass"));
    EXPECT_EQ(session.value(QStringLiteral("expires_in")).toInt(), 1);
    const QString access = session.value(QStringLiteral("access_token")).toString();
    backend.expireAccessTokens();

    const Answer expired = send("GET", QStringLiteral("/auth/v1/user"), {}, access);
    EXPECT_EQ(expired.status, 401);
    EXPECT_TRUE(expired.object().contains(QStringLiteral("message")));
    EXPECT_TRUE(expired.object().contains(QStringLiteral("code")));
    EXPECT_EQ(send("GET", QStringLiteral("/rest/v1/clipboard_items"), {}, access).status, 401);
    // A token the server never issued is refused with the same status as one that ran out.
    EXPECT_EQ(send("GET", QStringLiteral("/auth/v1/user"), {}, QStringLiteral("deadbeef")).status, 401);

    // Back to an hour before renewing: with a lifetime of 1 s the fresh token could run out before
    // the request that uses it.
    backend.setTokenLifetime(3600);
    // Kept in a variable because the very same body is sent twice: the first use gives a new
    // session, the second must fail.
    const QByteArray refresh =
        jsonBytes(QJsonObject{{QStringLiteral("refresh_token"), session.value(QStringLiteral("refresh_token"))}});
    const Answer renewed = send("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"), refresh);
    ASSERT_EQ(renewed.status, 200);
    const QString fresh = renewed.object().value(QStringLiteral("access_token")).toString();
    EXPECT_NE(fresh, access);
    EXPECT_EQ(send("GET", QStringLiteral("/auth/v1/user"), {}, fresh).status, 200);

    // The first exchange used the refresh token up. The refusal has the form of a wrong password,
    // 400 "invalid_grant", so a client that keeps an old refresh token has to sign in again.
    const Answer again = send("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"), refresh);
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.object().value(QStringLiteral("error")).toString(), QStringLiteral("invalid_grant"));
}

TEST_F(BackendTest, TokensRunOutAfterTheirLifetime) {
    // The std::chrono overload is needed here, since the int one counts whole seconds. Unlike the
    // test above, this one lets the clock run out.
    backend.setTokenLifetime(std::chrono::milliseconds(300));
    const QString access = aliceToken();
    // Polls with real requests until one is refused, so the test ends soon after the 300 ms and
    // needs no fixed sleep.
    EXPECT_TRUE(quillet::testsupport::waitUntil(
        [&] { return send("GET", QStringLiteral("/auth/v1/user"), {}, access).status == 401; }));
}

TEST_F(BackendTest, SignUpWithAndWithoutSession) {
    const Answer withSession =
        send("POST", QStringLiteral("/auth/v1/signup"),
             R"({"email":"carol@example.org","password":"carol-pass","data":{"display_name":"Carol"}})");
    ASSERT_EQ(withSession.status, 200);
    EXPECT_FALSE(withSession.object().value(QStringLiteral("access_token")).toString().isEmpty());
    // What the request sends under "data" comes back as "user_metadata" inside "user".
    EXPECT_EQ(withSession.object()
                  .value(QStringLiteral("user"))
                  .toObject()
                  .value(QStringLiteral("user_metadata"))
                  .toObject()
                  .value(QStringLiteral("display_name"))
                  .toString(),
              QStringLiteral("Carol"));

    // From here on the answer is the bare user object, so "email" is read from the top level and
    // not from under "user" as in the session above.
    backend.setSignupReturnsSession(false);
    const Answer userOnly =
        send("POST", QStringLiteral("/auth/v1/signup"), R"({"email":"dave@example.org","password":"dave-pass"})");
    ASSERT_EQ(userOnly.status, 200);
    EXPECT_FALSE(userOnly.object().contains(QStringLiteral("access_token")));
    EXPECT_EQ(userOnly.object().value(QStringLiteral("email")).toString(), QStringLiteral("dave@example.org"));

    // Dave has no session but does exist, so signing up his e-mail again is a 422. The different
    // password shows that the e-mail alone decides.
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/signup"), R"({"email":"dave@example.org","password":"x"})").status,
              422);
}

TEST_F(BackendTest, UpdatingTheUserMergesMetadataAndChangesThePassword) {
    const QString token = aliceToken();
    // The patch names only "avatar". Alice's "display_name" from SetUp() must still be there
    // afterwards, which a replacement of the whole metadata would lose.
    const Answer updated = send("PUT", QStringLiteral("/auth/v1/user"), R"({"data":{"avatar":"cat"}})", token);
    ASSERT_EQ(updated.status, 200);
    const QJsonObject metadata = updated.object().value(QStringLiteral("user_metadata")).toObject();
    EXPECT_EQ(metadata.value(QStringLiteral("display_name")).toString(), QStringLiteral("Alice"));
    EXPECT_EQ(metadata.value(QStringLiteral("avatar")).toString(), QStringLiteral("cat"));
    // Reads the server's own copy, so a change that was merely echoed in the answer would fail
    // here.
    EXPECT_EQ(backend.userMetadata(aliceId).value(QStringLiteral("avatar")).toString(), QStringLiteral("cat"));

    // A body without "data" changes just the password, and the token from before the change still
    // authorizes the request.
    EXPECT_EQ(send("PUT", QStringLiteral("/auth/v1/user"), R"({"password":"new-pass"})", token).status, 200);
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/token?grant_type=password"),
                   R"({"email":"alice@example.org","password":"alice-pass"})")
                  .status,
              400);
    EXPECT_FALSE(signIn(QStringLiteral("alice@example.org"), QStringLiteral("new-pass")).isEmpty());
}

TEST_F(BackendTest, LogoutEndsTheSession) {
    const QString token = aliceToken();
    // Logout answers 204 without a body. The token has most of its hour left, so the 401 on the
    // next line comes from the ended session and not from its age.
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/logout"), {}, token).status, 204);
    EXPECT_EQ(send("GET", QStringLiteral("/auth/v1/user"), {}, token).status, 401);
}

// Rows for the filter cases: alice owns 1..4, bob owns 5.
class FilterTest : public BackendTest {
protected:
    void SetUp() override {
        // Must come first: it starts the server and sets aliceId and bobId, which the rows below
        // use as owners.
        BackendTest::SetUp();
        // The insertion order gives the ids 1 to 5, which the tests of this fixture write out as
        // numbers. A row added anywhere but at the end shifts them.
        const auto row = [this](const QString &owner, const QString &title, const QJsonValue &modified,
                                const QJsonValue &deletedAt, int copied) {
            return backend.insertRow(QStringLiteral("clipboard_items"),
                                     QJsonObject{{QStringLiteral("userId"), owner},
                                                 {QStringLiteral("title"), title},
                                                 {QStringLiteral("modified"), modified},
                                                 {QStringLiteral("deletedAt"), deletedAt},
                                                 {QStringLiteral("copiedCount"), copied}});
        };
        // Rows a and b are half a second apart and write their fractions differently (".000" and
        // ".5"), so comparing them as instants matters.
        row(aliceId, QStringLiteral("a"), QStringLiteral("2024-03-01T10:00:00.000Z"), QJsonValue(), 3);
        row(aliceId, QStringLiteral("b"), QStringLiteral("2024-03-01T10:00:00.5Z"),
            QStringLiteral("2024-03-02T00:00:00Z"), 0);
        // One microsecond before 1 March, with six fraction digits: the oldest of the dated rows.
        row(aliceId, QStringLiteral("c"), QStringLiteral("2024-02-29T23:59:59.999999Z"), QJsonValue(), 7);
        // No "modified" at all, to show where null goes in each sort order and that comparisons
        // skip it.
        row(aliceId, QStringLiteral("d"), QJsonValue(), QJsonValue(), 1);
        // Bob's row has the latest date and the highest count, so it would come first in a
        // descending list if reads did not stop at the caller's own rows.
        row(bobId, QStringLiteral("e"), QStringLiteral("2024-05-01T00:00:00Z"), QJsonValue(), 9);
    }
};

TEST_F(FilterTest, FiltersOrderAndPaging) {
    const QString token = aliceToken();
    struct Case {
        const char *query;
        // The ids in the order they must arrive; a right set in a wrong order fails.
        QList<qint64> expected;
    };
    // By date alice's rows run c, a, b, and d has none. Nulls sort as the largest value unless the
    // query says otherwise: plain desc gives 4, 2, 1, 3 and plain asc 3, 1, 2, 4. The zone case
    // means 11:00 at +02:00, which is 09:00Z, so a and b are later and c is not. By count,
    // descending, the order is 3, 1, 4, 2, so offset 1 with limit 2 gives 1, 4. Id 5 in the "in"
    // list is bob's and drops out.
    const Case cases[] = {
        {"select=*", {1, 2, 3, 4}},
        {"title=eq.b", {2}},
        {"title=neq.b", {1, 3, 4}},
        {"deletedAt=is.null", {1, 3, 4}},
        {"deletedAt=not.is.null", {2}},
        // neq and gt never match a null column.
        {"deletedAt=neq.2024-03-02T00:00:00Z", {}},
        {"modified=gt.2024-03-01T10:00:00Z", {2}},
        {"modified=gte.2024-03-01T10:00:00Z", {1, 2}},
        // Dates compare as instants, whatever their text form.
        {"modified=eq.2024-03-01T10:00:00Z", {1}},
        {"modified=gt.2024-03-01T11:00:00%2B02:00", {1, 2}},
        {"copiedCount=gt.1", {1, 3}},
        {"copiedCount=gte.1&title=neq.a", {3, 4}},
        {"id=in.(1,3,5)", {1, 3}},
        {"order=modified.desc.nullslast", {2, 1, 3, 4}},
        {"order=modified.desc", {4, 2, 1, 3}},
        {"order=modified.asc", {3, 1, 2, 4}},
        {"order=modified.asc.nullsfirst", {4, 3, 1, 2}},
        {"order=copiedCount.desc&limit=2", {3, 1}},
        {"order=copiedCount.desc&offset=1&limit=2", {1, 4}},
        {"order=id.asc&offset=3", {4}},
        {"select=*&deletedAt=is.null&order=modified.desc.nullslast&offset=1&limit=1", {3}},
    };
    for (const Case &c : cases) {
        const Answer answer =
            send("GET", QStringLiteral("/rest/v1/clipboard_items?") + QString::fromLatin1(c.query), {}, token);
        EXPECT_EQ(answer.status, 200) << c.query << " " << answer.body.toStdString();
        EXPECT_EQ(ids(answer.array()), c.expected) << c.query;
    }
}

TEST_F(FilterTest, BadFiltersAreRefused) {
    const QString token = aliceToken();
    // In turn: an unknown column in a filter, an operator that is not supported, an unknown column
    // in the order, a limit that is no number, a filter without a value, and a quoted column name.
    // Each must be a 400, because an empty list with 200 would look to the client like a valid
    // search without hits.
    for (const char *query :
         {"nosuchcolumn=eq.1", "title=like.a", "order=nosuchcolumn.desc", "limit=x", "title=eq", "\"title\"=eq.a"}) {
        const Answer answer =
            send("GET", QStringLiteral("/rest/v1/clipboard_items?") + QString::fromLatin1(query), {}, token);
        EXPECT_EQ(answer.status, 400) << query;
    }
    EXPECT_EQ(send("GET", QStringLiteral("/rest/v1/no_such_table"), {}, token).status, 404);
}

TEST_F(FilterTest, ValuesAreBoundNotSpliced) {
    const QString token = aliceToken();
    // The value decodes to a' OR '1'='1. As part of a statement's text it would be true for every
    // row; as a bound value it is just a title that no row has, so the list is empty.
    const Answer answer = send("GET", QStringLiteral("/rest/v1/clipboard_items?title=eq.a'%20OR%20'1'='1"), {}, token);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.array().isEmpty());
    EXPECT_EQ(backend.rows(QStringLiteral("clipboard_items")).size(), 5);
}

TEST_F(FilterTest, ReadsSeeOnlyTheCallersRows) {
    const Answer bob = send("GET", QStringLiteral("/rest/v1/clipboard_items"), {}, bobToken());
    EXPECT_EQ(ids(bob.array()), (QList<qint64>{5}));
    // The key as bearer is no user: it sees no rows.
    const Answer anonymous = send("GET", QStringLiteral("/rest/v1/clipboard_items"));
    // Reading without a user is not an error, just empty; a write with the same bearer is refused
    // with 401 in RowsOfAnotherUserAreRefused.
    EXPECT_EQ(anonymous.status, 200);
    EXPECT_TRUE(anonymous.array().isEmpty());
}

TEST_F(BackendTest, InsertsAnswerTheRowsWithIds) {
    const QString token = aliceToken();
    // This header is what makes a create send its rows back. Without it the answer is a 201 with
    // an empty body, as `quiet` shows below.
    const QList<QPair<QByteArray, QByteArray>> prefer{{"Prefer", "return=representation"}};
    const QJsonObject one{{QStringLiteral("userId"), aliceId},
                          {QStringLiteral("title"), QStringLiteral("first")},
                          {QStringLiteral("encrypted"), false}};
    const Answer single = send("POST", QStringLiteral("/rest/v1/clip_collections"), jsonBytes(one), token, prefer);
    ASSERT_EQ(single.status, 201);
    // A single object in the request still comes back as a list of one.
    ASSERT_EQ(single.array().size(), 1);
    EXPECT_EQ(single.array()[0].toObject().value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(single.array()[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("first"));

    // The rows of one batch may have different keys: the first names its owner, the second has
    // none and carries an explicit null.
    const QJsonArray two{
        QJsonObject{{QStringLiteral("userId"), aliceId}, {QStringLiteral("title"), QStringLiteral("x")}},
        QJsonObject{{QStringLiteral("title"), QStringLiteral("y")}, {QStringLiteral("emoji"), QJsonValue()}}};
    const Answer many = send("POST", QStringLiteral("/rest/v1/clip_collections"), jsonBytes(two), token, prefer);
    ASSERT_EQ(many.status, 201);
    EXPECT_EQ(ids(many.array()), (QList<qint64>{2, 3}));
    // A row without an owner becomes the caller's.
    EXPECT_EQ(many.array()[1].toObject().value(QStringLiteral("userId")).toString(), aliceId);

    const Answer quiet = send("POST", QStringLiteral("/rest/v1/clip_collections"),
                              jsonBytes(QJsonObject{{QStringLiteral("title"), QStringLiteral("z")}}), token);
    EXPECT_EQ(quiet.status, 201);
    EXPECT_TRUE(quiet.body.isEmpty());

    // A key not seen before becomes a column that filters work on.
    EXPECT_EQ(send("POST", QStringLiteral("/rest/v1/drive_credentials"),
                   jsonBytes(QJsonObject{{QStringLiteral("refreshCipher"), QStringLiteral("abc")}}), token)
                  .status,
              201);
    const Answer byNewColumn =
        send("GET", QStringLiteral("/rest/v1/drive_credentials?refreshCipher=eq.abc"), {}, token);
    EXPECT_EQ(byNewColumn.array().size(), 1);

    const QJsonArray stored = backend.rows(QStringLiteral("clip_collections"));
    // 1 from the single create, 2 and 3 from the batch, 4 from the quiet one: the row is stored
    // even though its answer was empty.
    EXPECT_EQ(ids(stored), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(send("POST", QStringLiteral("/rest/v1/clip_collections"), "{not json", token).status, 400);
    // An id already taken is a conflict, and nothing of that insert is kept.
    const QJsonArray clash{QJsonObject{{QStringLiteral("title"), QStringLiteral("new")}},
                           QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("title"), QStringLiteral("dup")}}};
    EXPECT_EQ(send("POST", QStringLiteral("/rest/v1/clip_collections"), jsonBytes(clash), token).status, 409);
    // Still 4: the first row of the clash was valid by itself but went with the second.
    EXPECT_EQ(backend.rows(QStringLiteral("clip_collections")).size(), 4);
    EXPECT_THROW(backend.insertRow(QStringLiteral("no_such_table"), {}), std::invalid_argument);
}

TEST_F(BackendTest, RowsOfAnotherUserAreRefused) {
    const QString token = aliceToken();
    // insertRow() skips the owner check, which is how a row of bob's gets in next to alice's. It
    // is seeded first, so it is stored[0] below.
    const qint64 bobsRow = backend.insertRow(
        QStringLiteral("clipboard_items"),
        QJsonObject{{QStringLiteral("userId"), bobId}, {QStringLiteral("title"), QStringLiteral("bob's")}});
    const qint64 alicesRow = backend.insertRow(
        QStringLiteral("clipboard_items"),
        QJsonObject{{QStringLiteral("userId"), aliceId}, {QStringLiteral("title"), QStringLiteral("alice's")}});

    // Naming another owner is refused, while leaving the owner out makes the row the caller's own.
    EXPECT_EQ(
        send("POST", QStringLiteral("/rest/v1/clipboard_items"),
             jsonBytes(QJsonObject{{QStringLiteral("userId"), bobId}, {QStringLiteral("title"), QStringLiteral("t")}}),
             token)
            .status,
        403);
    // The row is alice's, so the filter finds it; what is refused is handing it to bob.
    EXPECT_EQ(send("PATCH", QStringLiteral("/rest/v1/clipboard_items?id=eq.%1").arg(alicesRow),
                   jsonBytes(QJsonObject{{QStringLiteral("userId"), bobId}}), token)
                  .status,
              403);
    // Patching bob's row touches nothing: it is not among alice's rows.
    EXPECT_EQ(send("PATCH", QStringLiteral("/rest/v1/clipboard_items?id=eq.%1").arg(bobsRow),
                   jsonBytes(QJsonObject{{QStringLiteral("title"), QStringLiteral("stolen")}}), token)
                  .status,
              204);
    // The key as bearer may not write.
    EXPECT_EQ(send("POST", QStringLiteral("/rest/v1/clipboard_items"),
                   jsonBytes(QJsonObject{{QStringLiteral("title"), QStringLiteral("t")}}))
                  .status,
              401);
    // The statuses alone do not prove that nothing was written. Two rows means that neither
    // refused create was stored, and the old title and owner mean that neither patch took hold.
    const QJsonArray stored = backend.rows(QStringLiteral("clipboard_items"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("bob's"));
    EXPECT_EQ(stored[1].toObject().value(QStringLiteral("userId")).toString(), aliceId);
}

TEST_F(BackendTest, PatchUpdatesTheGivenColumns) {
    const QString token = aliceToken();
    const qint64 id = backend.insertRow(QStringLiteral("clipboard_items"),
                                        QJsonObject{{QStringLiteral("userId"), aliceId},
                                                    {QStringLiteral("title"), QStringLiteral("old")},
                                                    {QStringLiteral("copiedCount"), 2}});
    // "deletedAt" is not in the seeded row, so this patch adds a key as well as changing one.
    const Answer quiet = send("PATCH", QStringLiteral("/rest/v1/clipboard_items?id=eq.%1").arg(id),
                              R"({"title":"new","deletedAt":"2024-06-01T00:00:00Z"})", token);
    EXPECT_EQ(quiet.status, 204);
    const Answer shown = send("PATCH", QStringLiteral("/rest/v1/clipboard_items?id=eq.%1").arg(id),
                              R"({"copiedCount":3})", token, {{"Prefer", "return=representation"}});
    ASSERT_EQ(shown.status, 200);
    ASSERT_EQ(shown.array().size(), 1);
    // The second patch named only "copiedCount"; the title "new" comes from the first one, so a
    // patch leaves the other columns as they are.
    const QJsonObject row = shown.array()[0].toObject();
    EXPECT_EQ(row.value(QStringLiteral("title")).toString(), QStringLiteral("new"));
    EXPECT_EQ(row.value(QStringLiteral("copiedCount")).toInt(), 3);
    EXPECT_EQ(row.value(QStringLiteral("id")).toInt(), id);
    // The columns follow the patch, so filters see the new values.
    const Answer found =
        send("GET", QStringLiteral("/rest/v1/clipboard_items?deletedAt=gt.2024-05-31T00:00:00Z&copiedCount=eq.3"), {},
             token);
    EXPECT_EQ(ids(found.array()), (QList<qint64>{id}));
}

TEST_F(BackendTest, UpsertMergesRowsWithAKnownId) {
    const QString token = aliceToken();
    // The "emoji" is there to be left out of the upsert below: it must survive, which a replaced
    // row would not show.
    const qint64 mine = backend.insertRow(QStringLiteral("clip_collections"),
                                          QJsonObject{{QStringLiteral("userId"), aliceId},
                                                      {QStringLiteral("title"), QStringLiteral("old")},
                                                      {QStringLiteral("emoji"), QStringLiteral("x")}});
    const qint64 bobs = backend.insertRow(
        QStringLiteral("clip_collections"),
        QJsonObject{{QStringLiteral("userId"), bobId}, {QStringLiteral("title"), QStringLiteral("b")}});
    // Both preferences travel in one header, separated by a comma: the first turns a known id into
    // an update, the second asks for the rows back.
    const QList<QPair<QByteArray, QByteArray>> prefer{{"Prefer", "resolution=merge-duplicates,return=representation"}};
    // One row to merge and one without an id to insert, in the same request. The answer lists them
    // in this order, so the merged one is at index 0.
    const QJsonArray rows{
        QJsonObject{{QStringLiteral("id"), double(mine)}, {QStringLiteral("title"), QStringLiteral("new")}},
        QJsonObject{{QStringLiteral("title"), QStringLiteral("added")}}};
    const Answer answer =
        send("POST", QStringLiteral("/rest/v1/clip_collections?on_conflict=id"), jsonBytes(rows), token, prefer);
    ASSERT_EQ(answer.status, 201) << answer.body.toStdString();
    ASSERT_EQ(answer.array().size(), 2);
    const QJsonObject merged = answer.array()[0].toObject();
    EXPECT_EQ(merged.value(QStringLiteral("id")).toInt(), mine);
    EXPECT_EQ(merged.value(QStringLiteral("title")).toString(), QStringLiteral("new"));
    EXPECT_EQ(merged.value(QStringLiteral("emoji")).toString(), QStringLiteral("x"));
    // The seeded two and "added"; the merge made no second copy of the first.
    EXPECT_EQ(backend.rows(QStringLiteral("clip_collections")).size(), 3);
    const Answer found = send("GET", QStringLiteral("/rest/v1/clip_collections?title=eq.new"), {}, token);
    EXPECT_EQ(ids(found.array()), (QList<qint64>{mine}));

    // The row names no owner, so what is refused is the owner of the stored row behind that id: a
    // merge cannot take over bob's row.
    const QJsonArray foreign{
        QJsonObject{{QStringLiteral("id"), double(bobs)}, {QStringLiteral("title"), QStringLiteral("mine now")}}};
    EXPECT_EQ(send("POST", QStringLiteral("/rest/v1/clip_collections"), jsonBytes(foreign), token, prefer).status, 403);
    // Without the merge preference a known id is a conflict.
    EXPECT_EQ(send("POST", QStringLiteral("/rest/v1/clip_collections"), jsonBytes(rows), token).status, 409);
}

TEST_F(BackendTest, DeleteRemovesOnlyTheCallersMatchingRows) {
    const QString token = aliceToken();
    const qint64 mine = backend.insertRow(
        QStringLiteral("clip_collections"),
        QJsonObject{{QStringLiteral("userId"), aliceId}, {QStringLiteral("title"), QStringLiteral("m")}});
    const qint64 kept = backend.insertRow(
        QStringLiteral("clip_collections"),
        QJsonObject{{QStringLiteral("userId"), aliceId}, {QStringLiteral("title"), QStringLiteral("k")}});
    const qint64 bobs = backend.insertRow(
        QStringLiteral("clip_collections"),
        QJsonObject{{QStringLiteral("userId"), bobId}, {QStringLiteral("title"), QStringLiteral("m")}});
    // The filter matches one row of alice's and one of bob's. With the preference the answer is a
    // 200 listing what was removed; the delete further down has none and gets a 204.
    const Answer removed = send("DELETE", QStringLiteral("/rest/v1/clip_collections?title=eq.m"), {}, token,
                                {{"Prefer", "return=representation"}});
    ASSERT_EQ(removed.status, 200);
    EXPECT_EQ(ids(removed.array()), (QList<qint64>{mine}));
    EXPECT_EQ(ids(backend.rows(QStringLiteral("clip_collections"))), (QList<qint64>{kept, bobs}));
    EXPECT_EQ(send("DELETE", QStringLiteral("/rest/v1/clip_collections?id=eq.%1").arg(kept), {}, token).status, 204);
    EXPECT_EQ(ids(backend.rows(QStringLiteral("clip_collections"))), (QList<qint64>{bobs}));
}

TEST_F(BackendTest, FaultsHitTheirRouteUntilCleared) {
    const QString token = aliceToken();
    const QString items = QStringLiteral("/rest/v1/clipboard_items");

    backend.injectFault(BackendFault::respond("GET", items, 503, R"({"message":"down"})"));
    const Answer down = send("GET", items, {}, token);
    EXPECT_EQ(down.status, 503);
    EXPECT_EQ(down.object().value(QStringLiteral("message")).toString(), QStringLiteral("down"));
    // Another method or path is not hit.
    EXPECT_EQ(send("GET", QStringLiteral("/auth/v1/user"), {}, token).status, 200);
    // This create really stores a row, which the delayed read at the end of the test counts.
    EXPECT_EQ(send("POST", items, R"({"title":"t"})", token).status, 201);
    backend.clearFaults();
    EXPECT_EQ(send("GET", items, {}, token).status, 200);

    // An empty method matches any. The fault is spent after two requests, so the third read
    // succeeds without clearFaults().
    backend.injectFault(BackendFault::failTimes({}, items, 2, 500));
    EXPECT_EQ(send("GET", items, {}, token).status, 500);
    EXPECT_EQ(send("GET", items, {}, token).status, 500);
    EXPECT_EQ(send("GET", items, {}, token).status, 200);

    backend.injectFault(BackendFault::malformedJson("GET", items));
    const Answer malformed = send("GET", items, {}, token);
    EXPECT_EQ(malformed.status, 200);
    QJsonParseError error{};
    QJsonDocument::fromJson(malformed.body, &error);
    EXPECT_NE(error.error, QJsonParseError::NoError);
    backend.clearFaults();

    // Hits every matching request until cleared, so a copy that the client sends again by itself
    // is dropped too.
    backend.injectFault(BackendFault::drop("GET", items));
    const Answer dropped = send("GET", items, {}, token);
    EXPECT_EQ(dropped.status, 0);
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
    backend.clearFaults();

    // Well under the 5 s timeout in send(), so the normal answer arrives, only late.
    backend.injectFault(BackendFault::delayed("GET", items, 200ms));
    const Answer late = send("GET", items, {}, token);
    EXPECT_EQ(late.status, 200);
    EXPECT_EQ(late.array().size(), 1);
    backend.clearFaults();
    EXPECT_EQ(send("GET", items, {}, token).status, 200);
}

TEST_F(BackendTest, RowsChangeBetweenTwoReadsWhereTheFaultSaysSo) {
    const QString token = aliceToken();
    const QString items = QStringLiteral("/rest/v1/clipboard_items");
    QList<qint64> seeded;
    for (const char *title : {"a", "b", "c"})
        seeded << backend.insertRow(
            QStringLiteral("clipboard_items"),
            QJsonObject{{"userId", aliceId}, {"title", title}, {"deletedAt", QJsonValue::Null}});
    // The fault below matches on the path alone, so the query does not keep it from hitting these
    // reads.
    const QString notDeleted = items + QStringLiteral("?deletedAt=is.null");
    // The second matching read, and only it, finds the first two rows deleted just before it.
    backend.injectFault(BackendFault::changeRows("GET", items, QStringLiteral("clipboard_items"), seeded.mid(0, 2),
                                                 QJsonObject{{"deletedAt", "2024-03-01T10:00:00.000Z"}})
                            .afterRequests(1)
                            .forTimes(1));
    // The read that afterRequests(1) lets pass: all three rows are still undeleted.
    EXPECT_EQ(ids(send("GET", notDeleted, {}, token).array()), seeded);
    // The patch went in before this answer was worked out, so a and b are gone and only c is left.
    EXPECT_EQ(ids(send("GET", notDeleted, {}, token).array()), seeded.mid(2));
    // Brings a back directly, without a request. The fault is spent after its one hit, so the
    // third read does not delete a again; b stays deleted, which leaves a and c.
    backend.changeRows(QStringLiteral("clipboard_items"), {seeded[0]}, QJsonObject{{"deletedAt", QJsonValue::Null}});
    EXPECT_EQ(ids(send("GET", notDeleted, {}, token).array()), (QList<qint64>{seeded[0], seeded[2]}));
}

TEST_F(BackendTest, AHeldAnswerIsTheOneOfItsArrivalAndLeavesOnRelease) {
    const QString token = aliceToken();
    const QString path = QStringLiteral("/auth/v1/user");
    backend.injectFault(BackendFault::hold("GET", path));
    // Built by hand because send() would wait for an answer that does not come until the release.
    QNetworkRequest request(QUrl(backend.url().toString() + path));
    request.setRawHeader("apikey", backend.apiKey().toLatin1());
    request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    QNetworkReply *reply = nam.get(request);
    // The sign-out must not overtake the request: once the count is 1, the answer has been worked
    // out with the token still valid. Without this wait it could be a 401.
    ASSERT_TRUE(quillet::testsupport::waitUntil([&] { return backend.heldCount() == 1; }));
    // Signed out meanwhile: the held answer is still the signed-in one.
    backend.clearFaults();
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/logout"), {}, token).status, 204);
    // The logout just sent ran this thread's event loop, so an answer that had got out would have
    // finished the reply by now. Clearing the faults did not let it go either.
    EXPECT_FALSE(reply->isFinished());

    backend.releaseHeld();
    ASSERT_TRUE(quillet::testsupport::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(backend.heldCount(), 0);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(QJsonDocument::fromJson(reply->readAll()).object().value("email").toString(), "alice@example.org");
    reply->deleteLater();
}

// Every request the fault hits is carried out and gets no byte back; the toolkit's client
// sends such a request again by itself, and each copy that arrives is stored.
TEST_F(BackendTest, AHangUpAfterStoringSendsNoByteBack) {
    const QString token = aliceToken();
    const QString items = QStringLiteral("/rest/v1/clipboard_items");
    backend.injectFault(BackendFault::storeThenHangUp("POST", items));
    const Answer cut = send("POST", items, R"({"title":"kept"})", token, {{"Prefer", "return=representation"}});
    // From the client's side this looks the same as a request that never arrived; only the
    // backend's rows tell the difference.
    EXPECT_EQ(cut.status, 0);
    EXPECT_TRUE(cut.body.isEmpty()) << cut.body.toStdString();
    const QJsonArray stored = backend.rows(QStringLiteral("clipboard_items"));
    const QList<quillet::testbackend::LoggedRequest> sent = backend.requests();
    // Counts the creates that reached the server, since the client may have repeated the request.
    // The path check leaves out the sign-in, which is a POST too.
    const qsizetype posts =
        std::count_if(sent.cbegin(), sent.cend(), [&](const auto &r) { return r.method == "POST" && r.path == items; });
    EXPECT_GE(posts, 1);
    // Compared with the log and not with 1, so the test holds however many copies were sent.
    EXPECT_EQ(stored.size(), posts);
    for (const QJsonValue &row : stored) EXPECT_EQ(row.toObject().value(QStringLiteral("userId")).toString(), aliceId);
}

TEST_F(BackendTest, AStoredButUnansweredCreateKeepsItsRow) {
    const QString token = aliceToken();
    const QString items = QStringLiteral("/rest/v1/clipboard_items");
    backend.injectFault(BackendFault::storeThenDrop("POST", items));
    const Answer cut = send("POST", items, R"({"title":"kept"})", token, {{"Prefer", "return=representation"}});
    // Whatever came back is no list of rows.
    EXPECT_TRUE(cut.error != QNetworkReply::NoError || QJsonDocument::fromJson(cut.body).isNull())
        << cut.body.toStdString();
    const QJsonArray stored = backend.rows(QStringLiteral("clipboard_items"));
    // Exactly one row here, unlike in the hang-up test: part of an answer came back, and the
    // client does not repeat the request.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(stored[0].toObject().value(QStringLiteral("userId")).toString(), aliceId);
}

TEST_F(BackendTest, TheServerAnswersWhileTheTestThreadIsBlocked) {
    // A blocking socket on this thread never runs its event loop; the answer still comes.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(backend.url().port()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Written out as raw HTTP because a QNetworkReply needs the event loop that this test keeps
    // idle. The empty line at the end completes the request.
    socket.write("GET /auth/v1/user HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + backend.apiKey().toLatin1() +
                 "\r\nAuthorization: Bearer " + backend.apiKey().toLatin1() + "\r\n\r\n");
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    QByteArray answer;
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(5000)) answer += socket.readAll();
    // The key as bearer is no user, so the answer is a 401. Any answer at all proves the point: a
    // server living on this thread could not have sent one while the socket was blocking it.
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 401")) << answer.toStdString();
}

TEST_F(BackendTest, TheRequestLogShowsWhatWasSent) {
    const QString token = aliceToken();
    // Drops the sign-in made by aliceToken(), so the log below holds just the two requests of this
    // test.
    backend.clearRequests();
    const QString query =
        QStringLiteral("select=*&modified=gt.2024-01-01T00:00:00.000Z&order=modified.desc.nullslast&offset=0&limit=50");
    send("GET", QStringLiteral("/rest/v1/clipboard_items?") + query, {}, token);
    send("POST", QStringLiteral("/rest/v1/clipboard_items"), R"({"title":"t"})", token,
         {{"Prefer", "return=representation"}});
    const auto log = backend.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].method, QByteArray("GET"));
    EXPECT_EQ(log[0].path, QStringLiteral("/rest/v1/clipboard_items"));
    EXPECT_EQ(log[0].query, query);
    // Sent as "apikey" and looked up in capitals: header() ignores letter case.
    EXPECT_EQ(log[0].header("APIKEY"), backend.apiKey().toLatin1());
    EXPECT_EQ(log[0].header("authorization"), "Bearer " + token.toLatin1());
    EXPECT_EQ(log[1].method, QByteArray("POST"));
    EXPECT_TRUE(log[1].query.isEmpty());
    EXPECT_EQ(log[1].header("Prefer"), QByteArray("return=representation"));
    EXPECT_EQ(log[1].body, QByteArray(R"({"title":"t"})"));
}

TEST_F(BackendTest, TheRequestLogKeepsTheQueryAsEncoded) {
    const QString token = aliceToken();
    backend.clearRequests();
    // Has both encoded characters (%2B, %20) and plain ones (parentheses, comma). A log that
    // stored the decoded query would show a plus and a space here and fail the comparison.
    const QString query = QStringLiteral("modified=gt.2024-01-01T00:00:00%2B00:00&id=in.(1,2)&title=eq.a%20b");
    // The 200 shows that the server could still read the filters, so keeping the raw text in the
    // log does not get in the way of parsing it.
    EXPECT_EQ(send("GET", QStringLiteral("/rest/v1/clipboard_items?") + query, {}, token).status, 200);
    const auto log = backend.requests();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].query, query);
}

} // namespace
