#pragma once

#include "Hotkey.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

namespace quillet {

// One physical key this program knows.
struct PhysicalKeyInfo {
    // Lower camel case, as the toolkit's key names: "keyA", "digit1", "numpadAdd".
    const char *name;
    // USB HID usage, page << 16 | usage id.
    quint32 usageCode;
    // Linux input event code; the X keycode is this plus 8 on X servers with the evdev
    // keymap (Xorg, Xvfb). 0 when the key has none.
    quint16 evdevCode;
    // Short text for a key cap: "A", "F1", "Enter", "←", "Ctrl".
    const char *label;
};

// One logical key this program knows.
struct LogicalKeyInfo {
    quint64 keyId;
    // The X11 keysym that produces it (for printable ASCII the code point itself).
    quint32 keysym;
    QString label;
};

// Logical key ids of the named keys.
namespace logicalkey {
inline constexpr quint64 kPlane = 0x100000000ULL;
inline constexpr quint64 backspace = kPlane + 0x008;
inline constexpr quint64 tab = kPlane + 0x009;
inline constexpr quint64 enter = kPlane + 0x00d;
inline constexpr quint64 escape = kPlane + 0x01b;
inline constexpr quint64 deleteKey = kPlane + 0x07f;
inline constexpr quint64 arrowDown = kPlane + 0x301;
inline constexpr quint64 arrowLeft = kPlane + 0x302;
inline constexpr quint64 arrowRight = kPlane + 0x303;
inline constexpr quint64 arrowUp = kPlane + 0x304;
inline constexpr quint64 end = kPlane + 0x305;
inline constexpr quint64 home = kPlane + 0x306;
inline constexpr quint64 pageDown = kPlane + 0x307;
inline constexpr quint64 pageUp = kPlane + 0x308;
inline constexpr quint64 insert = kPlane + 0x407;
inline constexpr quint64 f1 = kPlane + 0x801; // F1 to F24 follow one by one
} // namespace logicalkey

// Usage codes used by name elsewhere.
namespace usagecode {
inline constexpr quint32 keyA = 0x70004;
inline constexpr quint32 enter = 0x70028;
inline constexpr quint32 numpadEnter = 0x70058;
} // namespace usagecode

// Every physical key of the table.
std::span<const PhysicalKeyInfo> physicalKeys();
const PhysicalKeyInfo *physicalKeyByUsage(quint32 usageCode);
// By the lower-camel-case name; letter case counts.
const PhysicalKeyInfo *physicalKeyByName(const QString &name);
const PhysicalKeyInfo *physicalKeyByEvdevCode(quint32 evdevCode);
// By an X keycode of an evdev keymap (evdev code + 8).
const PhysicalKeyInfo *physicalKeyByX11Keycode(quint32 keycode);
// By Qt's key code, for key events without a native scan code. The keypad flag picks the
// numpad keys; shifted symbols ("!", "?") give the key they are typed on (US layout).
const PhysicalKeyInfo *physicalKeyByQtKey(int qtKey, bool keypad);
// Modifier keys (Shift, Control, Alt, Meta, Caps Lock, Num Lock): a press of one of
// these alone is not a combination.
bool isModifierKey(quint32 usageCode);

// The logical key of Qt's key code (letters as their lower-case code point), none when this
// program does not know it.
std::optional<quint64> logicalKeyIdByQtKey(int qtKey);

// Printable ASCII (as the lower-case code point) and the named keys above; none otherwise.
std::optional<LogicalKeyInfo> logicalKeyById(quint64 keyId);

// The key-cap text of a key ("A", "F1", "Enter"), or "?" plus its number for an unknown key.
QString hotkeyKeyLabel(const HotkeyKey &key);
// "Alt", "Caps Lock", "Ctrl", "Fn", "Super", "Shift".
QString hotkeyModifierLabel(HotkeyModifier modifier);

} // namespace quillet
