/*
 * Builds the text form of the settings by walking their table, so a new row appears in it without
 * a change here.
 */
#include "AppConfig.h"

namespace quillet {

namespace {

template <class T> JsonValue jsonOf(const T &value) {
    if constexpr (DescribedEnum<T>)
        return enumName(value);
    else if constexpr (std::is_same_v<T, Opt<DateTime>>)
        return value ? JsonValue(value->toIso8601()) : JsonValue();
    else
        return JsonValue(value);
}

} // namespace

JsonObject AppConfig::toJson() const {
    JsonObject json;
    forEachSetting([&](const auto &field) {
        // Of the 18 rows only lastFocusedWindowId is transient, which leaves 17.
        if (field.kind != SettingKind::transient)
            json.insert(QString::fromLatin1(field.name), jsonOf(this->*field.member));
    });
    return json;
}

} // namespace quillet
