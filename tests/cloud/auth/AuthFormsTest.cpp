/*
 * Runs the e-mail form and the new-password form against a test backend and checks what reaches
 * the user, the backend and the log. An action on a form goes through the backend client to the
 * backend; its outcome comes back as states of the auth holder, which the fixture gathers in
 * states, and as changes and failures of the form, gathered in formStates and reported. Input is
 * checked before a request is made, so refused input leaves those records empty. The actions are
 * coroutines and finish under awaitTask. Tests that call checkSession and then compare whole lists
 * of states clear the list in between, because the check itself adds a state.
 */
#include "AuthTestFixture.h"

#include "cloud/auth/EmailAuthFormHolder.h"
#include "cloud/auth/EmailAuthFormTexts.h"
#include "cloud/auth/PasswordResetFormHolder.h"
#include "model/Errors.h"

#include <QJsonDocument>

#include <functional>

using namespace quillet;
using namespace quillet::authtest;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;

namespace {

// ---- field checks --------------------------------------------------------------------------

struct FieldCheckCase {
    // Selects the check in the loop below. The last branch takes whatever is neither email nor
    // password, so a new field needs a branch of its own.
    const char *field;
    QString input;
    // No value means the input is accepted and no text appears under the field.
    Opt<QString> message;
};

// The rows sit on the limits of the rules. A password of five characters is refused and one of six
// accepted. Blanks around an address are tolerated, while a single blank counts as a full name of
// length one, so the name is measured untrimmed. The address with a line break in it holds two
// good addresses and is still refused, so a match on one line of the input is not enough.
TEST(AuthFormChecks, MessagesUnderEachField) {
    const QString invalidEmail = QStringLiteral("Please enter a valid email address");
    const QString shortPassword = QStringLiteral("Please enter a password that is at least 6 characters long");
    const QString emptyName = QStringLiteral("The field must be at least 1 characters long");
    const FieldCheckCase cases[] = {
        {"email", "ann@example.org", std::nullopt},
        {"email", "  ann@example.org ", std::nullopt},
        {"email", "a.b+tag_1@mail.example.co.uk", std::nullopt},
        {"email", "x@y.io", std::nullopt},
        {"email", "", invalidEmail},
        {"email", "ann", invalidEmail},
        {"email", "ann@", invalidEmail},
        {"email", "@example.org", invalidEmail},
        {"email", "ann@example", invalidEmail},
        {"email", "ann@@example.org", invalidEmail},
        {"email", "ann smith@example.org", invalidEmail},
        {"email", "ann.@example.org", invalidEmail},
        {"email", "ann..lee@example.org", invalidEmail},
        {"email", "ann@-example.org", invalidEmail},
        {"email", "ann@example..org", invalidEmail},
        {"email", "ann@example.org\nbob@example.org", invalidEmail},
        {"password", "", shortPassword},
        {"password", "12345", shortPassword},
        {"password", "123456", std::nullopt},
        {"password", "     ", shortPassword},
        {"password", "correct horse battery", std::nullopt},
        {"fullName", "", emptyName},
        {"fullName", " ", std::nullopt},
        {"fullName", "A", std::nullopt},
    };
    for (const FieldCheckCase &c : cases) {
        // The rows share the assertions below, so without the trace a failure would not tell which
        // input caused it. The quotes make leading and trailing blanks visible.
        SCOPED_TRACE(std::string(c.field) + ": \"" + c.input.toStdString() + "\"");
        const QString field = QString::fromLatin1(c.field);
        if (field == "email") {
            EXPECT_EQ(EmailAuthFormHolder::emailError(c.input), c.message);
        } else if (field == "password") {
            // Both forms have a password check of their own. Running each password row through the
            // two keeps a password that one form accepts from being refused by the other.
            EXPECT_EQ(EmailAuthFormHolder::passwordError(c.input), c.message);
            EXPECT_EQ(PasswordResetFormHolder::passwordError(c.input), c.message);
        } else {
            EXPECT_EQ(EmailAuthFormHolder::fullNameError(c.input), c.message);
        }
    }
}

// ---- the e-mail form -----------------------------------------------------------------------

class EmailAuthFormTest : public AuthFixture {
protected:
    // A fatal failure in the base SetUp returns from that function alone, so it has to be looked
    // for here before client is dereferenced.
    void SetUp() override {
        AuthFixture::SetUp();
        if (HasFatalFailure()) return;
        form = std::make_unique<EmailAuthFormHolder>(*client, auth);
        // Listening does not replay the current state: formStates is still empty after SetUp, and
        // tests count on that when they expect exactly two entries or none. The subscription is
        // declared after form and formStates, so it is destroyed before both.
        listening = form->listen(
            [this](const EmailAuthFormState &, const EmailAuthFormState &current) { formStates.push_back(current); });
        QObject::connect(form.get(), &EmailAuthFormHolder::failureReported, form.get(),
                         [this](const Failure &failure) { reported.push_back(failure); });
    }

