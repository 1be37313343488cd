/*
 * Runs a logout from the question to the final message: confirm, run the sign-out steps, sign out,
 * report. The steps go stage by stage, and a failing step is logged and collected instead of
 * thrown, so the later steps and the sign-out still take place. A flag for the whole process keeps
 * a second logout from starting, and the tile is merely a button that starts this sequence.
 */
#include "Logout.h"

#include "AccountLog.h"
#include "base/icons/AppIcon.h"
#include "cloud/auth/AuthHolder.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QEvent>

namespace quillet {

namespace {

// One logout at a time: a second press while the first runs (or asks) does nothing.
bool loggingOut = false;

// Holds the flag for as long as the coroutine lives, so it is cleared on a cancel and on an
// exception as well. Copying is forbidden because the copy's destructor would clear the flag too
// early.
struct LoggingOut {
    LoggingOut() { loggingOut = true; }
    ~LoggingOut() { loggingOut = false; }
    LoggingOut(const LoggingOut &) = delete;
    LoggingOut &operator=(const LoggingOut &) = delete;
};

// The parameters are taken by value, so the coroutine has its own copies while it is suspended and
// the loop that started it has moved on. No exception of a step leaves it, and a step without a
// function counts as done.
QCoro::Task<void> runCaught(SignOutStep step, std::shared_ptr<std::vector<SignOutStepFailure>> failures) {
    try {
        if (!step.run) co_return;
        QCoro::Task<void> running = step.run();
        co_await std::move(running);
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        qCCritical(accountLog).noquote() << "The logout step" << step.name << "failed:" << failure.message();
        failures->push_back(SignOutStepFailure{step.name, failure});
    }
}

} // namespace

QString localModeLogoutWarning() {
    return QCoreApplication::translate("Logout", "In local mode nothing is ever synced: logging out deletes the whole "
                                                 "clipboard history on this device, its collections and its files.");
}

// With stop steps A and B, reset steps C and D and a wipe step E, A ends before B starts, then C
// and D run side by side, and E starts when both have ended. The failures are listed in the order
// in which they happened.
QCoro::Task<std::vector<SignOutStepFailure>> runSignOutSteps(std::shared_ptr<const SignOutSteps> steps) {
    auto failures = std::make_shared<std::vector<SignOutStepFailure>>();
    if (!steps) co_return *failures;
    for (const SignOutStep &step : steps->inStage(SignOutStage::stop)) co_await runCaught(step, failures);
    for (const SignOutStage stage : {SignOutStage::reset, SignOutStage::wipe}) {
        // Started together, then waited for together.
        std::vector<QCoro::Task<void>> running;
        // A QCoro task starts running when it is called, so this loop starts the steps and the
        // next one only waits for them.
        for (const SignOutStep &step : steps->inStage(stage)) running.push_back(runCaught(step, failures));
        for (QCoro::Task<void> &task : running) co_await std::move(task);
    }
    co_return *failures;
}

// Answers true once the sign-out is through, even if some steps failed, and false when nothing was
// done. The context is used only for the dialog and not touched after the answer, by which time it
// may be gone.
QCoro::Task<bool> confirmLogout(QWidget *context, LogoutServices services) {
    if (loggingOut || !services.auth) co_return false;
    // Nothing is awaited between the test above and this line, so two presses cannot both get past
    // it.
    const LoggingOut guard;
    ConfirmDialog dialog;
    dialog.title = QCoreApplication::translate("Logout", "Logout");
    dialog.message = QCoreApplication::translate(
        "Logout", "⚠️ WARNING ⚠️\n\nLogging out will delete unsynced changes in the local database. Are you "
                  "sure you want to proceed?");
    // In local mode nothing was ever synced: "unsynced changes" is everything there is.
    if (services.auth->isLocalUser()) dialog.message += QStringLiteral("\n\n") + localModeLogoutWarning();
    const bool confirmed = co_await showConfirmDialog(dialog, context);
    if (!confirmed) co_return false;

    SnackbarOptions busy;
    busy.loading = true;
    busy.hideCurrent = true;
    showAppSnackbar(QCoreApplication::translate("Logout", "Logging you out! Please wait..."), busy);
    QCoro::Task<std::vector<SignOutStepFailure>> stepping = runSignOutSteps(services.steps);
    const std::vector<SignOutStepFailure> failures = co_await std::move(stepping);
    co_await services.auth->logoutAuth();
    // After the sign-out: the sign-in page dismisses the bar on screen as it opens.
    if (failures.empty()) {
        SnackbarOptions done;
        done.hideCurrent = true;
        showAppSnackbar(QCoreApplication::translate("Logout", "Logged out successfully"), done);
    } else {
        // Only the first failure is shown; each of them is already in the log.
        showFailureSnackbar(failures.front().failure);
    }
    co_return true;
}

LogoutTile::LogoutTile(LogoutServices services, QWidget *parent)
    : QToolButton(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("logoutButton"));
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    // The returned task is dropped, but the coroutine runs on. It has its own copy of the
    // services, so it does not depend on the tile still existing.
    connect(this, &QToolButton::clicked, this, [this] { confirmLogout(this, m_services); });
    restyle();
    retranslate();
}

void LogoutTile::restyle() { setIcon(appIcon(IconId::logout, palette().color(QPalette::ButtonText), 24)); }

void LogoutTile::retranslate() {
    setToolTip(QCoreApplication::translate("Logout", "Logout"));
    setAccessibleName(QCoreApplication::translate("Logout", "Logout"));
}

void LogoutTile::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    // The icon is drawn in a colour of the palette, so a change of theme needs a new one.
    if (event->type() == QEvent::PaletteChange) restyle();
    QToolButton::changeEvent(event);
}

} // namespace quillet
