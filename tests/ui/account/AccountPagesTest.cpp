// The account pages on the offscreen platform against the test backend: what they show for
// each sign-in state and what their forms do.

#include "base/router/Router.h"
#include "cloud/auth/AuthTestFixture.h"
#include "cloud/auth/EmailAuthFormHolder.h"
#include "cloud/auth/PasswordResetFormHolder.h"
#include "desktop/AddressOpener.h"
#include "support/AppRouteTable.h"
#include "ui/account/AccountDetailsPage.h"
#include "ui/account/AuthPageLayout.h"
#include "ui/account/EmailAuthForm.h"
#include "ui/account/LoginPage.h"
#include "ui/account/MyAccountButton.h"
#include "ui/account/ResetPasswordPage.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/WhatsNewDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

using namespace quillet;
using namespace quillet::authtest;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

class AccountPagesTest : public AuthFixture {
protected:
    // Each call builds a new holder over the fixture's client and auth, so a test that wants to
    // steer a form through its holder has to keep the pointer it passed in.
    std::shared_ptr<EmailAuthFormHolder> formHolder() { return std::make_shared<EmailAuthFormHolder>(*client, auth); }
    // The visible messages under the fields of a form.
    static QStringList fieldMessages(QWidget *form) {
        QStringList texts;
        // Error labels are told apart by their "role" property. isVisibleTo() asks about
        // visibility relative to the form, so the result does not depend on the form itself being
        // on screen.
        for (QLabel *label : form->findChildren<QLabel *>())
            if (label->property("role") == "fieldError" && label->isVisibleTo(form)) texts << label->text();
        return texts;
    }
};

TEST_F(AccountPagesTest, AuthFrameIsCompactWhenNarrowOrNotLandscape) {
    struct Case {
        QSize size;
        bool compact;
    };
    // The pairs sit on both sides of two limits: a width of 576 is compact and 577 is not, and a
    // square of 800x800 is compact while one more pixel of width makes it landscape.
    const Case cases[] = {
        {{576, 400}, true}, {{577, 400}, false}, {{800, 800}, true}, {{801, 800}, false}, {{1280, 720}, false}};
    for (const Case &c : cases)
        EXPECT_EQ(AuthPageLayout::isCompact(c.size), c.compact) << c.size.width() << "x" << c.size.height();
}

TEST_F(AccountPagesTest, LoginPageShowsTheSmallPictureOnlyWhenCompact) {
    LoginPage page(auth, formHolder());
    // One pixel above the compact limit, so the later resize to 576 crosses it by the smallest
    // step.
    page.resize(577, 400);
    page.show();
    // The label is recognised by its picture's height of 50 pixels. It has to exist in the wide
    // layout too, where it is merely hidden; a second picture of that height would make the search
    // ambiguous.
    QLabel *small = nullptr;
    for (QLabel *label : page.findChildren<QLabel *>())
        if (!label->pixmap().isNull() && label->pixmap().height() == 50) small = label;
    ASSERT_NE(small, nullptr) << "the small picture is loaded from the assets";
    EXPECT_FALSE(small->isVisible());
    // No event loop turn follows, so the layout has to switch within the resize itself.
    page.resize(576, 400);
    EXPECT_TRUE(small->isVisible());
    EXPECT_EQ(page.localModeButton()->text(), "Use Locally");
    EXPECT_EQ(page.localModeButton()->toolTip(), "No syncing. All data stays on your device.");

    // The state is checked right after the click: choosing local use takes effect at once, without
    // a wait for the backend.
    page.localModeButton()->click();
    EXPECT_TRUE(auth->state().is<AuthState::LocalAuthenticated>());
    EXPECT_TRUE(storedFlag().toBool());
}

