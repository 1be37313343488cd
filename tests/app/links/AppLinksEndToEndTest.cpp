// App links handed over by a second start of the real program through the single-instance
// socket, to this process's own services, root view and router, signed in to the test
// backend.

#include "app/root/AppLinkListener.h"
#include "app/support/RunningApp.h"
#include "base/router/Router.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/drive/DriveToken.h"
#include "desktop/AppLinkChannel.h"
#include "desktop/SingleInstance.h"
#include "servers/backend/TestBackend.h"
#include "support/LogCapture.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/SnackbarHost.h"
#include "ui/drive/DriveConnectPage.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QUrlQuery>

#ifndef QUILLET_APP_EXECUTABLE
#error "QUILLET_APP_EXECUTABLE must name the program"
#endif

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace {

// Takes app links along their whole way: openLink runs the program as a second process, whose link
// reaches `primary` over the socket; the deepLinkReceived signal feeds `links`, and the root's
// AppLinkListener acts on it and raises linkHandled. The fixture gathers what a link causes, such
// as drive states, consent pages and the count of handled links, and the tests clear or compare
// these around a call. A drive link belongs to a consent by its `state` value, so the tests that
// expect an answer to be taken call startConsent first.
const QString kEmail = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("pw-1");

// Cuts the bare state name out of the text form for failure messages: what follows the first dot,
// up to the bracket. A text built like "DriveSetupState.name(code: x.y)" gives "name", as a dot
// inside the arguments goes with them.
QString kind(const DriveSetupState &s) { return s.toString().section('.', 1).section('(', 0, 0); }

// AppRoot gets a plain pointer to `links`, which is declared after `app` and so destroyed before
// it. TearDown therefore shuts the app down while `links` still exists.
class AppLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(backend.start());
        backend.addUser(kEmail, kPassword);
        // The variables are in place before registerServices, so that whatever the services read
        // from the environment names the test backend and the test client.
        qputenv("SUPABASE_URL", backend.url().toString().toUtf8());
        qputenv("SUPABASE_KEY", backend.apiKey().toUtf8());
        qputenv("QUILLET_DRIVE_OAUTH_HOST", "https://accounts.example.test");
        qputenv("QUILLET_DRIVE_CLIENT_ID", "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example.test");
        qputenv("QUILLET_DRIVE_REDIRECT_URL", "https://quillet.example.test/drive-connect");
        app.registerServices();
        client = app.locator.get<BackendClient>();
        awaitTask(client->signInWithPassword(kEmail, kPassword));
        // Stands in for the browser: the address of the consent page is kept for startConsent, and
        // true reports it as opened.
        app.locator.get<DriveCredentialsRemoteDataSource>()->setOpener([this](QUrl address) -> QCoro::Task<bool> {
            consentPages << address;
            co_return true;
        });
        drive = app.locator.get<DriveSetupHolder>();
        driveListening =
            drive->listen([this](const DriveSetupState &, const DriveSetupState &s) { driveStates.push_back(s); });

        // The socket lies in the folder that openLink gives the second process as XDG_RUNTIME_DIR,
        // which is how that process finds this one. This instance must be primary before a link is
        // opened, or there is nobody to hand it to.
        primary = std::make_unique<SingleInstance>(runtime.filePath("quillet-clipboard.sock"));
        ASSERT_TRUE(primary->tryBecomePrimary());
        QObject::connect(primary.get(), &SingleInstance::deepLinkReceived, &links, &AppLinkChannel::deliver);
        app.root = std::make_unique<AppRoot>(app.locator, app.window.get(), &links);
        QObject::connect(app.root->appLinkListener(), &AppLinkListener::linkHandled, [this] { ++handled; });
        // Signed in: the drive connection is loaded, and this account has none yet.
        ASSERT_TRUE(waitUntil([&] {
            // The tests compare routes and drive states with this starting point, so both must
            // have settled. The router is tested for null first because the wait can begin before
            // there is one.
            return drive->state().is<DriveSetupState::SetupError>() && appRouter() &&
                   appRouter()->current().name == QLatin1String("home");
        }));
        EXPECT_TRUE(drive->state().as<DriveSetupState::SetupError>()->failure.hasCode("gdrive_not_available"));
    }
    void TearDown() override {
        // The order matters: without its listener the fixture records no states of the shutdown,
        // and without the socket no link reaches an app that is going away.
        driveListening.reset();
        primary.reset();
        app.shutDown();
        for (const char *name : {"SUPABASE_URL", "SUPABASE_KEY", "QUILLET_DRIVE_OAUTH_HOST", "QUILLET_DRIVE_CLIENT_ID",
                                 "QUILLET_DRIVE_REDIRECT_URL"})
            qunsetenv(name);
    }

    // Starts the program a second time with `link`, as the desktop does for a clicked link,
    // and waits until this process has handled it.
    void openLink(const QString &link) {
        // Read before the process starts, because the link can be handled while the wait for the
        // second program's exit is still running.
        const int before = handled;
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A data folder of its own keeps what the second start writes apart from this process's
        // data.
        environment.insert("QUILLET_DATA_DIR", runtime.filePath("second"));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(QUILLET_APP_EXECUTABLE), {link});
        ASSERT_TRUE(second.waitForStarted(10000));
        // Polled instead of using QProcess::waitForFinished, which would block this thread while
        // the second program needs an answer from the socket served here.
        ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
        ASSERT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                const Snackbar *bar =
                    appMessengerKey.messenger() ? appMessengerKey.messenger()->queue().current() : nullptr;
                // Looked for on each poll, as the toast may be replaced or gone by the time
                // openLink returns. The flag then stays set for the rest of the test.
                if (bar && bar->text == QLatin1String("Please Wait...")) sawPleaseWait = true;
                return handled > before;
            },
            std::chrono::seconds(20)));
    }
    // Opens the consent page and answers its `state`.
    QString startConsent() {
        awaitTask(drive->startDriveConsent());
        EXPECT_FALSE(consentPages.isEmpty());
        // The newest page is the one just opened. A failed EXPECT does not stop the function, so
        // the empty list is caught here before last() is called on it.
        return consentPages.isEmpty() ? QString() : QUrlQuery(consentPages.last()).queryItemValue("state");
    }
    // Null means either that no messenger exists or that no toast is showing.
    const Snackbar *currentBar() const {
        return appMessengerKey.messenger() ? appMessengerKey.messenger()->queue().current() : nullptr;
    }

    QTemporaryDir runtime;
    TestBackend backend;
    RunningApp app;
    std::shared_ptr<BackendClient> client;
    std::shared_ptr<DriveSetupHolder> drive;
    std::vector<DriveSetupState> driveStates;
    Subscription driveListening;
    AppLinkChannel links;
    std::unique_ptr<SingleInstance> primary;
    QList<QUrl> consentPages;
    int handled = 0;
    bool sawPleaseWait = false;
};

