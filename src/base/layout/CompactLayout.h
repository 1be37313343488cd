#pragma once

namespace quillet {

// The widest window, in logical pixels, that still gets the compact layout: a bottom bar
// instead of the rail, full pages instead of dialogs, fixed snackbars, cards without frame.
inline constexpr int kCompactLayoutMaxWidth = 576;

inline constexpr bool isCompactWidth(int logicalWidth) { return logicalWidth <= kCompactLayoutMaxWidth; }

} // namespace quillet
