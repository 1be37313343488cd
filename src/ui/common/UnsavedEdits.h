#pragma once

#include <functional>

class QWidget;

namespace quillet {

// A widget of a dialog or a page that may hold edits not saved yet. While it does, every way
// out of its dialog or page other than the form's own buttons (Escape, a tap outside, the back
// arrow, the back keys, a shortcut to another tab) first asks "Discard changes?"; "Cancel"
// keeps the form open with what was typed.
class UnsavedEdits {
public:
    virtual ~UnsavedEdits() = default;
    virtual bool hasUnsavedEdits() const = 0;
};

// True when `widget` or a widget inside it holds unsaved edits; false for null.
bool holdsUnsavedEdits(const QWidget *widget);

// Leaves an edited form the one way the program has: with no unsaved edits in `form` (or no
// form), runs `leave` at once; otherwise asks "Discard changes?" over the window of `form` and
// runs `leave` only on "Confirm", and only while `form` still exists.
void leaveDiscardingEdits(QWidget *form, std::function<void()> leave);

} // namespace quillet
