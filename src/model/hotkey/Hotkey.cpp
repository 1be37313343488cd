/*
 * Puts hotkey modifiers into one fixed order without repeats, translates Qt's modifier flags into
 * that same order, and makes identifiers for new hotkeys.
 */
#include "Hotkey.h"

#include <QUuid>

namespace quillet {

QList<HotkeyModifier> normalizedModifiers(const QList<HotkeyModifier> &modifiers) {
    QList<HotkeyModifier> out;
    // Walking the enum instead of the input sorts and removes repeats together: [shift, alt,
    // shift] becomes [alt, shift].
    for (std::size_t i = 0; i < enumCount<HotkeyModifier>(); ++i) {
        const auto m = HotkeyModifier(i);
        if (modifiers.contains(m)) out << m;
    }
    return out;
}

QList<HotkeyModifier> hotkeyModifiersFromQt(Qt::KeyboardModifiers modifiers) {
    QList<HotkeyModifier> out;
    if (modifiers & Qt::AltModifier) out << HotkeyModifier::alt;
    if (modifiers & Qt::ControlModifier) out << HotkeyModifier::control;
    if (modifiers & Qt::MetaModifier) out << HotkeyModifier::meta;
    if (modifiers & Qt::ShiftModifier) out << HotkeyModifier::shift;
    return out;
}

QString newHotkeyIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace quillet