    // Null both when the user is not signed out and when the signed-out state carries no failure,
    // so a test asserts on the pointer before reading through it.
    const Failure *stateFailure() const {
        const auto *state = auth->state().as<AuthState::Unauthenticated>();
        return state && state->failure ? &*state->failure : nullptr;
    }
    // Returns the first request with this path, whatever its method; later ones to the same path
    // are not seen. Without a match, or with a body that is not a JSON object, the result is empty
    // and a value read from it turns into an empty string.
    QJsonObject sentBody(const QString &path) const {
        for (const auto &request : backend.requests())
            if (request.path == path) return QJsonDocument::fromJson(request.body).object();
        return {};
    }

    std::unique_ptr<EmailAuthFormHolder> form;
    std::vector<EmailAuthFormState> formStates;
    Subscription listening;
    std::vector<Failure> reported;
};

// The address is typed with blanks around it and the request body must hold it bare, so the form
// trims what it sends and not just what it checks.
TEST_F(EmailAuthFormTest, SignInWithTheRightPasswordSignsTheUserIn) {
    auth->checkSession();
    // Drops the signed-out state that checkSession emitted, so that the comparison below sees the
    // sign-in alone.
    states.clear();

    EXPECT_TRUE(awaitTask(form->signIn(QStringLiteral("  ann@example.org "), kAnnPassword)));

    ASSERT_TRUE(client->session());
    EXPECT_EQ(states, std::vector<AuthState>{authenticatedWithClientToken(ann())});
    EXPECT_TRUE(reported.empty());
    // One change turns busy on and one turns it off; a third entry would mean a needless redraw
    // for listeners.
    ASSERT_EQ(formStates.size(), 2u);
    EXPECT_TRUE(formStates[0].busy);
    EXPECT_FALSE(formStates[1].busy);
    EXPECT_EQ(sentBody("/auth/v1/token").value("email").toString(), kAnnEmail);
    expectNotLogged({kAnnPassword, client->session()->accessToken});
}

struct FormErrorCase {
    const char *name;
    // Takes the form as an argument because the rows are built when the tests are registered,
    // before a fixture and its form exist.
    std::function<QCoro::Task<bool>(EmailAuthFormHolder &)> action;
    // Without a fault the test backend answers by its own rules, which is enough for a wrong
    // password or an address already in use.
    Opt<BackendFault> fault;
    QString message;
    // Lets GoogleTest print the row's name in its messages instead of the raw bytes of the struct.
    friend void PrintTo(const FormErrorCase &c, std::ostream *os) { *os << c.name; }
};

class EmailAuthFormErrorTest : public EmailAuthFormTest, public ::testing::WithParamInterface<FormErrorCase> {};

TEST_P(EmailAuthFormErrorTest, LeavesTheUserSignedOutAndReportsTheBackendsMessage) {
    const FormErrorCase &row = GetParam();
    auth->checkSession();
    if (row.fault) backend.injectFault(*row.fault);
    states.clear();

    // True although the action fails: the result tells that the form took the request on, not that
    // it succeeded. Refused input and a busy form answer false.
    EXPECT_TRUE(awaitTask(row.action(*form)));

    // Exactly one state, so the holder goes to signed out without passing through Authenticating
    // first.
    ASSERT_EQ(states.size(), 1u);
    const Failure *failure = stateFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), row.message);
    // The same failure reaches the snackbar, once.
    ASSERT_EQ(reported.size(), 1u);
    // Compares the whole failure, not just its text, so the state and the signal cannot carry
    // different ones.
    EXPECT_EQ(reported[0], *failure);
    EXPECT_FALSE(client->session());
    EXPECT_FALSE(form->state().busy);
    EXPECT_EQ(form->state().infoMessage, std::nullopt);
    expectNotLogged({kAnnPassword});
}

