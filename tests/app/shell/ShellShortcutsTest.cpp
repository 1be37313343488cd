/*
 * Checks, without a window or an event loop, how key presses are sorted into shell shortcuts, back
 * keys and text editing keys. Both tests walk a table whose rows pair a key press with the answers
 * wanted from shellIntentFor, or from isBackKey and isTextEditingKey. The rows share no state, so
 * their order does not matter, and a failing row prints its description while the rest still run.
 */
#include "app/shell/ShellShortcuts.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {
// One row of the first test: the fields between the description and the expected value are the
// arguments of shellIntentFor.
struct KeyCase {
    const char *what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Escape still acts on a repeated press. Ctrl+D does not: with true here it gives nothing, so
    // a held key cannot switch tabs again and again.
    bool autoRepeat;
    ShellTab tab;
    // Empty when the press must raise no intent on that tab, as for Ctrl+V on search.
    std::optional<ShellIntent> expected;
};
} // namespace

TEST(ShellShortcuts, KeysRaiseTheirIntentOnTheTabsWhereTheyAreActive) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {"Ctrl+F on home", Qt::Key_F, ctrl, false, ShellTab::home, ShellIntent::FocusSearch},
        {"Ctrl+F on search", Qt::Key_F, ctrl, false, ShellTab::search, ShellIntent::FocusSearch},
        {"Ctrl+D on settings", Qt::Key_D, ctrl, false, ShellTab::settings, ShellIntent::GoHome},
        {"Ctrl+C on home", Qt::Key_C, ctrl, false, ShellTab::home, ShellIntent::GoCollections},
        {"Ctrl+X on collections", Qt::Key_X, ctrl, false, ShellTab::collections, ShellIntent::GoSettings},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, ShellTab::search, ShellIntent::Escape},
        {"Escape held down repeats", Qt::Key_Escape, Qt::NoModifier, true, ShellTab::home, ShellIntent::Escape},
        {"Ctrl+V on home", Qt::Key_V, ctrl, false, ShellTab::home, ShellIntent::PasteClipboard},
        {"Ctrl+V on search does nothing", Qt::Key_V, ctrl, false, ShellTab::search, std::nullopt},
        {"Ctrl+V on settings does nothing", Qt::Key_V, ctrl, false, ShellTab::settings, std::nullopt},
        {"Ctrl+R on home", Qt::Key_R, ctrl, false, ShellTab::home, ShellIntent::SyncNow},
        {"Ctrl+R on collections", Qt::Key_R, ctrl, false, ShellTab::collections, ShellIntent::SyncNow},
        {"Ctrl+R on settings does nothing", Qt::Key_R, ctrl, false, ShellTab::settings, std::nullopt},
        {"a held Ctrl key does not repeat", Qt::Key_D, ctrl, true, ShellTab::search, std::nullopt},
        {"F without Ctrl", Qt::Key_F, Qt::NoModifier, false, ShellTab::home, std::nullopt},
        {"Ctrl+Shift+F is another shortcut", Qt::Key_F, ctrl | Qt::ShiftModifier, false, ShellTab::home, std::nullopt},
        {"Ctrl+Alt+D is another shortcut", Qt::Key_D, ctrl | Qt::AltModifier, false, ShellTab::home, std::nullopt},
        {"Ctrl+Escape", Qt::Key_Escape, ctrl, false, ShellTab::home, std::nullopt},
        {"an unbound Ctrl key", Qt::Key_Q, ctrl, false, ShellTab::home, std::nullopt},
    };
    for (const KeyCase &c : cases) {
        EXPECT_EQ(shellIntentFor(c.key, c.modifiers, c.autoRepeat, c.tab), c.expected) << c.what;
    }
}

TEST(ShellShortcuts, BackKeysAndTheEditingKeysOfATextField) {
    const struct {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Passed to isBackKey alone: Backspace goes back with false here and deletes with true,
        // while Alt+Left goes back with both.
        bool inTextField;
        bool back;
        // Ctrl+C, Ctrl+X and Ctrl+V also raise shell intents in the test above, so this answer is
        // what tells a field's keys from the shell's.
        bool editing;
    } cases[] = {
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, false, true, false},
        {"Alt+Left in a text field", Qt::Key_Left, Qt::AltModifier, true, true, false},
        {"Left alone moves", Qt::Key_Left, Qt::NoModifier, false, false, false},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, false, true, false},
        {"Backspace in a text field deletes", Qt::Key_Backspace, Qt::NoModifier, true, false, false},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, false, false, false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true, false, true},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, true, false, true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true, false, true},
        {"Ctrl+D is the shell's", Qt::Key_D, Qt::ControlModifier, true, false, false},
        {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isBackKey(c.key, c.modifiers, c.inTextField), c.back) << c.what;
        EXPECT_EQ(isTextEditingKey(c.key, c.modifiers), c.editing) << c.what;
    }
}
