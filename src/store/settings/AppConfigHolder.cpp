/*
 * Keeps the settings record in memory and shows a change to listeners before the database has
 * taken it. Setters copy the current record, emit the copy and pass it to save, which falls back
 * to m_stored, the last record known to be in the database, when the write fails. Loading fills
 * m_stored as well. Apart from that, a counter and a shared Completion let other coroutines wait
 * until no clock check is running.
 */
#include "AppConfigHolder.h"

#include "model/Errors.h"
#include "store/StoreLog.h"

namespace quillet {

AppConfigHolder::AppConfigHolder(std::shared_ptr<AppConfigRepository> repository,
                                 std::shared_ptr<LaunchAtStartup> launchAtStartup)
    : StateHolder(AppConfigState::Loaded{.config = AppConfig(), .isLoading = true, .failure = std::nullopt}),
      m_repository(std::move(repository)), m_launchAtStartup(std::move(launchAtStartup)) {}

QCoro::Task<void> AppConfigHolder::loadConfig() {
    const Opt<Failure> earlier = state().loaded().failure;
    emitState(state().loaded().copyWith({.isLoading = true}));
    const Result<AppConfig> read = co_await m_repository->getConfig();
    if (read.isValue()) {
        // The row is remembered as it was read, before the flag of the moment is merged into the
        // copy that is shown.
        m_stored = read.value();
        AppConfig loaded = read.value();
        // The stored row never holds the flag: a check that answered while the row was read
        // must not be undone by it.
        loaded.clockUnSynced = config().clockUnSynced;
        // A successful load does not clear an earlier failure.
        emitState(AppConfigState::Loaded{.config = loaded, .isLoading = false, .failure = earlier});
    } else {
        emitState(state().loaded().copyWith({.isLoading = false, .failure = read.failure()}));
    }
}

void AppConfigHolder::emitConfig(const AppConfig &config) { emitState(state().loaded().copyWith({.config = config})); }

// The record is taken by value, so the coroutine owns it while it waits for the database.
QCoro::Task<void> AppConfigHolder::write(AppConfig copy) {
    emitConfig(copy);
    co_await save(copy);
}

QCoro::Task<void> AppConfigHolder::save(AppConfig copy) {
    const Result<AppConfig> saved = co_await m_repository->saveConfig(copy);
    if (saved.isValue()) {
        m_stored = copy;
        co_return;
    }
    // A change that did not reach the database would be lost at the next start: show the
    // stored record again, with the run-time fields of now, and report the failure.
    qCCritical(storeLog).noquote() << "Saving the settings failed:" << saved.failure().message();
    // With 60 stored as the sync interval and 30 just emitted, a failed write shows 60 again.
    // Defaults stand in when nothing has been loaded or written yet.
    AppConfig shown = m_stored.value_or(AppConfig());
    shown.id = config().id;
    shown.lastFocusedWindowId = config().lastFocusedWindowId;
    shown.clockUnSynced = config().clockUnSynced;
    emitState(state().loaded().copyWith({.config = shown, .failure = saved.failure()}));
}

QCoro::Task<void> AppConfigHolder::setPausedTill(Opt<DateTime> until) {
    AppConfig copy = config();
    copy.pausedTill = until;
    emitState(AppConfigState::Loaded{.config = copy, .isLoading = false, .failure = std::nullopt});
    co_await save(copy);
}

QCoro::Task<void> AppConfigHolder::setLaunchAtStartup(bool wanted) {
    bool stored = wanted;
    try {
        // A missing helper takes the same path as a refusal by the desktop: logged, then stored as
        // false.
        if (!m_launchAtStartup) throw Error(QStringLiteral("Launch at startup is not available on this desktop"));
        if (wanted)
            co_await m_launchAtStartup->enable();
        else
            co_await m_launchAtStartup->disable();
    } catch (...) {
        qCCritical(storeLog) << "Changing launch at startup failed:" << Failure::fromCurrentException().message();
        stored = false;
    }
    // Stands after the try block because C++ allows no co_await inside a catch handler.
    co_await setField(&AppConfig::launchAtStartup, stored);
}

QCoro::Task<void> AppConfigHolder::resetConfigOnLogout() {
    AppConfig copy = config();
    copy.autoSyncInterval = 60;
    copy.enc2 = std::nullopt;
    emitConfig(copy);
    // Goes to the repository directly: save would answer a failed write by showing m_stored again,
    // vault secret included.
    const Result<AppConfig> saved = co_await m_repository->saveConfig(copy);
    if (!saved.isValue()) throw saved.failure();
    m_stored = copy;
}

void AppConfigHolder::beginClockCheck() {
    // Only the first of overlapping checks makes a new Completion, since a settled one cannot be
    // used again. Two overlapping checks count 1, 2, 1, 0, and waiters are released at 0.
    if (m_clockChecks++ == 0) m_clockChecksDone = Completion<>();
}

void AppConfigHolder::endClockCheck() {
    // The test for a positive count keeps an end without a begin from driving the counter below
    // zero.
    if (m_clockChecks > 0 && --m_clockChecks == 0) m_clockChecksDone.complete();
}

QCoro::Task<void> AppConfigHolder::clockChecked() {
    if (m_clockChecks == 0) co_return;
    // The copy shares its result with the member, so this waiter stays tied to its own round even
    // if a later check replaces the member.
    const Completion<> done = m_clockChecksDone;
    co_await done;
}

bool AppConfigHolder::isSyncEnabled() const { return !config().clockUnSynced && config().enableSync; }
bool AppConfigHolder::isFileSyncEnabled() const { return config().enableSync && config().enableFileSync; }
bool AppConfigHolder::isWithinUploadLimit(qint64 bytes) const { return bytes <= config().dontUploadOver; }
bool AppConfigHolder::isCopyingPaused() const {
    // A pause lapses by itself: the time is compared at each call, and nothing is emitted when it
    // passes.
    return config().pausedTill && config().pausedTill->isAfter(DateTime::now());
}

} // namespace quillet
