/*
 * Carries an app link from the channel to the drive set-up or the account and shows its progress
 * in the snackbar. Handling is a coroutine that pauses for the settle time and for the account's
 * answer. The listener or the router may be gone after such a pause, so both are checked again
 * before they are used.
 */
#include "AppLinkListener.h"

#include "app/AppLogger.h"
#include "base/router/Router.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "desktop/AppLinkChannel.h"
#include "desktop/AppLinkRoute.h"
#include "desktop/DeepLinkText.h"
#include "model/Failure.h"
#include "ui/common/Snackbars.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace quillet {

namespace {

QCoro::Task<void> waitOnTimer(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

Failure refusedDriveLink() {
    return Failure(AppLinkListener::tr("This drive link was not asked for by this app, so it was ignored."),
                   QStringLiteral("drive-link-refused"));
}

} // namespace

AppLinkListener::AppLinkListener(Services services, AppLinkChannel *channel, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_channel(channel) {
    // Filled in before the receiver is set, because a link that is already waiting may be
    // delivered as soon as there is one.
    if (!m_services.wait) m_services.wait = waitOnTimer;
    if (m_channel) m_channel->setReceiver([this](const QUrl &link) { onAppLink(link); });
}

AppLinkListener::~AppLinkListener() {
    // The receiver captures this listener, so it must not outlive it.
    if (m_channel) m_channel->clearReceiver();
}

QCoro::Task<void> AppLinkListener::onAppLink(QUrl link) {
    QPointer<AppLinkListener> self(this);
    qCInfo(appLogger).noquote() << "🔗 NEW APP LINK: " + deepLinkLogText(link);
    if (appMessengerKey.context()) {
        SnackbarOptions options;
        options.loading = true;
        showAppSnackbar(tr("Please Wait..."), options);
    }
    if (m_services.showWindow) m_services.showWindow();
    // A copy in the coroutine's own frame, so the function still exists if the listener is
    // destroyed during the wait.
    const auto wait = m_services.wait;
    co_await wait(kSettleTime);
    // Without the views there is nobody to show the answer to; the bar times out by itself.
    if (!self || !appRouter()) co_return;

    const AppLinkAction action = appLinkAction(link);
    if (action.host == AppLinkAction::Host::driveConnect && (action.driveConnectLocation || action.driveError)) {
        auto drive = m_services.driveSetup;
        // The state is checked before anything else in the link is acted on, so a link that fails
        // it can neither open a page nor report a drive error.
        if (!drive || !drive->acceptConsentAnswer(action.consentState)) {
            qCWarning(appLogger) << "Refused a drive-connect link that answers no consent of this program";
            showFailureSnackbar(refusedDriveLink());
            Q_EMIT linkHandled();
            co_return;
        }
        if (action.driveConnectLocation) appRouter()->pushLocation(*action.driveConnectLocation);
        if (action.driveError) drive->failDriveSetup(*action.driveError);
    } else if (action.host == AppLinkAction::Host::auth && action.authCode && m_services.auth) {
        auto auth = m_services.auth;
        const Result<Opt<QString>> route = co_await auth->handleAuthLink(*action.authCode);
        if (!self) co_return;
        // This branch returns before the closing hideCurrentSnackbar, which would take the failure
        // message away at once.
        if (route.isFailure()) {
            // In place of "Please Wait...": what the user can do about the link.
            showFailureSnackbar(route.failure());
            qCInfo(appLogger) << "The app link was handled";
            Q_EMIT linkHandled();
            co_return;
        }
        co_await wait(kSettleTime);
        if (!self) co_return;
        // A success may carry no route; then the current page stays and only the bar is dismissed.
        if (route.value() && appRouter()) appRouter()->push(*route.value());
    }
    hideCurrentSnackbar();
    qCInfo(appLogger) << "The app link was handled";
    Q_EMIT linkHandled();
}

} // namespace quillet
