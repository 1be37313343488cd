#pragma once

class QDialog;

namespace quillet {

// When `dialog` closes, the window it was opened over is activated again, and with it the
// widget that had the focus there: a window manager may otherwise leave the focus with the
// desktop. A dialog without a parent changes nothing.
void returnFocusWhenClosed(QDialog *dialog);

} // namespace quillet
