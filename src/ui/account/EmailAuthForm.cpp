/*
 * Shows one form in three modes and turns its buttons and the Enter key into calls on the holder.
 * Input flows one way: submit checks the fields, shows the messages and starts the request, and
 * the holder's state comes back through the listener into showState. Mode, notice and busy flag
 * live in the holder, while the typed text and the field messages live only in the widgets.
 * showState can be called repeatedly with the same state, which retranslate relies on.
 */
#include "EmailAuthForm.h"

#include "cloud/auth/EmailAuthFormHolder.h"
#include "cloud/auth/EmailAuthFormTexts.h"
#include "ui/common/PlainLabel.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

namespace {
// Starts hidden, so a field has no message under it until a submit has checked it.
QLabel *fieldMessage(QWidget *parent) {
    auto *label = plainLabel({}, parent);
    label->setProperty("role", "fieldError");
    label->setWordWrap(true);
    label->hide();
    return label;
}
QPushButton *linkButton(QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setProperty("buttonStyle", "text");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

EmailAuthForm::EmailAuthForm(std::shared_ptr<EmailAuthFormHolder> holder, QWidget *parent)
    : QWidget(parent), m_holder(std::move(holder)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_nameLabel = plainLabel({}, this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("fullName"));
    m_nameError = fieldMessage(this);
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailError = fieldMessage(this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordError = fieldMessage(this);
    m_submit = new QPushButton(this);
    m_submit->setObjectName(QStringLiteral("submit"));
    m_submit->setProperty("buttonStyle", "filled");
    m_submit->setDefault(true);
    m_toReset = linkButton(this);
    m_toggleMode = linkButton(this);
    m_backToSignIn = linkButton(this);
    m_notice = plainLabel({}, this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);

    // The order of this list is the order on screen. Fields of all modes are in the one column,
    // since a hidden widget takes no room in a box layout. The casts give the braced list a single
    // element type.
    for (QWidget *w :
         {static_cast<QWidget *>(m_nameLabel), static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_nameError),
          static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_emailError), static_cast<QWidget *>(m_password),
          static_cast<QWidget *>(m_passwordError), static_cast<QWidget *>(m_submit), static_cast<QWidget *>(m_notice),
          static_cast<QWidget *>(m_toReset), static_cast<QWidget *>(m_toggleMode),
          static_cast<QWidget *>(m_backToSignIn)})
        column->addWidget(w);

    connect(m_submit, &QPushButton::clicked, this, &EmailAuthForm::submit);
    // Enter in a field is connected explicitly, because a default button answers the Enter key
    // only inside a dialog.
    for (QLineEdit *field : {m_name, m_email, m_password})
        connect(field, &QLineEdit::returnPressed, this, &EmailAuthForm::submit);
    connect(m_toReset, &QPushButton::clicked, this, [this] { m_holder->setMode(EmailAuthMode::resetPassword); });
    // This button is hidden in the reset mode, so the second branch is reached from signing in.
    connect(m_toggleMode, &QPushButton::clicked, this, [this] {
        m_holder->setMode(m_holder->state().mode == EmailAuthMode::signUp ? EmailAuthMode::signIn
                                                                          : EmailAuthMode::signUp);
    });
    connect(m_backToSignIn, &QPushButton::clicked, this, [this] { m_holder->setMode(EmailAuthMode::signIn); });

    m_listener =
        m_holder->listen([this](const EmailAuthFormState &, const EmailAuthFormState &now) { showState(now); });
    // The widgets have no texts yet; this fills them from the current state rather than waiting
    // for the holder's first change.
    retranslate();
    showState(m_holder->state());
}

EmailAuthForm::~EmailAuthForm() = default;

void EmailAuthForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void EmailAuthForm::retranslate() {
    m_nameLabel->setText(EmailAuthFormTexts::fullNameLabel());
    m_email->setPlaceholderText(EmailAuthFormTexts::emailHint());
    m_password->setPlaceholderText(EmailAuthFormTexts::passwordHint());
    m_toReset->setText(EmailAuthFormTexts::toPasswordReset());
    m_backToSignIn->setText(EmailAuthFormTexts::backToSignIn());
    // The submit and toggle buttons have texts that depend on the mode, so they are set again
    // through the state.
    showState(m_holder->state());
}

void EmailAuthForm::showState(const EmailAuthFormState &state) {
    const bool signUp = state.mode == EmailAuthMode::signUp;
    const bool reset = state.mode == EmailAuthMode::resetPassword;
    m_nameLabel->setVisible(signUp);
    m_name->setVisible(signUp);
    // Messages are switched on by submit and not by the state, so one whose field disappears with
    // the mode has to be hidden here. The e-mail field is in every mode and keeps its message
    // until the next submit.
    if (!signUp) m_nameError->hide();
    m_password->setVisible(!reset);
    if (reset) m_passwordError->hide();
    m_toReset->setVisible(state.mode == EmailAuthMode::signIn);
    m_toggleMode->setVisible(!reset);
    m_backToSignIn->setVisible(reset);
    m_submit->setText(reset ? EmailAuthFormTexts::sendPasswordReset()
                            : (signUp ? EmailAuthFormTexts::signUp() : EmailAuthFormTexts::signIn()));
    m_toggleMode->setText(signUp ? EmailAuthFormTexts::toSignIn() : EmailAuthFormTexts::toSignUp());
    m_notice->setVisible(state.infoMessage.has_value());
    m_notice->setText(state.infoMessage.value_or(QString()));
    // While the request runs the fields are disabled; the focus waits on the form meanwhile
    // rather than move on to the next control of the page, and comes back to the field to
    // type into again when the answer was a failure.
    QWidget *focused = window()->focusWidget();
    const bool focusInForm = focused && (focused == this || isAncestorOf(focused));
    // Only the step from idle to busy parks the focus; a further busy state finds m_busy set and
    // changes nothing. This has to come before the fields are disabled, since Qt moves the focus
    // on as soon as the focused widget is disabled.
    if (state.busy && !m_busy && focusInForm) {
        m_focusWaiting = true;
        setFocus(Qt::OtherFocusReason);
    }
    for (QWidget *w :
         {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_password),
          static_cast<QWidget *>(m_submit), static_cast<QWidget *>(m_toReset), static_cast<QWidget *>(m_toggleMode),
          static_cast<QWidget *>(m_backToSignIn)})
        w->setEnabled(!state.busy);
    // Runs after the fields are enabled again, because a disabled field cannot take the focus. For
    // example, a sign-in sent from the e-mail field parks the focus on the form, and the answer
    // puts it in the password field with the text selected, ready to be overtyped.
    if (!state.busy && m_focusWaiting) {
        m_focusWaiting = false;
        QLineEdit *field = reset ? m_email : m_password;
        // If the user has moved to another control of the window in the meantime, the focus is
        // left there.
        if (window()->focusWidget() == this && field->isVisibleTo(this)) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
    }
    // Stored last, since the comparison above needs the busy flag of the previous state.
    m_busy = state.busy;
}

