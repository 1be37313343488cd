/*
 * Turns key=value arguments into changes that can later be applied to an AppConfig. A table built
 * from the settings' field descriptions pairs each key with its usage text and a reader; the
 * reader checks a text and wraps the parsed value in a closure that assigns it to the right
 * member. Parsing looks up each key in that table and collects the closures, so no config is
 * touched until the caller applies them. The key list and the usage lines come from the same table
 * and cannot drift from what is accepted.
 */
#include "ConfigAssignments.h"

#include "ConfigValues.h"
#include "ToolErrors.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace quillet::storetool {

namespace {

using ConfigChange = std::function<void(AppConfig &)>;

// One row of the table with the field's type erased, so that settings of different types fit in
// one vector.
struct ConfigSetting {
    QString key;
    QString accepted;    // what a value looks like, for the usage text and errors
    bool secret = false; // its value never appears in a message
    std::function<std::optional<ConfigChange>(const QString &)> read;
};

template <DescribedEnum E> QString namesOf() { return enumNames<E>().join(QLatin1Char('|')); }

// What a value of the format looks like, for the usage text and errors.
template <class T> QString acceptedText(SettingFormat format) {
    switch (format) {
    case SettingFormat::flag:
        return QStringLiteral("true|false");
    case SettingFormat::choice:
        // Needs if constexpr: this template is also compiled for types such as bool, for which
        // namesOf does not exist.
        if constexpr (DescribedEnum<T>) return namesOf<T>();
        break;
    case SettingFormat::bytes:
        return QStringLiteral("bytes, a whole number >= 0");
    case SettingFormat::seconds:
        return QStringLiteral("seconds, a whole number >= 0");
    case SettingFormat::dateOrNull:
        return QStringLiteral("ISO-8601 date and time in the years 1 to 9999, or null");
    case SettingFormat::hotkeyOrNull:
        return QStringLiteral("the hotkey's stored JSON text, or null");
    case SettingFormat::language:
        return QStringLiteral("a language code such as en, de, fr, es");
    case SettingFormat::vaultOrNull:
        return QStringLiteral("the serialized vault secret, or null");
    case SettingFormat::argb:
        return QStringLiteral("32-bit ARGB, decimal or 0x hex");
    case SettingFormat::none:
        break;
    }
    return {};
}

// The reader of a value of the field's type and format.
template <class T> std::optional<T> readValue(SettingFormat format, const QString &text) {
    // The field's type picks the parser at compile time. The format matters just for qint64, where
    // a colour and a count share the type: 0x10 is read as 16 for an ARGB field and refused for a
    // byte count.
    if constexpr (std::is_same_v<T, bool>)
        return parseBool(text);
    else if constexpr (DescribedEnum<T>)
        return parseEnum<T>(text);
    else if constexpr (std::is_same_v<T, qint64>)
        return format == SettingFormat::argb ? parseArgb(text) : parseCount(text);
    else if constexpr (std::is_same_v<T, Opt<DateTime>>)
        return parseOptionalDate(text);
    else if constexpr (std::is_same_v<T, Opt<QString>>)
        return parseOptionalText(text);
    else if constexpr (std::is_same_v<T, QString>)
        return parseLocale(text);
    else
        return std::nullopt;
}

template <class T> ConfigSetting settingOf(const SettingField<T> &field) {
    const SettingFormat format = field.format;
    // The closure keeps the member pointer and the format by value, so it does not depend on the
    // field description staying alive.
    return {QString::fromLatin1(field.name), acceptedText<T>(format), field.kind == SettingKind::secret,
            [member = field.member, format](const QString &text) -> std::optional<ConfigChange> {
                std::optional<T> value = readValue<T>(format, text);
                if (!value) return std::nullopt;
                // The parsed value moves into the change and is copied out on each call, so one
                // change can be applied to several configs.
                return ConfigChange([member, v = std::move(*value)](AppConfig &config) { config.*member = v; });
            }};
}

// Every stored AppConfig field, in the field order of AppConfig.
const std::vector<ConfigSetting> &settings() {
    // Built on first use and not changed afterwards, which keeps the pointers handed out by
    // findSetting valid.
    static const std::vector<ConfigSetting> table = [] {
        std::vector<ConfigSetting> built;
        forEachSetting([&](const auto &field) {
            if (field.isStored()) built.push_back(settingOf(field));
        });
        return built;
    }();
    return table;
}

// Gives null for an unknown key. The match is exact, including case.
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
        // The first "=" splits the argument, so a value may hold more of them: k=a=b gives the key
        // k and the text a=b. Nothing after the "=" is an empty text, which the setting's reader
        // judges.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // The argument itself is not repeated: it may be a mistyped secret.
        if (equals < 0)
            throw UsageError(QStringLiteral("Argument %1 of set-config has no \"=\"; write key=value").arg(i + 1));
        const QString key = argument.left(equals);
        const ConfigSetting *s = findSetting(key);
        if (!s)
            throw UsageError(QStringLiteral("Unknown setting \"%1\"; the settings are %2")
                                 .arg(key, configKeys().join(QStringLiteral(", "))));
        // A repeated key is an error; otherwise the later value would silently win when the
        // changes are applied in order.
        if (result.keys.contains(key)) throw UsageError(QStringLiteral("%1 is given more than once").arg(key));
        const QString text = argument.mid(equals + 1);
        std::optional<ConfigChange> change = s->read(text);
        if (!change) throw UsageError(badValueMessage(*s, text));
        // Appended together once the checks have passed, so keys and changes match by index.
        result.keys << key;
        result.changes << std::move(*change);
    }
    return result;
}

} // namespace quillet::storetool
