/*
 * Gives auth tests one known account and a wired set of objects before the test body runs. The
 * client needs the address of the running backend, and the holder needs both the client and the
 * cache, so the setup builds them in that order. A test acts through the client or the holder,
 * then compares the recorded states with expected values built by the helpers, and searches the
 * captured log for text that must or must not be there.
 */
#pragma once

// A signed-out app against the test backend: a real backend client (its session file in a
// temporary folder), a real local cache there, the auth repository and the auth holder, with
// every auth state the holder emits recorded and the log captured.

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "servers/backend/TestBackend.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace quillet {
// GoogleTest finds PrintTo by the namespace of its argument, so these overloads have to stay in
// quillet; elsewhere a failed comparison would not use them.
inline void PrintTo(const AuthState &state, std::ostream *os) { *os << state.toString().toStdString(); }
inline void PrintTo(const AuthUser &user, std::ostream *os) { *os << user.toString().toStdString(); }
} // namespace quillet

namespace quillet::authtest {

// The message handler is a plain function and cannot reach the fixture, so the lines live in one
// static list that outlasts a single test.
inline QStringList &capturedLog() {
    static QStringList lines;
    return lines;
}
inline void captureLog(QtMsgType, const QMessageLogContext &, const QString &message) { capturedLog() << message; }

inline const QString kAnnEmail = QStringLiteral("ann@example.org");
inline const QString kAnnPassword = QStringLiteral("correct horse");

class AuthFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(backend.start());
        annId = backend.addUser(kAnnEmail, kAnnPassword, QJsonObject{{"display_name", "Ann"}});
        client = makeClient();
        cache = testsupport::awaitTask(createLocalCache(dir.filePath("cache")));
        auth = makeHolder(*client, cache);
        // Drops the lines of the test before, since the list is shared by the whole process.
        capturedLog().clear();
        previousHandler = qInstallMessageHandler(captureLog);
    }
    void TearDown() override {
        // This also runs after a failed assertion in SetUp: previousHandler is then null, which
        // gives Qt its default handler back, and cache may be null too.
        qInstallMessageHandler(previousHandler);
        // A write the test started ends before the test does.
        if (cache && !cache->isClosed()) testsupport::awaitTask(cache->whenIdle());
    }

    std::unique_ptr<BackendClient> makeClient(const QString &sessionFile = QStringLiteral("session.json")) {
        return std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()},
                                               QStringLiteral("Quillet/test"), dir.filePath(sessionFile));
    }
    // A holder whose emitted states land in `states`.
    std::shared_ptr<AuthHolder> makeHolder(BackendClient &backendClient, std::shared_ptr<LocalCache> localCache) {
        auto holder = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(backendClient),
                                                   std::move(localCache), std::make_shared<EventHook>());
        // Holders made by one test append to the same `states`, in the order of their emissions.
        listenings.push_back(
            holder->listen([this](const AuthState &, const AuthState &current) { states.push_back(current); }));
        return holder;
    }

    void signInAnn() { testsupport::awaitTask(client->signInWithPassword(kAnnEmail, kAnnPassword)); }

    AuthUser ann() const {
        AuthUser user;
        user.userId = annId;
        user.email = kAnnEmail;
        user.displayName = QStringLiteral("Ann");
        return user;
    }
    AuthState authenticatedWithClientToken(const AuthUser &user) const {
        AuthState::Authenticated expected;
        expected.user = user;
        // Reads the token at the time of the call, so build the expected state after the step that
        // may have changed the session. Without a session the token is empty.
        expected.accessToken = client->session() ? client->session()->accessToken : QString();
        return expected;
    }
    static AuthState unauthenticated(Opt<Failure> failure) {
        AuthState::Unauthenticated expected;
        expected.failure = std::move(failure);
        return expected;
    }

    QJsonValue storedFlag() const { return cache->value(LocalCache::userLocalSignedInKey); }

    // No token, password or code of `secrets` appears in any captured log line.
    void expectNotLogged(const QStringList &secrets) const {
        for (const QString &line : capturedLog())
            for (const QString &secret : secrets)
                if (!secret.isEmpty()) {
                    EXPECT_FALSE(line.contains(secret)) << line.toStdString();
                }
    }
    bool logged(const QString &text) const {
        for (const QString &line : capturedLog())
            if (line.contains(text)) return true;
        return false;
    }

    // Members are destroyed in reverse order: the holder goes before the client it was built on,
    // the client before the backend, and the folder last.
    QTemporaryDir dir;
    testbackend::TestBackend backend;
    QString annId;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::vector<AuthState> states;
    std::vector<Subscription> listenings;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace quillet::authtest