bool EmailAuthForm::check(QLabel *message, const Opt<QString> &error) {
    message->setVisible(error.has_value());
    message->setText(error.value_or(QString()));
    return !error;
}

// Checks just the fields that the current mode shows. While a request runs the fields and the
// button are disabled, so neither Enter nor a click starts a second one.
void EmailAuthForm::submit() {
    const EmailAuthMode mode = m_holder->state().mode;
    bool valid = check(m_emailError, EmailAuthFormHolder::emailError(m_email->text().trimmed()));
    // The check stands to the left of the && so that it runs even when an earlier field failed.
    // With a bad e-mail and a bad password both messages appear at once; the other way round the
    // second check would be skipped and its label would keep an outdated message.
    if (mode != EmailAuthMode::resetPassword)
        valid = check(m_passwordError, EmailAuthFormHolder::passwordError(m_password->text())) && valid;
    if (mode == EmailAuthMode::signUp)
        valid = check(m_nameError, EmailAuthFormHolder::fullNameError(m_name->text())) && valid;
    if (!valid) return;
    switch (mode) {
    case EmailAuthMode::signIn:
        m_holder->signIn(m_email->text(), m_password->text());
        break;
    case EmailAuthMode::signUp:
        m_holder->signUp(m_email->text(), m_password->text(), m_name->text());
        break;
    case EmailAuthMode::resetPassword:
        m_holder->sendPasswordReset(m_email->text());
        break;
    }
}

} // namespace quillet
