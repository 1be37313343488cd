/*
 * Takes the drive connection from stored credentials or a browser consent to a usable token, which
 * lives in the `SetupDone` state. Loading, refreshing and exchanging a code each emit a progress
 * state, await the credentials source, emit the outcome and then fire `settled`, which resumes
 * whoever waits in waitDriveSettled. startDriveConsent records a random state and the opening
 * time; acceptConsentAnswer checks an answer against them and has to be asked before connectDrive,
 * which exchanges the code it is given. The holder may be destroyed during an await, so coroutines
 * that go on to use it test a QPointer first.
 */
#include "DriveSetupHolder.h"

#include "DriveLog.h"
#include "DriveToken.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QRandomGenerator>

namespace quillet {

namespace {

DriveSetupState unknown(bool waiting) {
    DriveSetupState::Unknown s;
    s.waiting = waiting;
    return s;
}

DriveSetupState done(DriveAccessToken token) {
    DriveSetupState::SetupDone s;
    s.token = std::move(token);
    return s;
}

QString randomConsentState() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

} // namespace

DriveSetupHolder::DriveSetupHolder(std::shared_ptr<DriveCredentialsRemoteDataSource> credentials, QObject *parent)
    : DriveSetupHolder(std::move(credentials), Options{}, parent) {}

DriveSetupHolder::DriveSetupHolder(std::shared_ptr<DriveCredentialsRemoteDataSource> credentials, Options options,
                                   QObject *parent)
    : QObject(parent), StateHolder<DriveSetupState>(unknown(false)), m_credentials(std::move(credentials)),
      m_options(std::move(options)) {
    // A caller's Options may hold empty functions, and calling an empty std::function throws, so
    // the gaps are filled here; `newConsentState` is empty even in a default Options.
    if (!m_options.newConsentState) m_options.newConsentState = randomConsentState;
    if (!m_options.timers) m_options.timers = eventLoopTimers();
    if (!m_options.clock) m_options.clock = [] { return DateTime::now(); };
}

DriveSetupHolder::~DriveSetupHolder() = default;

void DriveSetupHolder::emitError(const Failure &failure) {
    DriveSetupState::SetupError s;
    s.failure = failure;
    emitState(std::move(s));
}

// Emit the final state before calling this: a resumed waiter reads the state to learn how things
// ended.
void DriveSetupHolder::completeDriveWait() { Q_EMIT settled(); }

QCoro::Task<void> DriveSetupHolder::waitDriveSettled() {
    const DriveSetupState &s = state();
    // `settled` is not remembered, so the state is looked at first; awaiting a signal that has
    // already fired would park the caller until the next one.
    const bool inProgress = (s.is<DriveSetupState::Unknown>() && s.as<DriveSetupState::Unknown>()->waiting) ||
                            s.is<DriveSetupState::Fetching>() || s.is<DriveSetupState::RefreshingToken>();
    if (inProgress) co_await qCoro(this, &DriveSetupHolder::settled);
}

QCoro::Task<bool> DriveSetupHolder::loadDriveCredentials() {
    QPointer<DriveSetupHolder> self(this);
    bool usable = false;
    try {
        emitState(DriveSetupState::Fetching{});
        // This copy keeps the credentials source alive through the awaits even if the holder goes
        // meanwhile.
        auto credentials = m_credentials;
        const Result<DriveAccessToken> stored = co_await credentials->getDriveCredentials();
        if (!self) co_return false;
        if (stored.isFailure()) {
            emitError(stored.failure());
        } else if (!isTokenExpired(stored.value(), m_options.clock())) {
            emitState(done(stored.value()));
            usable = true;
        } else {
            const Result<DriveAccessToken> refreshed = co_await credentials->refreshAccessToken();
            if (!self) co_return false;
            if (refreshed.isFailure()) {
                emitError(refreshed.failure());
            } else if (isTokenExpired(refreshed.value(), m_options.clock())) {
                // Even a new token can be unusable: with a lifetime of 200 s it counts as expired
                // from 100 s before it was issued.
                emitError(Failure::driveNotAvailable());
            } else {
                emitState(done(refreshed.value()));
                usable = true;
            }
        }
    } catch (...) {
        // Waiters are released on a throw too, or they would stay parked until some other path
        // fired `settled`.
        if (self) completeDriveWait();
        throw;
    }
    if (self) completeDriveWait();
    co_return usable;
}

QCoro::Task<Opt<QString>> DriveSetupHolder::getValidAccessToken() {
    // A load or refresh under way answers none as well, so a caller that can wait awaits
    // waitDriveSettled first.
    if (!state().is<DriveSetupState::SetupDone>()) co_return std::nullopt;
    DriveAccessToken token = state().as<DriveSetupState::SetupDone>()->token;
    if (isTokenExpired(token, m_options.clock())) {
        const Opt<DriveAccessToken> refreshed = co_await refreshDriveToken();
        if (!refreshed) co_return std::nullopt;
        token = *refreshed;
    }
    co_return token.accessToken;
}

QCoro::Task<Opt<DriveAccessToken>> DriveSetupHolder::refreshDriveToken() {
    QPointer<DriveSetupHolder> self(this);
    emitState(DriveSetupState::RefreshingToken{});
    auto credentials = m_credentials;
    const Result<DriveAccessToken> refreshed = co_await credentials->refreshAccessToken();
    if (!self) co_return std::nullopt;
    Opt<DriveAccessToken> result;
    if (refreshed.isFailure()) {
        emitError(refreshed.failure());
    } else {
        emitState(done(refreshed.value()));
        result = refreshed.value();
    }
    completeDriveWait();
    co_return result;
}

QCoro::Task<void> DriveSetupHolder::startDriveConsent() {
    QPointer<DriveSetupHolder> self(this);
    emitState(unknown(false));
    const bool loaded = co_await loadDriveCredentials();
    if (!self || loaded) co_return;
    const QString consentState = m_options.newConsentState();
    const Result<Unit> opened = co_await m_credentials->openConsentPage(consentState);
    if (!self) co_return;
    if (opened.isFailure()) {
        qCWarning(driveLog).noquote() << "The drive's consent page did not open:" << opened.failure().message();
        emitError(opened.failure());
        co_return;
    }
    // Recorded only once the page has opened, so a failed opening leaves an earlier consent as it
    // was. The 15 minutes count from here.
    m_consentState = consentState;
    m_consentOpenedAt = m_options.clock();
    startDriveWaitTimer();
    emitState(unknown(true));
}

void DriveSetupHolder::startDriveWaitTimer() {
    // The timer of an earlier consent goes with it, so its expiry cannot overwrite a set-up
    // that has finished since.
    m_waitTimer = m_options.timers();
    QPointer<DriveSetupHolder> self(this);
    m_waitTimer->start(kConsentWait, [self] {
        if (!self) return;
        qCInfo(driveLog) << "No answer of the drive's consent page within 10 s";
        self->emitError(Failure::driveTimeout());
        self->completeDriveWait();
    });
}

void DriveSetupHolder::stopDriveWait() { m_waitTimer.reset(); }

bool DriveSetupHolder::isConsentOutstanding() const {
    const qint64 lifetime = std::chrono::duration_cast<std::chrono::seconds>(kConsentLifetime).count();
    // 15 minutes are 900 s, the end included: for a page opened at 12:00:00 an answer at 12:15:00
    // is taken and one at 12:15:01 is not.
    return m_consentState && !m_options.clock().isAfter(m_consentOpenedAt.addSeconds(lifetime));
}

bool DriveSetupHolder::acceptConsentAnswer(const Opt<QString> &answerState) {
    // Lateness is tested before absence so that it gets its own log line; as the state is cleared,
    // a second late answer falls to the next test.
    if (m_consentState && !isConsentOutstanding()) {
        qCWarning(driveLog) << "A drive-connect answer arrived more than 15 minutes after the consent page opened: "
                               "refused";
        m_consentState.reset();
        return false;
    }
    if (!m_consentState) {
        qCWarning(driveLog) << "A drive-connect answer arrived while no consent was asked for: refused";
        return false;
    }
    // A mismatch leaves the consent open, so a stray answer does not use up the real one.
    if (answerState && *answerState != *m_consentState) {
        qCWarning(driveLog) << "A drive-connect answer brought the state of another consent: refused";
        return false;
    }
    m_consentState.reset();
    return true;
}

QCoro::Task<void> DriveSetupHolder::connectDrive(QString code, QStringList scopes) {
    QPointer<DriveSetupHolder> self(this);
    if (!grantsAppDataScope(scopes)) {
        emitError(Failure::drivePermissionNotGranted());
        completeDriveWait();
        co_return;
    }
    DriveSetupState::VerifyingCode verifying;
    verifying.code = code;
    verifying.scopes = scopes;
    emitState(std::move(verifying));
    // The answer is here: the wait's time-out no longer applies.
    stopDriveWait();
    auto credentials = m_credentials;
    const Result<DriveAccessToken> exchanged = co_await credentials->exchangeAuthCode(std::move(code));
    if (!self) co_return;
    if (exchanged.isFailure())
        emitError(exchanged.failure());
    else
        emitState(done(exchanged.value()));
    completeDriveWait();
}

void DriveSetupHolder::failDriveSetup(const QString &errorText) {
    emitError(Failure::driveSetupFailed(errorText));
    completeDriveWait();
}

void DriveSetupHolder::resetDriveSetup() {
    // The timer goes first, or its expiry would turn the reset state into a time-out error;
    // clearing the consent refuses an answer that comes after the reset.
    stopDriveWait();
    m_consentState.reset();
    emitState(unknown(false));
    completeDriveWait();
}

} // namespace quillet
