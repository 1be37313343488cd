#pragma once

#include "model/state/AppConfigState.h"
#include "model/state/StateHolder.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/LaunchAtStartup.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

// The user's settings: the one in-memory copy of the settings row. Every change replaces one
// field, is emitted at once and then written; the last focused window and the clock flag are
// emitted but never written.
class AppConfigHolder : public StateHolder<AppConfigState> {
public:
    // `launchAtStartup` may be null where the desktop offers no log-on start.
    AppConfigHolder(std::shared_ptr<AppConfigRepository> repository, std::shared_ptr<LaunchAtStartup> launchAtStartup);

    const AppConfig &config() const { return state().config(); }

    QCoro::Task<void> loadConfig();

    QCoro::Task<void> setThemeMode(ThemeMode mode);
    QCoro::Task<void> setThemeColor(quint32 argb);
    QCoro::Task<void> setThemeVariant(SchemeVariant variant);
    QCoro::Task<void> setLocale(QString locale);
    QCoro::Task<void> setEnableSync(bool on);
    QCoro::Task<void> setEnableFileSync(bool on);
    QCoro::Task<void> setAutoSyncInterval(qint64 seconds);
    QCoro::Task<void> setDontCopyOver(qint64 bytes);
    QCoro::Task<void> setDontUploadOver(qint64 bytes);
    // Also clears a pending failure and the loading flag.
    QCoro::Task<void> setPausedTill(Opt<DateTime> until);
    QCoro::Task<void> setSmartPaste(bool on);
    // Stores what the desktop made of the wish: false when enabling failed.
    QCoro::Task<void> setLaunchAtStartup(bool wanted);
    // The hotkey as its stored JSON text, or none.
    QCoro::Task<void> setToggleHotkey(Opt<QString> hotkeyJson);
    QCoro::Task<void> setAutoEncrypt(bool on);
    QCoro::Task<void> setEnableDragNDrop(bool on);
    // The serialized vault secret, or none.
    QCoro::Task<void> setVaultKey(Opt<QString> enc2);
    // Emitted only, never written.
    void setLastFocusedWindow(Opt<qint64> windowId);
    // Emitted only, never written; the device-time check sets it.
    void setClockUnSynced(bool unsynced);

    bool isSyncEnabled() const;
    bool isFileSyncEnabled() const;
    bool isWithinUploadLimit(qint64 bytes) const;
    bool isCopyingPaused() const;

private:
    AppConfig changed(const AppConfig::Patch &patch) const;
    QCoro::Task<void> change(AppConfig::Patch patch);
    void emitConfig(const AppConfig &config);
    QCoro::Task<void> save(AppConfig copy);

    std::shared_ptr<AppConfigRepository> m_repository;
    std::shared_ptr<LaunchAtStartup> m_launchAtStartup;
    // The record as the database holds it, once loaded or written.
    std::optional<AppConfig> m_stored;
};

} // namespace quillet
