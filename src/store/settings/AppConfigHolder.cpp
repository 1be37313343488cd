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
        m_stored = read.value();
        // A successful load does not clear an earlier failure.
        emitState(AppConfigState::Loaded{.config = read.value(), .isLoading = false, .failure = earlier});
    } else {
        emitState(state().loaded().copyWith({.isLoading = false, .failure = read.failure()}));
    }
}

AppConfig AppConfigHolder::changed(const AppConfig::Patch &patch) const {
    AppConfig copy = config().copyWith(patch);
    copy.id = config().id;
    return copy;
}

void AppConfigHolder::emitConfig(const AppConfig &config) { emitState(state().loaded().copyWith({.config = config})); }

QCoro::Task<void> AppConfigHolder::change(AppConfig::Patch patch) {
    const AppConfig copy = changed(patch);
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
    AppConfig shown = m_stored.value_or(AppConfig());
    shown.id = config().id;
    shown.lastFocusedWindowId = config().lastFocusedWindowId;
    shown.clockUnSynced = config().clockUnSynced;
    emitState(state().loaded().copyWith({.config = shown, .failure = saved.failure()}));
}

// The one-field setters hand their change straight on: no braced temporary may sit inside a
// co_await expression (GCC 12 destroys such temporaries twice).
QCoro::Task<void> AppConfigHolder::setThemeMode(ThemeMode mode) { return change({.themeMode = mode}); }
QCoro::Task<void> AppConfigHolder::setThemeColor(quint32 argb) { return change({.themeColor = qint64(argb)}); }
QCoro::Task<void> AppConfigHolder::setThemeVariant(SchemeVariant v) { return change({.themeVariant = v}); }
QCoro::Task<void> AppConfigHolder::setLocale(QString locale) { return change({.locale = std::move(locale)}); }
QCoro::Task<void> AppConfigHolder::setEnableSync(bool on) { return change({.enableSync = on}); }
QCoro::Task<void> AppConfigHolder::setEnableFileSync(bool on) { return change({.enableFileSync = on}); }
QCoro::Task<void> AppConfigHolder::setAutoSyncInterval(qint64 s) { return change({.autoSyncInterval = s}); }
QCoro::Task<void> AppConfigHolder::setDontCopyOver(qint64 bytes) { return change({.dontCopyOver = bytes}); }
QCoro::Task<void> AppConfigHolder::setDontUploadOver(qint64 bytes) { return change({.dontUploadOver = bytes}); }
QCoro::Task<void> AppConfigHolder::setSmartPaste(bool on) { return change({.smartPaste = on}); }
QCoro::Task<void> AppConfigHolder::setAutoEncrypt(bool on) { return change({.autoEncrypt = on}); }
QCoro::Task<void> AppConfigHolder::setEnableDragNDrop(bool on) { return change({.enableDragNDrop = on}); }
QCoro::Task<void> AppConfigHolder::setToggleHotkey(Opt<QString> json) { return change({.toggleHotkey = json}); }
QCoro::Task<void> AppConfigHolder::setVaultKey(Opt<QString> enc2) { return change({.enc2 = enc2}); }

QCoro::Task<void> AppConfigHolder::setPausedTill(Opt<DateTime> until) {
    const AppConfig copy = changed({.pausedTill = until});
    emitState(AppConfigState::Loaded{.config = copy, .isLoading = false, .failure = std::nullopt});
    co_await save(copy);
}

QCoro::Task<void> AppConfigHolder::setLaunchAtStartup(bool wanted) {
    bool stored = wanted;
    try {
        if (!m_launchAtStartup) throw Error(QStringLiteral("Launch at startup is not available on this desktop"));
        if (wanted)
            co_await m_launchAtStartup->enable();
        else
            co_await m_launchAtStartup->disable();
    } catch (...) {
        qCCritical(storeLog) << "Changing launch at startup failed:" << Failure::fromCurrentException().message();
        stored = false;
    }
    // A braced argument inside a co_await expression is destroyed twice by GCC 12: name it first.
    AppConfig::Patch patch{.launchAtStartup = stored};
    co_await change(std::move(patch));
}

void AppConfigHolder::setLastFocusedWindow(Opt<qint64> windowId) {
    emitConfig(changed({.lastFocusedWindowId = windowId}));
}

void AppConfigHolder::setClockUnSynced(bool unsynced) { emitConfig(changed({.clockUnSynced = unsynced})); }

bool AppConfigHolder::isSyncEnabled() const { return !config().clockUnSynced && config().enableSync; }
bool AppConfigHolder::isFileSyncEnabled() const { return config().enableSync && config().enableFileSync; }
bool AppConfigHolder::isWithinUploadLimit(qint64 bytes) const { return bytes <= config().dontUploadOver; }
bool AppConfigHolder::isCopyingPaused() const {
    return config().pausedTill && config().pausedTill->isAfter(DateTime::now());
}

} // namespace quillet
