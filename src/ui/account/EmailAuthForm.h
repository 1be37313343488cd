#pragma once

#include "cloud/auth/EmailAuthFormState.h"
#include "model/state/Subscription.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

class EmailAuthFormHolder;

// The e-mail form of the sign-in page: sign in, sign up with a name, or ask for a
// password-reset mail. The checks and the requests are the holder's; this view shows the
// fields of the current mode, the messages under them and the holder's notice.
class EmailAuthForm : public QWidget {
    Q_OBJECT
public:
    explicit EmailAuthForm(std::shared_ptr<EmailAuthFormHolder> holder, QWidget *parent = nullptr);
    ~EmailAuthForm() override;

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *submitButton() const { return m_submit; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void showState(const EmailAuthFormState &state);
    void retranslate();
    void submit();
    // Shows the field's message, or hides it; answers whether the value passed.
    bool check(QLabel *message, const Opt<QString> &error);

    std::shared_ptr<EmailAuthFormHolder> m_holder;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QLabel *m_nameError;
    QLineEdit *m_email;
    QLabel *m_emailError;
    QLineEdit *m_password;
    QLabel *m_passwordError;
    QPushButton *m_submit;
    QPushButton *m_toReset;
    QPushButton *m_toggleMode;
    QPushButton *m_backToSignIn;
    QLabel *m_notice;
    bool m_busy = false;
    // The focus was in the form when the request started and waits on it for the answer.
    bool m_focusWaiting = false;
    Subscription m_listener;
};

} // namespace quillet