// A sign-in is greeted with the feature tour over the window it happened in, once the delay
// is over; a window closed within the delay takes the tour with it, and no later window gets it.
TEST_F(AccountPagesTest, TheTourGreetsASignInInItsOwnWindowOnly) {
    using namespace std::chrono_literals;
    // The layout is in place and the window shown before the session exists, so the layout sees
    // the change to signed in and not a state that was already there. The 1ms delay keeps the test
    // short.
    const auto signInFrom = [this](QWidget &window) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new AuthPageLayout(auth, new QWidget, nullptr, 1ms));
        window.show();
        signInAnn();
        auth->checkSession();
        EXPECT_TRUE(auth->state().is<AuthState::Authenticated>());
    };
    // Looks the host up anew on each poll, and gives false both when the window has no host and
    // when another panel, or none, is on top.
    const auto tourIn = [](QWidget &window) {
        DialogHost *host = DialogHost::forWindow(&window);
        return host && dynamic_cast<WhatsNewDialog *>(host->topPanel()) != nullptr;
    };

    {
        QWidget first;
        signInFrom(first);
        ASSERT_TRUE(waitUntil([&] { return tourIn(first); }));
    }
    // Back to signed out, so that the second window also witnesses a real sign-in. The first
    // window is already destroyed at this point.
    awaitTask(auth->logoutAuth());

    auto closed = std::make_unique<QWidget>();
    signInFrom(*closed);
    // Destroyed straight after the sign-in, with no waiting in between, to land inside the delay.
    closed.reset();
    QWidget later;
    SnackbarHost::install(&later);
    later.show();
    // A timer of the same delay started after the sign-in's: once it has fired, so would have
    // the tour's.
    bool past = false;
    QTimer::singleShot(1ms, &later, [&past] { past = true; });
    ASSERT_TRUE(waitUntil([&] { return past; }));
    // Handles what the timers may have queued, so a tour on its way would be there before the
    // check that none appeared.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tourIn(later));
}

TEST_F(AccountPagesTest, EmailFormChecksItsFieldsAndSignsIn) {
    EmailAuthForm form(formHolder());
    form.show();
    EXPECT_FALSE(form.nameField()->isVisible()) << "the name belongs to the sign-up mode";

    // Both fields are wrong at once, so both messages must appear together. "12345" is one
    // character short of the minimum of six.
    form.emailField()->setText("not-an-address");
    form.passwordField()->setText("12345");
    // Drops the requests recorded so far, so the emptiness check below speaks for this click
    // alone.
    backend.clearRequests();
    form.submitButton()->click();
    EXPECT_EQ(fieldMessages(&form), (QStringList{"Please enter a valid email address",
                                                 "Please enter a password that is at least 6 characters long"}));
    EXPECT_TRUE(backend.requests().isEmpty()) << "nothing is sent while a field fails";

    // The spaces around the address must not make the field check or the sign-in fail.
    form.emailField()->setText(" " + kAnnEmail + " ");
    form.passwordField()->setText(kAnnPassword);
    form.submitButton()->click();
    // Signing in goes through the backend and ends later than the click, unlike the field checks
    // above, which are read immediately.
    ASSERT_TRUE(waitUntil([&] { return auth->state().is<AuthState::Authenticated>(); }));
    EXPECT_EQ(auth->state().as<AuthState::Authenticated>()->user.email, kAnnEmail);
    EXPECT_TRUE(fieldMessages(&form).isEmpty());
}

TEST_F(AccountPagesTest, EmailFormSwitchesBetweenItsModes) {
    // Kept outside the form so that the test can change the mode through the holder below and
    // watch the form follow.
    auto holder = formHolder();
    EmailAuthForm form(holder);
    form.show();
    // The switch is found by its text, so rewording the button makes the assertion below fail.
    QPushButton *toSignUp = nullptr;
    for (QPushButton *button : form.findChildren<QPushButton *>())
        if (button->text() == "Don't have an account? Sign up") toSignUp = button;
    ASSERT_NE(toSignUp, nullptr);
    toSignUp->click();
    EXPECT_TRUE(form.nameField()->isVisible());
    EXPECT_EQ(form.submitButton()->text(), "Sign Up");

    form.emailField()->setText("new@example.org");
    form.passwordField()->setText("secret-enough");
    form.submitButton()->click();
    // The name was left empty while e-mail and password are valid, so the name's message is the
    // single one expected. It also shows that the name is checked in sign-up mode.
    EXPECT_EQ(fieldMessages(&form), QStringList{"The field must be at least 1 characters long"});

    // Set on the holder and not by a click: the form has to react to the holder's state, wherever
    // the change comes from.
    holder->setMode(EmailAuthMode::resetPassword);
    EXPECT_FALSE(form.passwordField()->isVisible());
    EXPECT_FALSE(form.nameField()->isVisible());
    EXPECT_EQ(form.submitButton()->text(), "Send password reset email");
}