// The typed values pass the form's own checks, for example "pw-123456" with nine characters, so
// that each row gets as far as the backend. The last two rows inject an answer, because they need
// a rate limit and a body that cannot be parsed. A failed password reset ends in the same
// signed-out state as a failed sign-in.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmailAuthFormErrorTest,
    ::testing::Values(
        FormErrorCase{"wrongPassword",
                      [](EmailAuthFormHolder &f) { return f.signIn(kAnnEmail, QStringLiteral("wrong horse")); },
                      std::nullopt, QStringLiteral("Invalid login credentials")},
        FormErrorCase{"addressTaken",
                      [](EmailAuthFormHolder &f) {
                          return f.signUp(kAnnEmail, QStringLiteral("pw-123456"), QStringLiteral("Ann Again"));
                      },
                      std::nullopt, QStringLiteral("User already registered")},
        FormErrorCase{
            "resetRateLimited", [](EmailAuthFormHolder &f) { return f.sendPasswordReset(kAnnEmail); },
            BackendFault::respond("POST", "/auth/v1/recover", 429,
                                  R"({"code":"over_email_send_rate_limit","msg":"Email rate limit exceeded"})"),
            QStringLiteral("Email rate limit exceeded")},
        FormErrorCase{"answerNotJson", [](EmailAuthFormHolder &f) { return f.signIn(kAnnEmail, kAnnPassword); },
                      BackendFault::malformedJson("POST", "/auth/v1/token"),
                      QStringLiteral("The backend's answer is not a JSON object")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EmailAuthFormTest, AnErrorWithoutAMessageGetsTheGeneralText) {
    // Calls the handler directly, without a request, to hand it an error whose text is empty. The
    // general text must then appear in the signal and in the state alike.
    form->onAuthFormError(std::make_exception_ptr(Error(QString())));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].message(), "An unexpected error occurred");
    EXPECT_EQ(auth->state(), unauthenticated(reported[0]));
}

// The name keeps its two leading blanks, the double blank inside and the trailing one, both in the
// state and in the backend's metadata, while the address loses its leading blank.
TEST_F(EmailAuthFormTest, SignUpWithASessionSignsTheNewUserInWithTheNameAsTyped) {
    const QString name = QStringLiteral("  Bob  Stone ");
    form->setMode(EmailAuthMode::signUp);

    EXPECT_TRUE(awaitTask(form->signUp(QStringLiteral(" bob@example.org"), QStringLiteral("pw-123456"), name)));

    // The backend chooses the id, so the expected user can be put together only after the sign-up.
    const Opt<QString> bobId = client->currentUserId();
    ASSERT_TRUE(bobId);
    AuthUser bob;
    bob.userId = *bobId;
    bob.email = QStringLiteral("bob@example.org");
    bob.displayName = name;
    EXPECT_EQ(states, std::vector<AuthState>{authenticatedWithClientToken(bob)});
    EXPECT_EQ(backend.userMetadata(*bobId).value("display_name").toString(), name);
    EXPECT_TRUE(reported.empty());
}

// The sign-up succeeds but yields no session, so there is nobody to sign in: the holder must stay
// as it was, and the form alone changes, showing the notice and going back to sign-in mode.
TEST_F(EmailAuthFormTest, SignUpAwaitingConfirmationOnlyTellsTheUser) {
    backend.setSignupReturnsSession(false);
    form->setMode(EmailAuthMode::signUp);

    EXPECT_TRUE(awaitTask(form->signUp(QStringLiteral("cy@example.org"), QStringLiteral("pw-123456"), "Cy")));

    EXPECT_TRUE(states.empty());
    // Unknown is the state before a first checkSession, which this test leaves out on purpose, so
    // any state emitted by the sign-up would show.
    EXPECT_EQ(auth->state(), AuthState(AuthState::Unknown{}));
    EXPECT_FALSE(client->session());
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(form->state().infoMessage, EmailAuthFormTexts::confirmationSent());
    EXPECT_EQ(form->state().mode, EmailAuthMode::signIn);
    EXPECT_FALSE(form->state().busy);
    EXPECT_EQ(sentBody("/auth/v1/signup").value("data").toObject().value("display_name").toString(), "Cy");
}

