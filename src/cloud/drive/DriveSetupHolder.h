#pragma once

#include "DriveCredentialsRemoteDataSource.h"
#include "OneShotTimer.h"
#include "model/DateTime.h"
#include "model/state/DriveSetupState.h"
#include "model/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace quillet {

// The connection to the user's cloud drive: loads the stored credentials, hands valid access
// tokens to transfers (refreshing them when needed), runs the browser consent and takes its
// answer. Transfers wait with waitDriveSettled while a load or refresh is under way. Main
// thread only; it lives for the process, and a logout returns it to its first state.
class DriveSetupHolder : public QObject, public StateHolder<DriveSetupState> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConsentWait{10000};
    // How long after the consent page opened its answer is still taken.
    static constexpr std::chrono::minutes kConsentLifetime{15};

    struct Options {
        std::function<DateTime()> clock = [] { return DateTime::now(); };
        // The 10 s wait for the consent's answer.
        OneShotTimerFactory timers = eventLoopTimers();
        // The random `state` a consent carries; by default 128 bits from the system's source.
        std::function<QString()> newConsentState;
    };

    explicit DriveSetupHolder(std::shared_ptr<DriveCredentialsRemoteDataSource> credentials, QObject *parent = nullptr);
    DriveSetupHolder(std::shared_ptr<DriveCredentialsRemoteDataSource> credentials, Options options,
                     QObject *parent = nullptr);
    ~DriveSetupHolder() override;

    DriveCredentialsRemoteDataSource &credentials() const { return *m_credentials; }

    // Reads the stored token and refreshes it when it is expired. True, in `setupDone`, when a
    // usable token came of it; false, in `setupError`, otherwise. Releases the waiters at the end.
    QCoro::Task<bool> loadDriveCredentials();
    // The access token for a transfer: none unless the set-up is done; an expired token is
    // refreshed first (none when that fails).
    QCoro::Task<Opt<QString>> getValidAccessToken();
    // `refreshingToken`, then `setupDone` with the new token or `setupError`; releases the waiters.
    QCoro::Task<Opt<DriveAccessToken>> refreshDriveToken();
    // Waits while a load or refresh is under way (`fetching`, `refreshingToken`, or `unknown`
    // while waiting for the consent); goes on at once in every other state.
    QCoro::Task<void> waitDriveSettled();
    // Releases every waiter of waitDriveSettled at once.
    void completeDriveWait();

    // A (re)connection: the stored credentials when they load, else the consent page in the
    // browser and a 10 s wait for its answer (`unknown` with waiting, then "gd-timeout").
    QCoro::Task<void> startDriveConsent();
    // Starts the 10 s wait, cancelling a wait still running.
    void startDriveWaitTimer();
    void stopDriveWait();

    // Whether a "drive-connect" answer may be taken: only while a consent this holder opened is
    // outstanding, and, when the answer brings a `state`, only with that consent's. An accepted
    // answer closes the consent, so each is taken once (also after the wait timed out). A
    // consent stays outstanding for kConsentLifetime after its page opened, by `clock`.
    bool acceptConsentAnswer(const Opt<QString> &state);
    bool isConsentOutstanding() const;

    // The consent's answer: without the application-data scope `setupError`
    // ("drive-perm-not-granted") and no exchange; else `verifyingCode`, the exchange, then
    // `setupDone` or `setupError`. Releases the waiters.
    QCoro::Task<void> connectDrive(QString code, QStringList scopes);
    // The provider answered the consent with `errorText`: `setupError` "Failed to setup drive."
    // with that text as its code. Releases the waiters.
    void failDriveSetup(const QString &errorText);
    // Back to `unknown`, not waiting, with no consent outstanding; releases the waiters.
    void resetDriveSetup();

Q_SIGNALS:
    // The set-up settled; waiters go on.
    void settled();

private:
    void emitError(const Failure &failure);

    std::shared_ptr<DriveCredentialsRemoteDataSource> m_credentials;
    Options m_options;
    std::unique_ptr<OneShotTimer> m_waitTimer;
    Opt<QString> m_consentState;
    DateTime m_consentOpenedAt;
};

} // namespace quillet
