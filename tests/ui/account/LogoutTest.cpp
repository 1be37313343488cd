// The logout over the test backend: the order in which the sign-out steps run, what the user
// is asked and shown, and that a failed step neither stops the others nor the sign-out.

#include "ui/account/Logout.h"
#include "cloud/auth/AuthTestFixture.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quillet;
using namespace quillet::authtest;
using namespace std::chrono_literals;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// Each test starts with an exposed window that has a snackbar host, with Ann signed in and the
// request log empty. A test adds its own steps to `steps`, starts a logout with services(),
// answers the dialog, and then reads the snackbar, the auth state and the logged requests. `auth`,
// `backend` and `client` come from AuthFixture.
class LogoutTest : public AuthFixture {
protected:
    void SetUp() override {
        AuthFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        messenger = SnackbarHost::install(window.get());
        window->show();
        // A fatal failure here or below ends SetUp() and keeps the test body from running, but
        // TearDown() still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        signInAnn();
        auth->checkSession();
        ASSERT_TRUE(auth->state().is<AuthState::Authenticated>());
        // Drops whatever signing in and checking the session sent, so that a test sees just the
        // requests of its own logout.
        backend.clearRequests();
    }
    void TearDown() override {
        // The window has to go first: a question left open would keep its logout waiting, and with
        // it a hold on `auth`, so the wait below would run out.
        window.reset();
        // A closed question resumes its logout from the event loop: the logout has ended once
        // nothing but this fixture holds the account.
        EXPECT_TRUE(waitUntil([&] { return auth.use_count() == 1; })) << "a logout never ended";
        AuthFixture::TearDown();
    }

    LogoutServices services() { return LogoutServices{auth, steps}; }
    // Null when no panel is open and also when the top panel is of another kind, so a test can use
    // it to check that the question is gone.
    ConfirmDialogPanel *dialog() const {
        return dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(window.get())->topPanel());
    }
    // No bar at all reads as an empty text, which is what a test compares with when nothing may be
    // shown.
    QString snackbarText() const {
        const Snackbar *bar = messenger->queue().current();
        return bar ? bar->text : QString();
    }
    bool snackbarLoading() const {
        const Snackbar *bar = messenger->queue().current();
        return bar && bar->leading == SnackbarLeading::spinner;
    }
    // Counts by method and path, so other requests to the backend do not disturb the number.
    int signOutRequests() const {
        int count = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.method == "POST" && r.path == "/auth/v1/logout") ++count;
        return count;
    }
    // Confirms the logout dialog and waits for the logout to end.
    bool logOutConfirmed() {
        // The dialog is looked up with no turn of the event loop in between, so confirmLogout()
        // has to reach its question before it hands back its task. A false result means either
        // that no dialog came up or that the logout itself gave false.
        auto logout = confirmLogout(window.get(), services());
        if (!dialog()) return false;
        // The click comes before the wait, because the logout is suspended on the answer and
        // waiting first would get none.
        dialog()->confirmButton()->click();
        return awaitTask(std::move(logout));
    }

    std::unique_ptr<QWidget> window;
    SnackbarHost *messenger = nullptr;
    std::shared_ptr<SignOutSteps> steps = std::make_shared<SignOutSteps>();
};

TEST_F(LogoutTest, StopsRunOneAfterAnotherThenTheResetsTogetherThenTheWipes) {
    QStringList events;
    // Makes a step that gives control back to the event loop once, between its two events, so
    // whatever runs beside it shows up in between. The inner lambda is a coroutine and reaches
    // `name` and `events` through the lambda object, which therefore has to live until the step
    // ends.
    auto slowStep = [&events](QString name) {
        return [&events, name]() -> QCoro::Task<void> {
            events << name + " begins";
            co_await QCoro::sleepFor(0ms);
            events << name + " ends";
        };
    };
    // The steps are added out of stage order, the wipe first, so the order expected below can come
    // from the stages alone and not from the order of adding.
    steps->add(SignOutStage::wipe, "database", [&events] { events << "database"; });
    steps->add(SignOutStage::stop, "sync", slowStep("sync"));
    steps->add(SignOutStage::reset, "settings", slowStep("settings"));
    steps->add(SignOutStage::reset, "drive", [&events]() -> QCoro::Task<void> {
        events << "drive fails";
        throw Failure(QStringLiteral("The drive set-up could not be reset"));
        // Not reached, but it makes the lambda a coroutine: the exception then comes out of the
        // awaited task instead of the call that creates it.
        co_return;
    });
    steps->add(SignOutStage::stop, "capture", [&events] { events << "capture"; });
    // A plain function with an exception that is no Failure: it has to be caught as well, with its
    // what() text as the message.
    steps->add(SignOutStage::reset, "collections", [&events] { throw std::runtime_error("collections are gone"); });

    const std::vector<SignOutStepFailure> failures = awaitTask(runSignOutSteps(steps));

    // "capture" waits for "sync ends" although sync gives up control, so stops do not overlap.
    // "drive fails" falls between the two settings events, so resets do. "database" comes after
    // "settings ends", so the wipe waits for the whole reset stage despite its failures.
    EXPECT_EQ(events, (QStringList{"sync begins", "sync ends", "capture", "settings begins", "drive fails",
                                   "settings ends", "database"}));
    // Has to be fatal, since the lines below index into the list.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].name, "drive");
    EXPECT_EQ(failures[0].failure.message(), "The drive set-up could not be reset");
    EXPECT_EQ(failures[1].name, "collections");
    EXPECT_TRUE(logged("The logout step drive failed: The drive set-up could not be reset"));
    EXPECT_TRUE(logged("The logout step collections failed: collections are gone"));
}

