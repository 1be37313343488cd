/*
 * Converts hotkeys to and from the JSON text kept in the configuration, and to the key labels
 * shown to the user. Reading parses the text, picks the older or the current form, and lets the
 * helpers throw Unreadable at the first thing they cannot accept; readHotkeyText() catches it and
 * answers a Failure. Writing produces the current form alone, so an older text changes form once
 * it is read and written again. Modifiers are normalised in both directions.
 */
#include "HotkeyText.h"

#include "KeyTable.h"

#include "../json/JsonValue.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace quillet {

namespace {

// Why a text cannot be read; becomes the failure's detail.
struct Unreadable {
    QString reason;
};

// Names the JSON kind for error messages. Undefined, which is what a lookup of an absent key
// gives, falls out of the switch and reads as "missing".
QString kindOf(const QJsonValue &v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("missing");
}

bool isAbsent(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }

QString requiredString(const QJsonObject &o, const QString &key) {
    const QJsonValue v = o.value(key);
    if (!v.isString()) throw Unreadable{QStringLiteral("\"%1\" must be a string, found %2").arg(key, kindOf(v))};
    return v.toString();
}

// A whole, non-negative number; none for anything else.
std::optional<quint64> wholeNumber(const QJsonValue &v) {
    if (!v.isDouble()) return std::nullopt;
    // The default of -1 comes back for a number that is no exact integer, so 2.5 is turned away by
    // the same check that rejects negatives.
    const qint64 asInteger = v.toInteger(-1);
    if (asInteger >= 0 && double(asInteger) == v.toDouble()) return quint64(asInteger);
    return std::nullopt;
}

// Absent or null means no modifiers, but a single unknown entry rejects the whole hotkey, since
// dropping it would leave a different shortcut.
QList<HotkeyModifier> readModifiers(const QJsonValue &v) {
    if (isAbsent(v)) return {};
    if (!v.isArray()) throw Unreadable{QStringLiteral("\"modifiers\" must be an array, found %1").arg(kindOf(v))};
    QList<HotkeyModifier> out;
    for (const QJsonValue &entry : v.toArray()) {
        const std::optional<HotkeyModifier> m =
            entry.isString() ? enumFromName<HotkeyModifier>(entry.toString()) : std::nullopt;
        if (!m) {
            const QString shown = entry.isString() ? QStringLiteral("\"%1\"").arg(entry.toString()) : kindOf(entry);
            throw Unreadable{QStringLiteral("%1 is not a modifier; expected one of %2")
                                 .arg(shown, enumNames<HotkeyModifier>().join(QStringLiteral(", ")))};
        }
        out << *m;
    }
    return normalizedModifiers(out);
}

Hotkey readCurrentForm(const QJsonObject &o) {
    Hotkey hotkey;
    const QJsonValue identifier = o.value(QStringLiteral("identifier"));
    // A text without an identifier gets a new one on each read, so two reads of it give hotkeys
    // that compare unequal.
    if (isAbsent(identifier))
        hotkey.identifier = newHotkeyIdentifier();
    else
        hotkey.identifier = requiredString(o, QStringLiteral("identifier"));

    const QJsonValue keyValue = o.value(QStringLiteral("key"));
    if (!keyValue.isObject())
        throw Unreadable{QStringLiteral("\"key\" must be an object, found %1").arg(kindOf(keyValue))};
    const QJsonObject key = keyValue.toObject();
    const std::optional<quint64> keyId = wholeNumber(key.value(QStringLiteral("keyId")));
    const std::optional<quint64> usageCode = wholeNumber(key.value(QStringLiteral("usageCode")));
    // A known keyId wins over usageCode; an unknown one falls through to it. The range check must
    // precede the cast to 32 bits, or 0x100070004 would be cut to 0x70004 and pass as the A key.
    if (keyId && logicalKeyById(*keyId)) {
        hotkey.key = LogicalKey{*keyId};
    } else if (usageCode && *usageCode <= 0xFFFFFFFFu && physicalKeyByUsage(quint32(*usageCode))) {
        hotkey.key = PhysicalKey{quint32(*usageCode)};
    } else {
        throw Unreadable{QStringLiteral("\"key\" names no known key")};
    }

    hotkey.modifiers = readModifiers(o.value(QStringLiteral("modifiers")));

    const QJsonValue scope = o.value(QStringLiteral("scope"));
    // An absent or null scope keeps the struct's default, system, whereas a present but unknown
    // one is an error.
    if (!isAbsent(scope)) {
        const std::optional<HotkeyScope> s =
            scope.isString() ? enumFromName<HotkeyScope>(scope.toString()) : std::nullopt;
        if (!s) throw Unreadable{QStringLiteral("\"scope\" must be \"system\" or \"inapp\"")};
        hotkey.scope = *s;
    }
    return hotkey;
}

// The older form: the key by its lower-camel-case name, read as the physical key of that name.
Hotkey readOlderForm(const QJsonObject &o) {
    // Stricter than the current form about the identifier, which must be present as a string.
    Hotkey hotkey;
    const QString keyCode = requiredString(o, QStringLiteral("keyCode"));
    hotkey.identifier = requiredString(o, QStringLiteral("identifier"));
    const PhysicalKeyInfo *physical = physicalKeyByName(keyCode);
    if (!physical) throw Unreadable{QStringLiteral("\"%1\" names no known physical key").arg(keyCode)};
    hotkey.key = PhysicalKey{physical->usageCode};
    hotkey.modifiers = readModifiers(o.value(QStringLiteral("modifiers")));
    const QString scope = requiredString(o, QStringLiteral("scope"));
    // Unlike in the current form, an unknown scope name falls back to system here, though the
    // entry itself must still be a string.
    hotkey.scope = enumFromName<HotkeyScope>(scope).value_or(HotkeyScope::system);
    return hotkey;
}

// All reading problems share one code, so callers can test for it with hasCode() while the reason
// varies inside the message.
Failure unreadable(const QString &reason) {
    const QString message =
        QCoreApplication::translate("HotkeyText", "The keyboard shortcut cannot be read (%1).").arg(reason);
    return Failure(message, QString::fromLatin1(kUnreadableHotkeyCode));
}

} // namespace

