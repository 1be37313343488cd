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

} // namespace quillet