TEST_F(EmailAuthFormTest, RefusedInputSendsNothing) {
    struct Attempt {
        const char *name;
        std::function<QCoro::Task<bool>()> action;
    };
    // A row breaks one field and keeps the others valid, so the check of that field is what stops
    // it. "12345" and "pw-12" are both one character short of six.
    const Attempt attempts[] = {
        {"signInBadEmail", [&] { return form->signIn("ann@example", kAnnPassword); }},
        {"signInShortPassword", [&] { return form->signIn(kAnnEmail, "12345"); }},
        {"signUpBadEmail", [&] { return form->signUp("bob example.org", "pw-123456", "Bob"); }},
        {"signUpShortPassword", [&] { return form->signUp("bob@example.org", "pw-12", "Bob"); }},
        {"signUpEmptyName", [&] { return form->signUp("bob@example.org", "pw-123456", ""); }},
        {"resetBadEmail", [&] { return form->sendPasswordReset("@example.org"); }},
    };
    for (const Attempt &attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        EXPECT_FALSE(awaitTask(attempt.action()));
    }
    // Read after the loop, so these cover the six attempts together. An empty formStates also
    // shows that the form did not turn busy for a moment before refusing.
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_TRUE(formStates.empty());
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(reported.empty());
}

TEST_F(EmailAuthFormTest, ASecondRequestWaitsForTheFirst) {
    // A QCoro task starts running when it is called, up to its first suspension, so busy is
    // already set here although nothing has awaited the task yet.
    QCoro::Task<bool> first = form->signIn(kAnnEmail, kAnnPassword);
    ASSERT_TRUE(form->state().busy);
    // These calls have to come before the first task is awaited: once it ends, busy is off again
    // and they would be accepted.
    EXPECT_FALSE(awaitTask(form->signIn(kAnnEmail, kAnnPassword)));
    EXPECT_FALSE(awaitTask(form->sendPasswordReset(kAnnEmail)));
    // A task can be moved but not copied, hence the move into awaitTask.
    EXPECT_TRUE(awaitTask(std::move(first)));
    EXPECT_FALSE(form->state().busy);
    // Three calls and one request: the two refused ones did not reach the backend.
    EXPECT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(states, std::vector<AuthState>{authenticatedWithClientToken(ann())});
}

// The whole way of a forgotten password: the mail, its link, the new password.
TEST_F(EmailAuthFormTest, ForgottenPasswordThroughMailLinkAndPasswordForm) {
    auth->checkSession();
    form->setMode(EmailAuthMode::resetPassword);
    EXPECT_TRUE(awaitTask(form->sendPasswordReset(QStringLiteral(" ann@example.org "))));
    EXPECT_EQ(form->state().infoMessage, QStringLiteral("Password reset email has been sent"));
    EXPECT_EQ(form->state().mode, EmailAuthMode::resetPassword);
    EXPECT_TRUE(reported.empty());
    // Takes the code straight from the backend, in place of reading it out of the mail's link.
    const QString code = backend.lastRecovery().first;
    ASSERT_FALSE(code.isEmpty());
    // Changing the mode clears the notice, so the text about the reset mail does not linger on the
    // sign-in page.
    form->setMode(EmailAuthMode::signIn);
    EXPECT_EQ(form->state().infoMessage, std::nullopt);

    // The link signs Ann in first and then names the page to open. The session it gives is what
    // the password update below relies on; without one the update fails, as the notSignedIn row
    // further down shows.
    const Result<Opt<QString>> route = awaitTask(auth->handleAuthLink(code));
    ASSERT_TRUE(route.isValue()) << route.failure().message().toStdString();
    EXPECT_EQ(route.value(), QStringLiteral("reset-password"));
    EXPECT_EQ(auth->state(), authenticatedWithClientToken(ann()));

    PasswordResetFormHolder passwordForm(*client);
    std::vector<AuthUser> updated;
    QStringList failed;
    QList<bool> busy;
    QObject::connect(&passwordForm, &PasswordResetFormHolder::passwordUpdated, &passwordForm,
                     [&](const AuthUser &user) { updated.push_back(user); });
    QObject::connect(&passwordForm, &PasswordResetFormHolder::updateFailed, &passwordForm,
                     [&](const QString &text) { failed << text; });
    QObject::connect(&passwordForm, &PasswordResetFormHolder::busyChanged, &passwordForm, [&](bool b) { busy << b; });
    const QString newPassword = QStringLiteral("battery staple");

    EXPECT_TRUE(awaitTask(passwordForm.updatePassword(newPassword)));

    EXPECT_EQ(updated, std::vector<AuthUser>{ann()});
    EXPECT_TRUE(failed.isEmpty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    expectNotLogged({code, newPassword, client->session()->accessToken});

    // Only the new password opens the account now.
    awaitTask(client->signOut());
    // The old password is still well formed, so it gets past the form's check and the backend
    // refuses it. Nothing had been reported up to here, so the single entry in reported belongs to
    // this attempt.
    awaitTask(form->signIn(kAnnEmail, kAnnPassword));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].message(), "Invalid login credentials");
    awaitTask(form->signIn(kAnnEmail, newPassword));
    EXPECT_EQ(auth->state(), authenticatedWithClientToken(ann()));
}

