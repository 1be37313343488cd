/*
 * Turns a text with options, or a failure, into a Snackbar value without showing anything. Both
 * builders take the window's width and pass it to applyWindowWidth(), which sets behaviour, close
 * icon and width together. The remaining fields come from the options or from the failure
 * constants.
 */
#include "Snackbar.h"

#include "FailureText.h"
#include "base/layout/CompactLayout.h"
#include "model/Failure.h"

#include <algorithm>

namespace quillet {

std::optional<QRgb> fixedSnackbarBackground(SnackbarTone tone) {
    switch (tone) {
    case SnackbarTone::error:
        return kSnackbarErrorColor;
    case SnackbarTone::success:
        return kSnackbarSuccessColor;
    case SnackbarTone::plain:
    case SnackbarTone::failure:
        break;
    }
    return std::nullopt;
}

namespace {
void applyWindowWidth(Snackbar &bar, int windowWidth, bool closeIconWhenFloating) {
    if (isCompactWidth(windowWidth)) {
        bar.behavior = SnackbarBehavior::fixed;
        // A compact window gets no close icon, whatever the caller asked for.
        bar.showCloseIcon = false;
        bar.width.reset();
    } else {
        bar.behavior = SnackbarBehavior::floating;
        bar.showCloseIcon = closeIconWhenFloating;
        bar.width = kFloatingSnackbarWidth;
    }
}
} // namespace

Snackbar buildAppSnackbar(const QString &text, const SnackbarOptions &options, int windowWidth) {
    Snackbar bar;
    bar.text = text;
    bar.leading = options.loading ? SnackbarLeading::spinner : SnackbarLeading::none;
    // Error wins when both error and success are set.
    bar.tone = options.error ? SnackbarTone::error : options.success ? SnackbarTone::success : SnackbarTone::plain;
    applyWindowWidth(bar, windowWidth, !options.loading);
    bar.action = options.action;
    bar.returnsWhenReplaced = options.returnsWhenReplaced;
    bar.stays = options.stays;
    // A given number of seconds overrides the loading default, and a negative one becomes 0.
    // Loading without a number gives 30 s; loading with 5 gives 5 s. The duration is filled in
    // even for a bar that stays.
    if (options.seconds)
        bar.duration = std::chrono::seconds(std::max(0, *options.seconds));
    else
        bar.duration = options.loading ? kLoadingSnackbarDuration : kSnackbarDuration;
    return bar;
}

Snackbar buildFailureSnackbar(const Failure &failure, int windowWidth) {
    Snackbar bar;
    bar.text = failureText(failure);
    bar.leading = SnackbarLeading::errorIcon;
    bar.tone = SnackbarTone::failure;
    // A failure bar has a close icon whenever it floats. It keeps the defaults for the rest: no
    // action, a time limit, and no return after being replaced.
    applyWindowWidth(bar, windowWidth, true);
    bar.maxLines = kFailureSnackbarMaxLines;
    bar.duration = kFailureSnackbarDuration;
    bar.failure = failure;
    return bar;
}

} // namespace quillet
