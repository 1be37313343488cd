#pragma once

#include "base/router/AppRoutes.h"

#include <Qt>

#include <optional>

namespace quillet {

// What a key of the main window asks for.
enum class ShellIntent {
    FocusSearch,    // Ctrl+F
    GoHome,         // Ctrl+D
    GoCollections,  // Ctrl+C
    GoSettings,     // Ctrl+X
    Escape,         // Escape
    PasteClipboard, // Ctrl+V, home tab only
    SyncNow,        // Ctrl+R, every tab but settings
};

// The intent of a key press on `tab`, or none. The Ctrl keys do not fire again while held;
// Escape does.
std::optional<ShellIntent> shellIntentFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, ShellTab tab);

// Ctrl+C, Ctrl+X and Ctrl+V: in a text field they copy, cut and paste, as everywhere on the
// desktop, and the field keeps them.
bool isTextEditingKey(int key, Qt::KeyboardModifiers modifiers);

// The desktop's "back": Alt+Left, and Backspace outside a text field (where it deletes).
bool isBackKey(int key, Qt::KeyboardModifiers modifiers, bool inTextField);

} // namespace quillet
