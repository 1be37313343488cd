#pragma once

#include "../Enums.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <variant>

namespace quillet {

// The modifier keys a hotkey can hold, in the order a hotkey's text lists them.
#define QUILLET_HOTKEY_MODIFIER(X) X(alt) X(capsLock) X(control) X(fn) X(meta) X(shift)
// Where a hotkey works: registered with the desktop (also while other programs have the
// focus), or only while a window of this program has it.
#define QUILLET_HOTKEY_SCOPE(X) X(system) X(inapp)

#ifndef Q_MOC_RUN
QUILLET_ENUM(HotkeyModifier, QUILLET_HOTKEY_MODIFIER)
QUILLET_ENUM(HotkeyScope, QUILLET_HOTKEY_SCOPE)
#endif

// A key by its place on the keyboard: the USB HID usage, page << 16 | usage id
// (0x70004 is the A key).
struct PhysicalKey {
    quint32 usageCode = 0;
    friend bool operator==(const PhysicalKey &, const PhysicalKey &) = default;
};

// A key by what it means: the toolkit's logical key id. Printable keys carry the lower-case
// character's code point (97 for A); other keys a number in the plane 0x100000000
// (0x100000801 for F1).
struct LogicalKey {
    quint64 keyId = 0;
    friend bool operator==(const LogicalKey &, const LogicalKey &) = default;
};

using HotkeyKey = std::variant<PhysicalKey, LogicalKey>;

struct Hotkey {
    // A version-4 UUID, 36 characters, made when the hotkey is recorded.
    QString identifier;
    HotkeyKey key;
    // Without repeats, in the order of HotkeyModifier.
    QList<HotkeyModifier> modifiers;
    HotkeyScope scope = HotkeyScope::system;

    bool hasModifier(HotkeyModifier m) const { return modifiers.contains(m); }
    friend bool operator==(const Hotkey &, const Hotkey &) = default;
};

// The modifiers without repeats, in the fixed order alt, capsLock, control, fn, meta, shift.
QList<HotkeyModifier> normalizedModifiers(const QList<HotkeyModifier> &modifiers);

// The modifiers of Qt's modifier flags (Shift, Control, Alt, Meta; the keypad flag is no
// modifier), in the fixed order.
QList<HotkeyModifier> hotkeyModifiersFromQt(Qt::KeyboardModifiers modifiers);

// A new version-4 UUID for a recorded hotkey.
QString newHotkeyIdentifier();

} // namespace quillet
