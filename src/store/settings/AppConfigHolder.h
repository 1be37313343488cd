#pragma once

#include "model/state/AppConfigState.h"
#include "model/state/StateHolder.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/LaunchAtStartup.h"
#include "store/worker/Completion.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

// The user's settings: the one in-memory copy of the settings row. Every change replaces one
// field, is emitted at once and then written; the last focused window and the clock flag are
// emitted but never written. The clock flag is what the device-time check found of this
// device's clock: a load keeps it.
class AppConfigHolder : public StateHolder<AppConfigState> {
public:
    // `launchAtStartup` may be null where the desktop offers no log-on start.
    AppConfigHolder(std::shared_ptr<AppConfigRepository> repository, std::shared_ptr<LaunchAtStartup> launchAtStartup);

    const AppConfig &config() const { return state().config(); }

    // Replaces the record by the stored row (a new row of defaults when there is none), keeping
    // the clock flag of the moment the row arrives. A failed load keeps the record and carries
    // the failure.
    QCoro::Task<void> loadConfig();

    // One setter per setting of the table, named there: `writes` setters emit the change at
    // once and then write it, `emits` setters (the last focused window, the clock flag that
    // the device-time check sets) only emit. The hotkey is its stored JSON text, the vault key
    // (enc2) the serialized vault secret.
#define QUILLET_CONFIG_SETTER_writes(type, name, setter)                                                               \
    QCoro::Task<void> setter(type value) { return setField(&AppConfig::name, std::move(value)); }
#define QUILLET_CONFIG_SETTER_emits(type, name, setter)                                                                \
    void setter(type value) { emitField(&AppConfig::name, std::move(value)); }
#define QUILLET_CONFIG_SETTER_custom(type, name, setter)
#define QUILLET_CONFIG_SETTER(type, name, def, kind, format, how, setter)                                              \
    QUILLET_CONFIG_SETTER_##how(type, name, setter)
    QUILLET_APP_CONFIG_SETTINGS(QUILLET_CONFIG_SETTER)
#undef QUILLET_CONFIG_SETTER
#undef QUILLET_CONFIG_SETTER_custom
#undef QUILLET_CONFIG_SETTER_emits
#undef QUILLET_CONFIG_SETTER_writes

    // Also clears a pending failure and the loading flag.
    QCoro::Task<void> setPausedTill(Opt<DateTime> until);
    // Stores what the desktop made of the wish: false when enabling failed.
    QCoro::Task<void> setLaunchAtStartup(bool wanted);

    // Replaces a stored setting: emitted at once, then written.
    template <class T> QCoro::Task<void> setField(T AppConfig::*member, T value) {
        AppConfig copy = config();
        copy.*member = std::move(value);
        return write(std::move(copy));
    }
    // Replaces a run-time setting: emitted only.
    template <class T> void emitField(T AppConfig::*member, T value) {
        AppConfig copy = config();
        copy.*member = std::move(value);
        emitConfig(copy);
    }
    // What a logout leaves of the account's settings: no vault secret, the auto-sync interval
    // of 60 s, emitted and written. A failed write throws its failure, and the values stay
    // as emitted: the vault secret does not come back.
    QCoro::Task<void> resetConfigOnLogout();

    // The device-time check's bracket around each check it makes.
    void beginClockCheck();
    void endClockCheck();
    // Completes at once when no device-time check runs, otherwise once the running checks have
    // answered (the flag set, cleared or left alone): pushes and pulls wait here before they
    // ask isSyncEnabled, so none goes out on a clock that is about to be found wrong.
    QCoro::Task<void> clockChecked();

    bool isSyncEnabled() const;
    bool isFileSyncEnabled() const;
    bool isWithinUploadLimit(qint64 bytes) const;
    bool isCopyingPaused() const;

private:
    QCoro::Task<void> write(AppConfig copy);
    void emitConfig(const AppConfig &config);
    QCoro::Task<void> save(AppConfig copy);

    std::shared_ptr<AppConfigRepository> m_repository;
    std::shared_ptr<LaunchAtStartup> m_launchAtStartup;
    // The record as the database holds it, once loaded or written.
    std::optional<AppConfig> m_stored;
    int m_clockChecks = 0;
    // Settled when the last running device-time check has answered.
    Completion<> m_clockChecksDone;
};

} // namespace quillet
