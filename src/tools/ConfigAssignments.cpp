#include "ConfigAssignments.h"

#include "ConfigValues.h"
#include "ToolErrors.h"

#include <optional>
#include <vector>

namespace quillet::storetool {

namespace {

using ConfigChange = std::function<void(AppConfig &)>;

struct ConfigSetting {
    QString key;
    QString accepted;    // what a value looks like, for the usage text and errors
    bool secret = false; // its value never appears in a message
    std::function<std::optional<ConfigChange>(const QString &)> read;
};

template <class T, class Read>
ConfigSetting setting(const char *key, QString accepted, T AppConfig::*member, Read read, bool secret = false) {
    return {QString::fromLatin1(key), std::move(accepted), secret,
            [member, read](const QString &text) -> std::optional<ConfigChange> {
                const std::optional<T> value = read(text);
                if (!value) return std::nullopt;
                return ConfigChange([member, v = *value](AppConfig &config) { config.*member = v; });
            }};
}

template <DescribedEnum E> QString namesOf() { return enumNames<E>().join(QLatin1Char('|')); }

// Every stored AppConfig field, in the field order of AppConfig.
const std::vector<ConfigSetting> &settings() {
    using A = AppConfig;
    const QString flag = QStringLiteral("true|false");
    const QString bytes = QStringLiteral("bytes, a whole number >= 0");
    static const std::vector<ConfigSetting> table = {
        setting("themeMode", namesOf<ThemeMode>(), &A::themeMode, parseEnum<ThemeMode>),
        setting("enableSync", flag, &A::enableSync, parseBool),
        setting("enableFileSync", flag, &A::enableFileSync, parseBool),
        setting("dontUploadOver", bytes, &A::dontUploadOver, parseCount),
        setting("dontCopyOver", bytes, &A::dontCopyOver, parseCount),
        setting("pausedTill", QStringLiteral("ISO-8601 date and time in the years 1 to 9999, or null"), &A::pausedTill,
                parseOptionalDate),
        setting("autoSyncInterval", QStringLiteral("seconds, a whole number >= 0"), &A::autoSyncInterval, parseCount),
        setting("toggleHotkey", QStringLiteral("the hotkey's stored JSON text, or null"), &A::toggleHotkey,
                parseOptionalText),
        setting("smartPaste", flag, &A::smartPaste, parseBool),
        setting("launchAtStartup", flag, &A::launchAtStartup, parseBool),
        setting("locale", QStringLiteral("a language code such as en, de, fr, es"), &A::locale, parseLocale),
        setting("enc2", QStringLiteral("the serialized vault secret, or null"), &A::enc2, parseOptionalText, true),
        setting("autoEncrypt", flag, &A::autoEncrypt, parseBool),
        setting("themeColor", QStringLiteral("32-bit ARGB, decimal or 0x hex"), &A::themeColor, parseArgb),
        setting("themeVariant", namesOf<SchemeVariant>(), &A::themeVariant, parseEnum<SchemeVariant>),
        setting("enableDragNDrop", flag, &A::enableDragNDrop, parseBool),
    };
    return table;
}

const ConfigSetting *findSetting(const QString &key) {
    for (const ConfigSetting &s : settings())
        if (s.key == key) return &s;
    return nullptr;
}

QString badValueMessage(const ConfigSetting &s, const QString &text) {
    if (s.secret) return QStringLiteral("Bad value for %1: expected %2").arg(s.key, s.accepted);
    return QStringLiteral("Bad value \"%1\" for %2: expected %3").arg(text, s.key, s.accepted);
}

} // namespace

QStringList configKeys() {
    QStringList keys;
    for (const ConfigSetting &s : settings()) keys << s.key;
    return keys;
}

QStringList configKeyUsage() {
    QStringList lines;
    for (const ConfigSetting &s : settings()) lines << s.key + QStringLiteral("=") + s.accepted;
    return lines;
}

ConfigAssignments parseConfigAssignments(const QStringList &arguments) {
    if (arguments.isEmpty()) throw UsageError(QStringLiteral("set-config needs at least one key=value"));
    ConfigAssignments result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // The argument itself is not repeated: it may be a mistyped secret.
        if (equals < 0)
            throw UsageError(QStringLiteral("Argument %1 of set-config has no \"=\"; write key=value").arg(i + 1));
        const QString key = argument.left(equals);
        const ConfigSetting *s = findSetting(key);
        if (!s)
            throw UsageError(QStringLiteral("Unknown setting \"%1\"; the settings are %2")
                                 .arg(key, configKeys().join(QStringLiteral(", "))));
        if (result.keys.contains(key)) throw UsageError(QStringLiteral("%1 is given more than once").arg(key));
        const QString text = argument.mid(equals + 1);
        std::optional<ConfigChange> change = s->read(text);
        if (!change) throw UsageError(badValueMessage(*s, text));
        result.keys << key;
        result.changes << std::move(*change);
    }
    return result;
}

} // namespace quillet::storetool
