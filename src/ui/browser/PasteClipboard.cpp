#include "PasteClipboard.h"

#include "clipboard/OfflinePersistanceHolder.h"
#include "ui/common/Snackbars.h"

namespace quillet {

QCoro::Task<void> pasteClipboardIntoApp(std::shared_ptr<OfflinePersistanceHolder> holder) {
    // These two texts stay English in every language.
    SnackbarOptions pasting;
    pasting.loading = true;
    pasting.hideCurrent = true;
    showAppSnackbar(QStringLiteral("Pasting to clipboard"), pasting);
    // A failed capture leaves the busy bar to its time-out and shows no success.
    bool captured = true;
    try {
        co_await holder->captureFromClipboard();
    } catch (const std::exception &e) {
        qWarning("Capturing the clipboard failed: %s", e.what());
        captured = false;
    }
    if (!captured) co_return;
    SnackbarOptions done;
    done.hideCurrent = true;
    showAppSnackbar(QStringLiteral("Paste success"), done);
}

} // namespace quillet
