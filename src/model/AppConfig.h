#pragma once

#include "DatabaseId.h"
#include "DateTime.h"
#include "Enums.h"
#include "Value.h"
#include "json/JsonValue.h"

#include <tuple>
#include <type_traits>

namespace quillet {

inline constexpr qint64 kDefaultSizeLimit = 10485760;    // 10 MiB
inline constexpr qint64 kDefaultThemeColor = 4285819318; // 0xFF7469B6

// Where a setting lives:
//   stored     in the settings row, in the text form
//   secret     stored, but never shown or logged (the store tool hides its value)
//   runtime    emitted while the program runs, never written; in the text form
//   transient  emitted while the program runs, never written, left out of the text form
enum class SettingKind { stored, secret, runtime, transient };

// What a setting's value looks like where it is typed in by hand (the store tool).
enum class SettingFormat { flag, choice, bytes, seconds, dateOrNull, hotkeyOrNull, language, vaultOrNull, argb, none };

// The one table of the settings: type, name, default, kind, format, the holder's setter
// (writes: emitted and written; emits: emitted only; custom: written by hand in the holder)
// and its name. The members, the copy-with patch, the stored bindings (ordered by name when
// built), the text form, the store tool's table and the holder's setters all come from it.
#define QUILLET_APP_CONFIG_TABLE(R, X)                                                                                 \
    R(X, ThemeMode, themeMode, ThemeMode::system, stored, choice, writes, setThemeMode)                                \
    R(X, bool, enableSync, true, stored, flag, writes, setEnableSync)                                                  \
    R(X, bool, enableFileSync, true, stored, flag, writes, setEnableFileSync)                                          \
    R(X, qint64, dontUploadOver, kDefaultSizeLimit, stored, bytes, writes, setDontUploadOver)                          \
    R(X, qint64, dontCopyOver, kDefaultSizeLimit, stored, bytes, writes, setDontCopyOver)                              \
    R(X, Opt<DateTime>, pausedTill, {}, stored, dateOrNull, custom, setPausedTill)                                     \
    R(X, qint64, autoSyncInterval, 60, stored, seconds, writes, setAutoSyncInterval)                                   \
    R(X, Opt<QString>, toggleHotkey, {}, stored, hotkeyOrNull, writes, setToggleHotkey)                                \
    R(X, bool, smartPaste, false, stored, flag, writes, setSmartPaste)                                                 \
    R(X, bool, launchAtStartup, false, stored, flag, custom, setLaunchAtStartup)                                       \
    R(X, QString, locale, QStringLiteral("en"), stored, language, writes, setLocale)                                   \
    R(X, Opt<QString>, enc2, {}, secret, vaultOrNull, writes, setVaultKey)                                             \
    R(X, bool, autoEncrypt, false, stored, flag, writes, setAutoEncrypt)                                               \
    R(X, qint64, themeColor, kDefaultThemeColor, stored, argb, writes, setThemeColor)                                  \
    R(X, SchemeVariant, themeVariant, SchemeVariant::tonalSpot, stored, choice, writes, setThemeVariant)               \
    R(X, bool, enableDragNDrop, false, stored, flag, writes, setEnableDragNDrop)                                       \
    R(X, Opt<qint64>, lastFocusedWindowId, {}, transient, none, emits, setLastFocusedWindow)                           \
    R(X, bool, clockUnSynced, false, runtime, flag, emits, setClockUnSynced)

// Hands every row of the table to X: all columns, or type, name and default only.
#define QUILLET_SETTING_ROW(X, ...) X(__VA_ARGS__)
#define QUILLET_SETTING_MEMBER(X, type, name, def, ...) X(type, name, def)
#define QUILLET_APP_CONFIG_FIELDS(X) QUILLET_APP_CONFIG_TABLE(QUILLET_SETTING_MEMBER, X)
#define QUILLET_APP_CONFIG_SETTINGS(X) QUILLET_APP_CONFIG_TABLE(QUILLET_SETTING_ROW, X)

struct AppConfig;

// One row of the table, typed.
template <class T> struct SettingField {
    using Type = T;
    const char *name;
    T AppConfig::*member;
    SettingKind kind;
    SettingFormat format;

    bool isStored() const { return kind == SettingKind::stored || kind == SettingKind::secret; }
};

// Every user setting, plus the previously focused window and the clock flag, which exist
// only while the program runs. The single stored row has database id 1.
struct AppConfig {
    QUILLET_REFLECT(AppConfig, QUILLET_APP_CONFIG_FIELDS)
    QUILLET_COPY_WITH(AppConfig, QUILLET_APP_CONFIG_FIELDS)

    qint64 id = kAutoIncrementId;
    bool isPersisted() const { return id != kAutoIncrementId; }

    // The locale to show: an empty stored locale counts as "en".
    QString effectiveLocale() const { return locale.isEmpty() ? QStringLiteral("en") : locale; }

    // Every setting of the table, in its order, as a tuple of SettingField.
    static auto settings();

    // 17 members in fixed order; the pause time is written as held, without conversion.
    // Contains the vault secret: never log it.
    JsonObject toJson() const;
};

#define QUILLET_SETTING_FIELD(type, name, def, kind, format, ...)                                                      \
    ::quillet::SettingField<type>{#name, &AppConfig::name, SettingKind::kind, SettingFormat::format},

inline auto AppConfig::settings() { return std::tuple{QUILLET_APP_CONFIG_SETTINGS(QUILLET_SETTING_FIELD)}; }

// Calls `visit(field)` for every setting of the table, in its order.
template <class Visit> void forEachSetting(Visit &&visit) {
    std::apply([&](const auto &...field) { (visit(field), ...); }, AppConfig::settings());
}

// The kind of the setting held in `member`.
template <class T> SettingKind settingKind(T AppConfig::*member) {
    SettingKind kind = SettingKind::stored;
    forEachSetting([&](const auto &field) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(field)>::Type, T>)
            if (field.member == member) kind = field.kind;
    });
    return kind;
}

#define QUILLET_SYNC_STATUS_FIELDS(X) X(Opt<DateTime>, lastSync, {})

// When the last saved sync pass ended. A single stored row with id 1.
struct SyncStatus {
    QUILLET_REFLECT(SyncStatus, QUILLET_SYNC_STATUS_FIELDS)
    QUILLET_COPY_WITH(SyncStatus, QUILLET_SYNC_STATUS_FIELDS)

    qint64 id = kAutoIncrementId;
    bool isPersisted() const { return id != kAutoIncrementId; }
};

} // namespace quillet
