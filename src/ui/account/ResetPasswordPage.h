#pragma once

#include "model/state/Subscription.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quillet {

class AuthHolder;
class PasswordResetFormHolder;

// The password page: a new password for the signed-in user. It waits with a progress circle
// until there is a signed-in session; a successful update closes the page.
class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    ResetPasswordPage(std::shared_ptr<AuthHolder> auth, std::shared_ptr<PasswordResetFormHolder> form,
                      std::function<void()> close, QWidget *parent = nullptr);
    ~ResetPasswordPage() override;

    QLineEdit *passwordField() const { return m_password; }
    QPushButton *updateButton() const { return m_update; }
    // Whether the form is shown (there is a signed-in session) rather than the progress circle.
    bool showsForm() const;

private:
    void followAuthState();
    void submit();

    std::shared_ptr<AuthHolder> m_auth;
    std::shared_ptr<PasswordResetFormHolder> m_form;
    std::function<void()> m_close;
    QStackedWidget *m_body;
    QWidget *m_formBox;
    QLineEdit *m_password;
    QLabel *m_passwordError;
    QPushButton *m_update;
    Subscription m_listener;
};

} // namespace quillet
