/*
 * Decides from a key, its modifiers and the tab what a press means, without keeping any state. The
 * three functions do not rank themselves against each other: WindowKeys asks for editing keys
 * first, then back keys, then intents. The keypad flag is masked out in each.
 */
#include "ShellShortcuts.h"

namespace quillet {

std::optional<ShellIntent> shellIntentFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, ShellTab tab) {
    // Only the keypad flag does not matter; Ctrl+Shift+F and the like are other shortcuts.
    const Qt::KeyboardModifiers relevant = modifiers & ~Qt::KeypadModifier;
    // Decided before the Ctrl test, which would turn away a bare Escape, and before the autoRepeat
    // test.
    if (key == Qt::Key_Escape) {
        if (relevant == Qt::NoModifier) return ShellIntent::Escape;
        return std::nullopt;
    }
    if (relevant != Qt::ControlModifier || autoRepeat) return std::nullopt;
    switch (key) {
    case Qt::Key_F:
        return ShellIntent::FocusSearch;
    case Qt::Key_D:
        return ShellIntent::GoHome;
    case Qt::Key_C:
        return ShellIntent::GoCollections;
    case Qt::Key_X:
        return ShellIntent::GoSettings;
    case Qt::Key_V:
        if (tab == ShellTab::home) return ShellIntent::PasteClipboard;
        return std::nullopt;
    case Qt::Key_R:
        if (tab != ShellTab::settings) return ShellIntent::SyncNow;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool isTextEditingKey(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl must be the only modifier: Ctrl+Shift+V gives false here, and shellIntentFor finds no
    // intent for it either.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    return key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V;
}

bool isBackKey(int key, Qt::KeyboardModifiers modifiers, bool inTextField) {
    const Qt::KeyboardModifiers relevant = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Left) return relevant == Qt::AltModifier;
    if (key == Qt::Key_Backspace) return relevant == Qt::NoModifier && !inTextField;
    return false;
}

} // namespace quillet
