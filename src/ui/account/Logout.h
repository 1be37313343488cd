#pragma once

#include "base/registry/SignOutSteps.h"
#include "model/Failure.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QToolButton>

#include <memory>
#include <vector>

class QWidget;

namespace quillet {

class AuthHolder;

// What a logout acts on: the sign-in state and the steps every feature added.
struct LogoutServices {
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<const SignOutSteps> steps;
};

struct SignOutStepFailure {
    QString name;
    Failure failure;
};

// Runs the steps stage by stage (see SignOutStage). Each step is caught on its own: a failed
// one is logged and listed, and every other step still runs. Answers the failures in the
// order the steps ended.
QCoro::Task<std::vector<SignOutStepFailure>> runSignOutSteps(std::shared_ptr<const SignOutSteps> steps);

// What the logout question adds for a user of the local mode, whose history exists nowhere else.
QString localModeLogoutWarning();

// The whole logout, for a signed-in account and for the local mode alike. Asks first (a user of
// the local mode is also told that the whole history on this device goes); anything
// but "Confirm" changes nothing and answers false. Then, under the busy snackbar "Logging you
// out! Please wait...", runs every step and signs out, also when a step failed, so that no
// session outlives a half-done logout. Last it shows "Logged out successfully", or the first
// failure. Answers true once signed out. A second logout while one runs answers false at once.
QCoro::Task<bool> confirmLogout(QWidget *context, LogoutServices services);

// The logout button of the settings' header: the log-out icon with the tooltip "Logout".
class LogoutTile : public QToolButton {
    Q_OBJECT
public:
    explicit LogoutTile(LogoutServices services, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void restyle();
    void retranslate();

    LogoutServices m_services;
};

} // namespace quillet
