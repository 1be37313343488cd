#pragma once

#include "model/state/Subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace quillet {

class AddressOpener;
class AuthHolder;

// Asks whether to open the account deletion request form, and opens it through `opener` (the
// desktop's XDG opener when null) when confirmed. The deletion itself happens outside the
// program. Where the installation sets no form it asks nothing and opens nothing.
QCoro::Task<void> confirmAccountDeleteRequest(QWidget *context, std::shared_ptr<AddressOpener> opener = nullptr);

// The tooltip of "Request Account Deletion" where the installation sets no deletion form.
QString accountDeleteUnavailableText();

// The account page: the signed-in user's name and e-mail, the password change and the
// account deletion request. Where the installation sets no deletion form, "Request Account
// Deletion" is disabled and its tooltip says that the request is not available.
class AccountDetailsPage : public QWidget {
    Q_OBJECT
public:
    AccountDetailsPage(std::shared_ptr<AuthHolder> auth, std::function<void()> openPasswordPage,
                       std::function<void()> close, std::shared_ptr<AddressOpener> opener = nullptr,
                       QWidget *parent = nullptr);
    ~AccountDetailsPage() override;

    QLabel *displayNameLabel() const { return m_displayName; }
    QLabel *emailLabel() const { return m_email; }
    QPushButton *resetPasswordButton() const { return m_resetPassword; }
    QPushButton *deleteRequestButton() const { return m_deleteRequest; }
    bool showsUser() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followAuthState();
    void placeBody();

    std::shared_ptr<AuthHolder> m_auth;
    QWidget *m_area;
    QStackedWidget *m_body;
    QLabel *m_displayName;
    QLabel *m_email;
    QPushButton *m_resetPassword;
    QPushButton *m_deleteRequest;
    Subscription m_listener;
};

} // namespace quillet
