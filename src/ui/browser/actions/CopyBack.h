#pragma once

#include "model/ClipboardItem.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quillet {

class ClipboardWriterService;
class OfflinePersistanceHolder;

struct CopyFeedbackOptions {
    // Nothing is shown for a success; an error is still told.
    bool silent = false;
    // Exports the item's file to a place the user chooses instead of copying it.
    bool asFile = false;
};

// Puts the item back on the clipboard (or exports its file) and tells the outcome in a
// snackbar while `context` is still shown: success unless silent, and an error always.
// A copy the clipboard refused, or a cancelled export, shows nothing.
QCoro::Task<void> copyItemWithFeedback(std::shared_ptr<OfflinePersistanceHolder> holder, ClipboardItem item,
                                       QPointer<QWidget> context, CopyFeedbackOptions options = {});

// Asks for a save path: parent window, title and suggested file name; an empty text when
// the user cancelled.
using SaveFileDialog = std::function<QString(QWidget *parent, const QString &title, const QString &suggestedName)>;

// The native save dialog (QFileDialog::getSaveFileName), modal to the whole program: it has no
// parent, so the program's style sheet does not reach it.
QString nativeSaveFileDialog(QWidget *parent, const QString &title, const QString &suggestedName);

// Makes the writer ask through `dialog` (the native one when none is given), modal to
// `window`, which is shown again after the dialog closed.
void installSaveFileDialog(ClipboardWriterService &writer, QPointer<QWidget> window, SaveFileDialog dialog = {});

} // namespace quillet
