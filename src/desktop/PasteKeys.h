#pragma once

#include <QString>

namespace quillet {

// The keys that paste in a kind of window.
enum class PasteKeys {
    controlV,      // every application with text fields
    shiftInsert,   // the xterm family, which pastes the primary selection with it
    controlShiftV, // the other terminals (Ctrl+V sends a raw ^V to the program they run)
};

// The paste keys of a window from its X11 class hint (WM_CLASS: instance and class name, in
// either letter case).
PasteKeys pasteKeysForWindowClass(const QString &instance, const QString &className);

} // namespace quillet
