#pragma once

#include "Hotkey.h"

#include "../AppConfig.h"
#include "../Result.h"

#include <QString>
#include <QStringList>

namespace quillet {

// The stored text of a hotkey (AppConfig::toggleHotkey): compact JSON of one object with
// "identifier", "key" ({"usageCode": n} or {"keyId": n}), "modifiers" (in the fixed order)
// and "scope", in this order.
QString writeHotkeyText(const Hotkey &hotkey);

// Reads the current form and the older one whose "keyCode" names the key. A text that
// cannot be read gives a failure that says why (code "unreadable-hotkey").
Result<Hotkey> readHotkeyText(const QString &text);

// The hotkey of the settings, or none when they hold none.
Result<Opt<Hotkey>> readHotkey(const AppConfig &config);

// The key caps to show: the modifier labels in the fixed order, then the key's label.
QStringList hotkeyKeyCaps(const Hotkey &hotkey);

// "Ctrl+Shift+A", for log lines.
QString hotkeyDisplayText(const Hotkey &hotkey);

inline constexpr const char *kUnreadableHotkeyCode = "unreadable-hotkey";

} // namespace quillet
