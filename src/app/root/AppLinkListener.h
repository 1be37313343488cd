#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace quillet {

class AppLinkChannel;
class AuthHolder;
class DriveSetupHolder;

// Takes the app links of the channel once the router exists and acts on each: it logs the
// link with its secrets masked, shows "Please Wait...", brings the window up and, 2 s later,
// hands a "drive-connect" answer to the drive set-up (only the answer of a consent this
// program asked for) or an "auth" code to the account, then dismisses the bar. An auth link
// that cannot be used replaces the bar with the account's failure.
class AppLinkListener : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthHolder> auth;
        // None when the drive is not part of this program.
        std::shared_ptr<DriveSetupHolder> driveSetup;
        // Shows the window, restored when minimized.
        std::function<void()> showWindow;
        // The 2 s waits; tests shorten them.
        std::function<QCoro::Task<void>(std::chrono::milliseconds)> wait;
    };
    static constexpr std::chrono::milliseconds kSettleTime{2000};

    AppLinkListener(Services services, AppLinkChannel *channel, QObject *parent = nullptr);
    ~AppLinkListener() override;

    QCoro::Task<void> onAppLink(QUrl link);

Q_SIGNALS:
    // A link has been handled to its end (also a refused one).
    void linkHandled();

private:
    Services m_services;
    AppLinkChannel *m_channel;
};

} // namespace quillet
