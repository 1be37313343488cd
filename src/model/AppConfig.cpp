#include "AppConfig.h"

namespace quillet {

JsonObject AppConfig::toJson() const {
    return JsonObject{
        {QStringLiteral("themeMode"), enumName(themeMode)},
        {QStringLiteral("enableSync"), enableSync},
        {QStringLiteral("enableFileSync"), enableFileSync},
        {QStringLiteral("dontUploadOver"), dontUploadOver},
        {QStringLiteral("dontCopyOver"), dontCopyOver},
        {QStringLiteral("pausedTill"), pausedTill ? JsonValue(pausedTill->toIso8601()) : JsonValue()},
        {QStringLiteral("autoSyncInterval"), autoSyncInterval},
        {QStringLiteral("toggleHotkey"), toggleHotkey},
        {QStringLiteral("smartPaste"), smartPaste},
        {QStringLiteral("launchAtStartup"), launchAtStartup},
        {QStringLiteral("locale"), locale},
        {QStringLiteral("enc2"), enc2},
        {QStringLiteral("autoEncrypt"), autoEncrypt},
        {QStringLiteral("themeColor"), themeColor},
        {QStringLiteral("themeVariant"), enumName(themeVariant)},
        {QStringLiteral("enableDragNDrop"), enableDragNDrop},
        {QStringLiteral("clockUnSynced"), clockUnSynced},
    };
}

} // namespace quillet
