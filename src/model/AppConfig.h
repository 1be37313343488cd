#pragma once

#include "DatabaseId.h"
#include "DateTime.h"
#include "Enums.h"
#include "Value.h"
#include "json/JsonValue.h"

namespace quillet {

inline constexpr qint64 kDefaultSizeLimit = 10485760;    // 10 MiB
inline constexpr qint64 kDefaultThemeColor = 4285819318; // 0xFF7469B6

#define QUILLET_APP_CONFIG_FIELDS(X)                                                                                   \
    X(ThemeMode, themeMode, ThemeMode::system)                                                                         \
    X(bool, enableSync, true)                                                                                          \
    X(bool, enableFileSync, true)                                                                                      \
    X(qint64, dontUploadOver, kDefaultSizeLimit)                                                                       \
    X(qint64, dontCopyOver, kDefaultSizeLimit)                                                                         \
    X(Opt<DateTime>, pausedTill, {})                                                                                   \
    X(qint64, autoSyncInterval, 60)                                                                                    \
    X(Opt<QString>, toggleHotkey, {})                                                                                  \
    X(bool, smartPaste, false)                                                                                         \
    X(bool, launchAtStartup, false)                                                                                    \
    X(QString, locale, QStringLiteral("en"))                                                                           \
    X(Opt<QString>, enc2, {})                                                                                          \
    X(bool, autoEncrypt, false)                                                                                        \
    X(qint64, themeColor, kDefaultThemeColor)                                                                          \
    X(SchemeVariant, themeVariant, SchemeVariant::tonalSpot)                                                           \
    X(bool, enableDragNDrop, false)                                                                                    \
    X(Opt<qint64>, lastFocusedWindowId, {})                                                                            \
    X(bool, clockUnSynced, false)

// Every user setting, plus the previously focused window and the clock flag, which exist
// only while the program runs. The single stored row has database id 1.
struct AppConfig {
    QUILLET_REFLECT(AppConfig, QUILLET_APP_CONFIG_FIELDS)
    QUILLET_COPY_WITH(AppConfig, QUILLET_APP_CONFIG_FIELDS)

    qint64 id = kAutoIncrementId;
    bool isPersisted() const { return id != kAutoIncrementId; }

    // The locale to show: an empty stored locale counts as "en".
    QString effectiveLocale() const { return locale.isEmpty() ? QStringLiteral("en") : locale; }

    // 17 members in fixed order; the pause time is written as held, without conversion.
    // Contains the vault secret: never log it.
    JsonObject toJson() const;
};

#define QUILLET_SYNC_STATUS_FIELDS(X) X(Opt<DateTime>, lastSync, {})

// When the last saved sync pass ended. A single stored row with id 1.
struct SyncStatus {
    QUILLET_REFLECT(SyncStatus, QUILLET_SYNC_STATUS_FIELDS)
    QUILLET_COPY_WITH(SyncStatus, QUILLET_SYNC_STATUS_FIELDS)

    qint64 id = kAutoIncrementId;
    bool isPersisted() const { return id != kAutoIncrementId; }
};

} // namespace quillet
