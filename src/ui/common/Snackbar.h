#pragma once

#include "model/Failure.h"

#include <QString>
#include <QtGui/qrgb.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quillet {

// A button at the end of a snackbar. Pressing it runs the handler and closes the bar.
struct SnackbarAction {
    QString label;
    std::function<void()> handler;
};

// What the caller of showAppSnackbar may choose.
struct SnackbarOptions {
    std::optional<int> seconds = std::nullopt; // none: 30 s while loading, 2 s otherwise
    bool loading = false;                      // a spinner before the text, and no close icon
    bool error = false;                        // red background
    bool success = false;                      // green background, unless error
    std::optional<SnackbarAction> action = std::nullopt;
    bool hideCurrent = false; // dismiss the bar on screen before this one is shown
    // A bar that replaces this one puts it back behind itself instead of dismissing it (a busy
    // bar whose work goes on).
    bool returnsWhenReplaced = false;
    // No time limit: the bar stays until its action or close icon is pressed or it is hidden
    // (something to be read once, whenever the user looks).
    bool stays = false;
};

enum class SnackbarTone {
    plain,   // the theme's snackbar colours
    error,   // fixed red
    success, // fixed green
    failure, // the theme's error colours
};

enum class SnackbarLeading { none, spinner, errorIcon };

enum class SnackbarBehavior {
    fixed,    // across the whole bottom of the window
    floating, // above the bottom edge, with rounded corners
};

// A built snackbar: everything the messenger needs to queue and draw it.
struct Snackbar {
    QString text;
    SnackbarLeading leading = SnackbarLeading::none;
    SnackbarTone tone = SnackbarTone::plain;
    SnackbarBehavior behavior = SnackbarBehavior::floating;
    std::optional<int> width = std::nullopt; // of a floating bar; none: as wide as the window allows
    bool showCloseIcon = false;
    std::optional<int> maxLines = std::nullopt; // further lines are clipped; none: as many as the text needs
    std::optional<SnackbarAction> action = std::nullopt;
    std::chrono::milliseconds duration{4000};
    // On screen without a time limit: `duration` does not count.
    bool stays = false;
    // Replaced while on screen, the bar waits right behind the bar that replaced it and comes
    // up again after it, for its whole duration.
    bool returnsWhenReplaced = false;
    // The failure the bar tells of, if it tells of one.
    std::optional<Failure> failure = std::nullopt;
};

inline constexpr QRgb kSnackbarErrorColor = 0xFFF44336;
inline constexpr QRgb kSnackbarSuccessColor = 0xFF4CAF50;
inline constexpr int kFloatingSnackbarWidth = 480;
inline constexpr int kSnackbarSpinnerSize = 22;
inline constexpr int kSnackbarLeadingGap = 8;
inline constexpr int kFailureSnackbarMaxLines = 10;
inline constexpr std::chrono::milliseconds kSnackbarDuration{2000};
inline constexpr std::chrono::milliseconds kLoadingSnackbarDuration{30000};
inline constexpr std::chrono::milliseconds kFailureSnackbarDuration{4000};

// The background of the fixed tones; none for the tones the theme colours.
std::optional<QRgb> fixedSnackbarBackground(SnackbarTone tone);

// The bar showAppSnackbar shows in a window `windowWidth` wide.
Snackbar buildAppSnackbar(const QString &text, const SnackbarOptions &options, int windowWidth);

// The bar showFailureSnackbar shows in a window `windowWidth` wide.
Snackbar buildFailureSnackbar(const Failure &failure, int windowWidth);

} // namespace quillet
