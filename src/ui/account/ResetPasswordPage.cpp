/*
 * Switches between a spinner and a password form as the sign-in state changes. Submitted text is
 * first checked by passwordError, and only text without an error goes on to the form holder. The
 * holder's signals then drive the page: busy locks the inputs, success calls the close callback,
 * and a failure shows its message in an error snackbar.
 */
#include "ResetPasswordPage.h"

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/PasswordResetFormHolder.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/Snackbars.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillet {

ResetPasswordPage::ResetPasswordPage(std::shared_ptr<AuthHolder> auth, std::shared_ptr<PasswordResetFormHolder> form,
                                     std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)), m_form(std::move(form)), m_close(std::move(close)) {
    setObjectName(QStringLiteral("ResetPasswordPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageAppBar(tr("Reset your password"), m_close));

    m_body = new QStackedWidget;
    auto *waiting = new QWidget;
    (new QVBoxLayout(waiting))->addWidget(new ProgressSpinner(40, 4), 0, Qt::AlignCenter);
    // The order of adding counts: the spinner gets index 0 and the form index 1, the numbers
    // followAuthState and showsForm work with.
    m_body->addWidget(waiting);

    // The password form keeps its English texts in every language.
    auto *centre = new QWidget;
    auto *centreLayout = new QVBoxLayout(centre);
    m_formBox = new QWidget;
    m_formBox->setFixedSize(300, 300);
    auto *column = new QVBoxLayout(m_formBox);
    column->setSpacing(6);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("newPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(PasswordResetFormHolder::passwordHint);
    m_passwordError = plainLabel();
    m_passwordError->setProperty("role", "fieldError");
    m_passwordError->setWordWrap(true);
    m_passwordError->hide();
    m_update = new QPushButton(PasswordResetFormHolder::updatePasswordLabel);
    m_update->setObjectName(QStringLiteral("updatePassword"));
    m_update->setProperty("buttonStyle", "filled");
    column->addWidget(m_password);
    column->addWidget(m_passwordError);
    column->addWidget(m_update);
    column->addStretch(1);
    centreLayout->addWidget(m_formBox, 0, Qt::AlignCenter);
    m_body->addWidget(centre);
    layout->addWidget(m_body, 1);

    connect(m_update, &QPushButton::clicked, this, &ResetPasswordPage::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &ResetPasswordPage::submit);
    // The field is locked along with the button because Return submits too; otherwise a second
    // update could be started from the keyboard while one runs. With the page as the connection's
    // context, the lambda is dropped when the page goes, even if the shared holder lives on.
    connect(m_form.get(), &PasswordResetFormHolder::busyChanged, this, [this](bool busy) {
        m_update->setEnabled(!busy);
        m_password->setEnabled(!busy);
    });
    connect(m_form.get(), &PasswordResetFormHolder::passwordUpdated, this, [this] {
        if (m_close) m_close();
    });
    connect(m_form.get(), &PasswordResetFormHolder::updateFailed, this, [](const QString &message) {
        SnackbarOptions options;
        options.error = true;
        showAppSnackbar(message, options);
    });
    m_listener = m_auth->listen([this](const AuthState &, const AuthState &) { followAuthState(); });
    // The listener reports changes; this call sets the page for the state that already holds, so
    // an existing session gets the form at once.
    followAuthState();
}

ResetPasswordPage::~ResetPasswordPage() = default;

bool ResetPasswordPage::showsForm() const { return m_body->currentIndex() == 1; }

void ResetPasswordPage::followAuthState() {
    // Each state other than Authenticated shows the spinner, so a session that ends while the form
    // is open takes the user back to it.
    const bool hasToken = m_auth->state().is<AuthState::Authenticated>();
    m_body->setCurrentIndex(hasToken ? 1 : 0);
}

void ResetPasswordPage::submit() {
    const Opt<QString> error = PasswordResetFormHolder::passwordError(m_password->text());
    // Set on every attempt: a rejected password shows its error, and the next accepted one hides
    // and empties the label before the update starts.
    m_passwordError->setVisible(error.has_value());
    m_passwordError->setText(error.value_or(QString()));
    if (!error) m_form->updatePassword(m_password->text());
}

} // namespace quillet
