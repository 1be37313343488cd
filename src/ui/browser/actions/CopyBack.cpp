#include "CopyBack.h"

#include "ItemActionsLog.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QWidget>

namespace quillet {

QCoro::Task<void> copyItemWithFeedback(std::shared_ptr<OfflinePersistanceHolder> holder, ClipboardItem item,
                                       QPointer<QWidget> context, CopyFeedbackOptions options) {
    bool copied = false;
    bool failed = false;
    try {
        copied = co_await holder->copyToClipboard(item, options.asFile);
    } catch (const std::exception &e) {
        qCWarning(itemActionsLog) << "Copying the item failed:" << e.what();
        failed = true;
    }
    if (failed) {
        // Stays English in every language, and is shown also for a silent copy.
        SnackbarOptions error;
        error.hideCurrent = true;
        showAppSnackbar(QStringLiteral("⭕️ Failed to copy. Something went wrong!"), error);
        co_return;
    }
    // The view that asked may have gone meanwhile: then the success is not told.
    if (!copied || options.silent || !context) co_return;
    SnackbarOptions done;
    done.hideCurrent = true;
    const QString text = options.asFile ? QCoreApplication::translate("CopyBack", "✅ Successfully exported")
                                        : QCoreApplication::translate("CopyBack", "✅ Successfully copied to clipboard");
    showAppSnackbar(text, done);
}

QString nativeSaveFileDialog(QWidget *, const QString &title, const QString &suggestedName) {
    // Without a parent of ours, so the program's style sheet leaves the dialog to the desktop;
    // it is modal to the whole program instead of the one window.
    return QFileDialog::getSaveFileName(nullptr, title, suggestedName);
}

void installSaveFileDialog(ClipboardWriterService &writer, QPointer<QWidget> window, SaveFileDialog dialog) {
    if (!dialog) dialog = &nativeSaveFileDialog;
    writer.setSavePathChooser([window, dialog](const QString &title, const QString &suggestedName) -> Opt<QString> {
        const QString chosen = dialog(window ? window->window() : nullptr, title, suggestedName);
        if (window) {
            QWidget *top = window->window();
            top->show();
            top->raise();
            top->activateWindow();
        }
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    });
}

} // namespace quillet