TEST_F(AccountPagesTest, AccountPageFollowsTheSignedInUser) {
    // Counts calls of the page's first callback, which the password button triggers; the second
    // callback is not exercised here and does nothing.
    int passwordPageOpened = 0;
    AccountDetailsPage page(
        auth, [&] { ++passwordPageOpened; }, [] {});
    page.resize(800, 600);
    page.show();
    EXPECT_FALSE(page.showsUser()) << "a progress circle until somebody is signed in";

    // The nameless user comes first, so a missing name has to give an empty label. The emission
    // for Ann then arrives while a user is already shown, which makes the page update in place.
    AuthUser nameless = ann();
    nameless.displayName = std::nullopt;
    auth->emitAuthenticated(nameless, "token");
    ASSERT_TRUE(page.showsUser());
    EXPECT_EQ(page.displayNameLabel()->text(), "");
    EXPECT_EQ(page.emailLabel()->text(), kAnnEmail);

    auth->emitAuthenticated(ann(), "token");
    EXPECT_EQ(page.displayNameLabel()->text(), "Ann");
    page.resetPasswordButton()->click();
    EXPECT_EQ(passwordPageOpened, 1);

    auth->emitUnauthenticated();
    EXPECT_FALSE(page.showsUser());
}

// A display name and an e-mail address from the backend are shown as they are, never as markup.
TEST_F(AccountPagesTest, AccountPageShowsTheNameFromTheBackendLiterally) {
    AccountDetailsPage page(
        auth, [] {}, [] {});
    page.resize(800, 600);
    page.show();
    const QString markup = QStringLiteral("<b>x</b>");
    AuthUser user = ann();
    user.displayName = markup;
    auth->emitAuthenticated(user, "token");
    ASSERT_TRUE(page.showsUser());
    const QLabel *name = page.displayNameLabel();
    // text() returns the string as it was set, whichever way the label renders it, so this alone
    // does not prove literal display; the width comparison below does.
    ASSERT_EQ(name->text(), markup);
    // As markup the label shows a bold "x" and needs a few pixels only.
    EXPECT_GE(name->sizeHint().width(), QFontMetrics(name->font()).horizontalAdvance(markup));
}

// Stands in for the browser: keeps the addresses it is handed.
class RecordingOpener : public AddressOpener {
public:
    // Records the address and reports success without starting anything, so the test can compare
    // exactly what would have been opened.
    QCoro::Task<bool> open(QUrl url) override {
        opened << url.toString();
        co_return true;
    }
    QStringList opened;
};

