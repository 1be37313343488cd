#pragma once

namespace quillet {

// The tabs of the shell, in the order of the navigation rail and the bottom bar.
enum class ShellTab { home = 0, search = 1, collections = 2, settings = 3 };
inline constexpr int kShellTabCount = 4;

} // namespace quillet