QString writeHotkeyText(const Hotkey &hotkey) {
    JsonObject key;
    // Just one of the two members is written, which tells the reader the kind of key: physical A
    // gives {"usageCode": 458756}, logical A gives {"keyId": 97}.
    if (const auto *physical = std::get_if<PhysicalKey>(&hotkey.key))
        key.insert(QStringLiteral("usageCode"), qint64(physical->usageCode));
    else
        key.insert(QStringLiteral("keyId"), qint64(std::get<LogicalKey>(hotkey.key).keyId));

    JsonArray modifiers;
    for (HotkeyModifier m : normalizedModifiers(hotkey.modifiers)) modifiers.append(enumName(m));

    JsonObject o;
    o.insert(QStringLiteral("identifier"), hotkey.identifier);
    o.insert(QStringLiteral("key"), key);
    o.insert(QStringLiteral("modifiers"), modifiers);
    o.insert(QStringLiteral("scope"), enumName(hotkey.scope));
    return QString::fromUtf8(o.toJson());
}

Result<Hotkey> readHotkeyText(const QString &text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject()) return unreadable(QStringLiteral("the JSON text is not an object"));
    const QJsonObject o = document.object();
    try {
        // A string keyCode alone marks the older form. Both readers must be called inside this try
        // block, as Unreadable is a private type that callers do not know.
        if (o.value(QStringLiteral("keyCode")).isString()) return readOlderForm(o);
        return readCurrentForm(o);
    } catch (const Unreadable &e) {
        return unreadable(e.reason);
    }
}

Result<Opt<Hotkey>> readHotkey(const AppConfig &config) {
    // No configured hotkey is a success holding an empty optional, so callers can tell it apart
    // from a text that failed to read.
    if (!config.toggleHotkey) return Opt<Hotkey>();
    Result<Hotkey> read = readHotkeyText(*config.toggleHotkey);
    // The two Result types differ, so the failure is wrapped anew; it keeps its identity and code.
    if (read.isFailure()) return read.failure();
    return Opt<Hotkey>(read.value());
}

QStringList hotkeyKeyCaps(const Hotkey &hotkey) {
    QStringList caps;
    // Normalising again covers hotkeys built elsewhere with modifiers in another order; the key's
    // own label comes last.
    for (HotkeyModifier m : normalizedModifiers(hotkey.modifiers)) caps << hotkeyModifierLabel(m);
    caps << hotkeyKeyLabel(hotkey.key);
    return caps;
}

QString hotkeyDisplayText(const Hotkey &hotkey) { return hotkeyKeyCaps(hotkey).join(QLatin1Char('+')); }

} // namespace quillet