// "Request Account Deletion" with and without a deletion form in the installation's settings:
// without one it cannot be pressed and says why; with one it asks, then opens the form only
// when confirmed.
TEST_F(AccountPagesTest, DeletionRequestOpensTheConfiguredFormOnlyWhenConfirmed) {
    // With an empty address there is no question to answer, so "confirm" has no effect in the
    // first case.
    struct Case {
        const char *address;
        bool confirm;
        QStringList opened;
    };
    const QString form = QStringLiteral("https://quillet.example.test/delete-account");
    const Case cases[] = {
        {"", true, {}},
        {"https://quillet.example.test/delete-account", false, {}},
        {"https://quillet.example.test/delete-account", true, {form}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "address \"" << c.address << "\", confirm " << c.confirm);
        // Set before the page is built and the request made, so that both run with this case's
        // address. The variable belongs to the test process itself.
        if (*c.address)
            qputenv("QUILLET_ACCOUNT_DELETE_URL", c.address);
        else
            qunsetenv("QUILLET_ACCOUNT_DELETE_URL");
        // A new recorder per case, so its list holds the addresses of this case and no earlier
        // one.
        auto opener = std::make_shared<RecordingOpener>();
        QWidget window;
        window.resize(800, 600);
        // Passing the window as parent gives it ownership: the page is deleted when the window
        // leaves scope at the end of the loop body.
        auto *page = new AccountDetailsPage(
            auth, [] {}, [] {}, opener, &window);
        page->resize(window.size());
        window.show();
        auth->emitAuthenticated(ann(), "token");
        QPushButton *request = page->deleteRequestButton();
        DialogHost *host = DialogHost::forWindow(&window);
        // Asks the host again on each call and returns null once the question is gone, so no
        // pointer to a closed panel is kept.
        auto question = [host] { return dynamic_cast<ConfirmDialogPanel *>(host->topPanel()); };

        if (!*c.address) {
            EXPECT_FALSE(request->isEnabled());
            EXPECT_EQ(request->toolTip(), "Account deletion requests are not available in this installation.");
            // A disabled button ignores clicks, so the request is called directly to show that it
            // also refuses by itself when no form is configured.
            awaitTask(confirmAccountDeleteRequest(page, opener));
            EXPECT_EQ(question(), nullptr) << "nothing to ask for without a form";
        } else {
            EXPECT_TRUE(request->isEnabled());
            EXPECT_EQ(request->toolTip(), "");
            request->click();
            ASSERT_NE(question(), nullptr);
            EXPECT_EQ(question()->titleLabel()->text(), "Account Delete Request");
            (c.confirm ? question()->confirmButton() : question()->cancelButton())->click();
            ASSERT_TRUE(waitUntil([&] { return question() == nullptr; }));
            if (c.confirm) {
                // The address may be opened only after the question has closed, so the wait above
                // is not enough. After a cancel there is no such event to wait for.
                ASSERT_TRUE(waitUntil([&] { return !opener->opened.isEmpty(); }));
            }
        }
        // Compares the whole list, so opening the form twice fails as well as not opening it.
        EXPECT_EQ(opener->opened, c.opened);
        // The auth object outlives the page, so the next case starts from signed out again.
        auth->emitUnauthenticated();
    }
    // The last case leaves the variable set, and later tests in this process would see it.
    qunsetenv("QUILLET_ACCOUNT_DELETE_URL");
}

TEST_F(AccountPagesTest, PasswordPageUpdatesThePasswordAndCloses) {
    int closed = 0;
    ResetPasswordPage page(auth, std::make_shared<PasswordResetFormHolder>(*client), [&] { ++closed; });
    page.show();
    // Without a session there is no account whose password could be changed; the form appears once
    // checkSession() has found one.
    EXPECT_FALSE(page.showsForm());

    signInAnn();
    auth->checkSession();
    ASSERT_TRUE(page.showsForm());
    page.passwordField()->setText("short");
    page.updateButton()->click();
    EXPECT_EQ(fieldMessages(&page), QStringList{"Please enter a password that is at least 6 characters long"});

    page.passwordField()->setText("a much better password");
    page.updateButton()->click();
    // The close callback is the sign that the update went through. The rejected attempt with
    // "short" must not have called it, as the count is expected to be exactly 1.
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    // Ends the running session, so the sign-in below can succeed only if the backend accepts the
    // new password.
    awaitTask(client->signOut());
    EXPECT_NO_THROW(awaitTask(client->signInWithPassword(kAnnEmail, "a much better password")));
}

TEST_F(AccountPagesTest, MyAccountButtonOpensTheAccountPageOverTheCurrentOne) {
    MyAccountButton button;
    button.click(); // no router yet: nothing happens
    Router router(appRouteTable());
    setAppRouter(&router);
    // Gives the router a current page, so that the account page has something to lie over and
    // canPop() can tell a push from a replacement.
    router.go(routes::settings);
    button.click();
    EXPECT_EQ(router.current().name, routes::accountDetails);
    EXPECT_TRUE(router.canPop());
    // The router is a local object; the application-wide pointer has to be cleared before it is
    // destroyed, or later code would follow a dangling pointer.
    setAppRouter(nullptr);
}

} // namespace