TEST_F(LogoutTest, CancellingTheDialogChangesNothing) {
    int ran = 0;
    steps->add(SignOutStage::reset, "settings", [&ran] { ++ran; });
    auto logout = confirmLogout(window.get(), services());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->titleLabel()->text(), "Logout");
    EXPECT_EQ(
        dialog()->messageLabel()->text(),
        "⚠️ WARNING ⚠️\n\nLogging out will delete unsynced changes in the local database. Are you sure you "
        "want to proceed?");
    // The first question is still open here. The second call must end with false by itself; if it
    // asked too, nobody would answer and the wait would not end well.
    EXPECT_FALSE(awaitTask(confirmLogout(window.get(), services()))) << "one logout at a time";

    dialog()->cancelButton()->click();
    EXPECT_FALSE(awaitTask(std::move(logout)));
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(auth->state().is<AuthState::Authenticated>());
    EXPECT_EQ(signOutRequests(), 0);
    EXPECT_EQ(snackbarText(), "");
}

// A user of the local mode loses everything on "Confirm", and is told so beside the warning
// about unsynced changes; the focus stays on "Cancel" either way.
TEST_F(LogoutTest, TheQuestionTellsALocalUserThatTheWholeHistoryGoes) {
    const QString warning = QStringLiteral(
        "⚠️ WARNING ⚠️\n\nLogging out will delete unsynced changes in the local database. Are you sure you "
        "want to proceed?");
    const QString local = QStringLiteral("In local mode nothing is ever synced: logging out deletes the whole "
                                         "clipboard history on this device, its collections and its files.");
    struct Case {
        bool localMode;
        QString message;
    };
    // The account case has to come first: continueWithoutAccount() moves the fixture to local
    // mode, and the loop has no way back.
    const Case cases[] = {{false, warning}, {true, warning + "\n\n" + local}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "local mode " << c.localMode);
        if (c.localMode) auth->continueWithoutAccount();
        auto logout = confirmLogout(window.get(), services());
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->titleLabel()->text(), "Logout");
        EXPECT_EQ(dialog()->messageLabel()->text(), c.message);
        EXPECT_EQ(localModeLogoutWarning(), local);
        // QWidget::focusWidget() names the child that holds the focus within the window, so the
        // check does not depend on the window being the active one.
        EXPECT_EQ(window->focusWidget(), dialog()->cancelButton());
        dialog()->cancelButton()->click();
        EXPECT_FALSE(awaitTask(std::move(logout)));
        EXPECT_EQ(auth->isLocalUser(), c.localMode);
        EXPECT_EQ(signOutRequests(), 0);
    }
}

TEST_F(LogoutTest, ConfirmedItRunsTheStepsUnderTheBusyBarThenSignsOut) {
    QString shownDuringSteps;
    bool loadingDuringSteps = false;
    bool signedInDuringSteps = false;
    // The wipe is the last stage, so what it sees shows that the busy bar and the session both
    // last until the end of the steps.
    steps->add(SignOutStage::wipe, "database", [&] {
        shownDuringSteps = snackbarText();
        loadingDuringSteps = snackbarLoading();
        signedInDuringSteps = auth->state().is<AuthState::Authenticated>();
    });
    // Set to true first, so that the false read back at the end is a change made by the logout.
    auth->setLocalSignedIn(true);

    ASSERT_TRUE(logOutConfirmed());
    EXPECT_EQ(shownDuringSteps, "Logging you out! Please wait...");
    EXPECT_TRUE(loadingDuringSteps);
    EXPECT_TRUE(signedInDuringSteps) << "the sign-out comes after the steps";
    EXPECT_EQ(auth->state(), unauthenticated(std::nullopt));
    EXPECT_EQ(signOutRequests(), 1);
    EXPECT_EQ(client->session(), std::nullopt);
    EXPECT_EQ(storedFlag(), QJsonValue(false));
    EXPECT_EQ(snackbarText(), "Logged out successfully");
}

TEST_F(LogoutTest, AFailedStepIsShownAndTheSignOutStillRuns) {
    bool wiped = false;
    steps->add(SignOutStage::reset, "drive", [] { throw Failure(QStringLiteral("The drive could not be reset")); });
    steps->add(SignOutStage::wipe, "database", [&wiped] { wiped = true; });

    // True says that the user confirmed and the sign-out ran, not that each step succeeded.
    ASSERT_TRUE(logOutConfirmed());
    EXPECT_TRUE(wiped);
    EXPECT_EQ(auth->state(), unauthenticated(std::nullopt));
    EXPECT_EQ(signOutRequests(), 1);
    // The message of the failed step takes the place of "Logged out successfully".
    EXPECT_EQ(snackbarText(), "The drive could not be reset");
    EXPECT_TRUE(logged("The logout step drive failed: The drive could not be reset"));
}

TEST_F(LogoutTest, TheButtonHasItsTooltipAndAsksFirst) {
    auto *button = new LogoutTile(services(), window.get());
    button->show();
    EXPECT_EQ(button->toolTip(), "Logout");
    EXPECT_FALSE(button->icon().isNull());
    button->click();
    ASSERT_NE(dialog(), nullptr);
    dialog()->cancelButton()->click();
    // The click on the tile leaves the test no task to await, so it waits for the panel to go
    // before it reads the state; TearDown() then waits for the logout itself.
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_TRUE(auth->state().is<AuthState::Authenticated>());
}

} // namespace