TEST_F(AppLinksTest, ADriveConnectLinkOpensThePageWithBothScopesAndConnects) {
    const QString state = startConsent();
    ASSERT_FALSE(state.isEmpty());
    // The exchange waits a little, so the page is there while the code is checked.
    backend.injectFault(
        BackendFault::delayed("POST", "/functions/v1/get_gaccess_token", std::chrono::milliseconds(300)));
    // Noted at the moment the link is handled, since the page closes itself after a successful
    // exchange and could not be found later.
    bool pageShown = false;
    QObject::connect(app.root->appLinkListener(), &AppLinkListener::linkHandled,
                     [&] { pageShown = app.window->findChild<DriveConnectPage *>() != nullptr; });
    LogCapture log("quillet.app");
    // Starting the consent may have changed the state too; after this the front entry is the first
    // state the link caused.
    driveStates.clear();
    // The scopes travel as one query value: "%20" parts them, and the Drive scope is
    // percent-encoded so that its own characters do not disturb the query. They arrive as a list
    // of two.
    openLink("clipboard://drive-connect?code=4/SECRET-CODE&scope=email%20" +
             QUrl::toPercentEncoding(kDriveAppDataScope) + "&state=" + state);
    EXPECT_TRUE(pageShown);
    EXPECT_TRUE(sawPleaseWait);
    ASSERT_FALSE(driveStates.empty());
    const auto *verifying = driveStates.front().as<DriveSetupState::VerifyingCode>();
    ASSERT_NE(verifying, nullptr) << kind(driveStates.front()).toStdString();
    EXPECT_EQ(verifying->code, "4/SECRET-CODE");
    EXPECT_EQ(verifying->scopes, (QStringList{"email", kDriveAppDataScope}));
    // openLink returns once the link is handled, while the delayed exchange may still be running.
    ASSERT_TRUE(waitUntil([&] { return drive->state().is<DriveSetupState::SetupDone>(); }));
    // The page closed itself with its toast.
    EXPECT_TRUE(waitUntil([&] { return app.window->findChild<DriveConnectPage *>() == nullptr; }));
    ASSERT_NE(currentBar(), nullptr);
    EXPECT_EQ(currentBar()->text, QString::fromUtf8("Drive Setup Done 🥳"));
    // The log names the link without its code or state.
    EXPECT_TRUE(log.joined().contains("🔗 NEW APP LINK: clipboard://drive-connect?code=***"))
        << log.joined().toStdString();
    EXPECT_FALSE(log.joined().contains("SECRET-CODE"));
    // Means something only because `state` was asserted not to be empty: every text contains the
    // empty one.
    EXPECT_FALSE(log.joined().contains(state));
}