// ---- the password form ---------------------------------------------------------------------

struct PasswordFailureCase {
    const char *name;
    // When false, the client has no session and the update is tried all the same.
    bool signedIn;
    Opt<BackendFault> fault;
    // Compared with the plain text that updateFailed carries; this form does not pass a Failure on
    // as the e-mail form does.
    QString text;
    friend void PrintTo(const PasswordFailureCase &c, std::ostream *os) { *os << c.name; }
};

class PasswordResetFormTest : public AuthFixture, public ::testing::WithParamInterface<PasswordFailureCase> {};

TEST_P(PasswordResetFormTest, AFailedUpdateReportsTheErrorsText) {
    const PasswordFailureCase &row = GetParam();
    if (row.signedIn) signInAnn();
    if (row.fault) backend.injectFault(*row.fault);
    PasswordResetFormHolder passwordForm(*client);
    int updated = 0;
    QStringList failed;
    QObject::connect(&passwordForm, &PasswordResetFormHolder::passwordUpdated, &passwordForm, [&] { ++updated; });
    QObject::connect(&passwordForm, &PasswordResetFormHolder::updateFailed, &passwordForm,
                     [&](const QString &text) { failed << text; });

    // True here too, though the update fails: the password was long enough to be tried, and the
    // outcome comes through the signals.
    EXPECT_TRUE(awaitTask(passwordForm.updatePassword(QStringLiteral("another secret"))));

    EXPECT_EQ(updated, 0);
    EXPECT_EQ(failed, QStringList{row.text});
    // Busy must be off after a failure as well, so that the user can try another password.
    EXPECT_FALSE(passwordForm.isBusy());
    expectNotLogged({QStringLiteral("another secret")});
}

// The first row needs no fault, since the lack of a session is enough to make the update fail. The
// refused row has its text under "message", where the rate limit answer of the e-mail form has it
// under "msg"; both have to reach the user word for word.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordResetFormTest,
    ::testing::Values(
        PasswordFailureCase{"notSignedIn", false, std::nullopt, QStringLiteral("invalid JWT: token is unknown")},
        PasswordFailureCase{
            "refused", true,
            BackendFault::respond(
                "PUT", "/auth/v1/user", 422,
                R"({"code":"same_password","message":"New password should be different from the old password."})"),
            QStringLiteral("New password should be different from the old password.")},
        PasswordFailureCase{"answerNotJson", true, BackendFault::malformedJson("PUT", "/auth/v1/user"),
                            QStringLiteral("The backend's answer is not a JSON object")}),
    [](const auto &info) { return std::string(info.param.name); });

// Neither a signed-in user nor an auth holder is needed here, so the test sets up a backend and a
// client of its own instead of using the fixture.
TEST(PasswordResetForm, AShortPasswordSendsNothing) {
    testbackend::TestBackend backend;
    ASSERT_TRUE(backend.start());
    BackendClient client(BackendSettings{backend.url(), backend.apiKey()}, QStringLiteral("Quillet/test"), QString());
    PasswordResetFormHolder passwordForm(client);
    // One counter serves the three signals, because none of them may fire and it does not matter
    // which one did.
    int notices = 0;
    QObject::connect(&passwordForm, &PasswordResetFormHolder::busyChanged, &passwordForm, [&] { ++notices; });
    QObject::connect(&passwordForm, &PasswordResetFormHolder::passwordUpdated, &passwordForm, [&] { ++notices; });
    QObject::connect(&passwordForm, &PasswordResetFormHolder::updateFailed, &passwordForm, [&] { ++notices; });

    EXPECT_FALSE(awaitTask(passwordForm.updatePassword(QStringLiteral("12345"))));

    // Zero includes busyChanged, so the length check comes before the form turns busy. "12345" is
    // one character below the limit.
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(backend.requests().isEmpty());
}

} // namespace