TEST_F(AppLinksTest, AnErrorLinkPutsTheSetUpInError) {
    const QString state = startConsent();
    // The link carries the state of the open consent, so it is accepted as its answer, and the
    // `error` value becomes the code of the failure.
    openLink("clipboard://drive-connect?error=access_denied&state=" + state);
    const auto *error = drive->state().as<DriveSetupState::SetupError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->failure.message(), "Failed to setup drive.");
    EXPECT_EQ(error->failure.code(), "access_denied");
    EXPECT_EQ(currentBar(), nullptr);
}

TEST_F(AppLinksTest, ForgedDriveLinksAreRefused) {
    // No consent was asked for.
    driveStates.clear();
    openLink("clipboard://drive-connect?code=attacker&scope=" + QUrl::toPercentEncoding(kDriveAppDataScope));
    // No new state at all: the link is turned away before the holder begins to verify its code.
    EXPECT_TRUE(driveStates.empty());
    EXPECT_EQ(app.window->findChild<DriveConnectPage *>(), nullptr);
    ASSERT_NE(currentBar(), nullptr);
    EXPECT_EQ(currentBar()->tone, SnackbarTone::failure);

    // Another consent's state.
    startConsent();
    driveStates.clear();
    openLink("clipboard://drive-connect?code=attacker&scope=" + QUrl::toPercentEncoding(kDriveAppDataScope) +
             "&state=not-ours");
    EXPECT_TRUE(driveStates.empty());
    // A link with a foreign state does not use up the consent that is waiting for its own answer.
    EXPECT_TRUE(drive->isConsentOutstanding());
    const auto requests = backend.requests();
    const int exchanges = int(std::count_if(requests.begin(), requests.end(), [](const auto &r) {
        return r.method == "POST" && r.path.endsWith("get_gaccess_token");
    }));
    // Covers both links above: neither code was sent to the backend for an exchange.
    EXPECT_EQ(exchanges, 0);
}

TEST_F(AppLinksTest, AnAuthLinkReachesThePasswordReset) {
    // The reset is asked for through the same client that later receives the link; the code alone
    // is not enough, as the next test shows.
    awaitTask(client->resetPasswordForEmail(kEmail));
    const QString code = backend.lastRecovery().first;
    ASSERT_FALSE(code.isEmpty());
    LogCapture log("quillet.app");
    openLink("clipboard://auth?code=" + code);
    EXPECT_EQ(appRouter()->current().name, "reset-password");
    EXPECT_FALSE(log.joined().contains(code));
}

// A reset link this program cannot use (no reset was asked for here, or it was used) leaves
// the page where it was and tells the user, instead of "Please Wait...", to ask for a new mail.
TEST_F(AppLinksTest, AnAuthLinkThatCannotBeUsedSaysWhatToDo) {
    const QString before = appRouter()->current().location;
    openLink("clipboard://auth?code=0b7e6a52-6c1d-4d43-9d0e-4a2f1c3b5e7d");
    EXPECT_EQ(appRouter()->current().location, before);
    ASSERT_NE(currentBar(), nullptr);
    EXPECT_EQ(currentBar()->tone, SnackbarTone::failure);
    EXPECT_EQ(currentBar()->text, AuthHolder::unusableAuthLink().message());
    EXPECT_TRUE(currentBar()->text.contains("Ask for a new password reset email"));
}

TEST_F(AppLinksTest, AnotherHostOnlyShowsTheWindowAndTheToast) {
    // Hidden first, so that a visible window afterwards is the work of the link.
    app.window->hide();
    const QString before = appRouter()->current().location;
    driveStates.clear();
    openLink("clipboard://settings?tab=1");
    EXPECT_TRUE(app.window->isVisible());
    EXPECT_TRUE(sawPleaseWait);
    // The "Please Wait..." toast was seen on the way and is taken down again by the time the link
    // is handled.
    EXPECT_EQ(currentBar(), nullptr);
    EXPECT_EQ(appRouter()->current().location, before);
    EXPECT_TRUE(driveStates.empty());
}

} // namespace
