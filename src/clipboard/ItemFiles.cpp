/*
 * Removes an item's file from disk; callers get no result back, so a failure shows only in the
 * log.
 */
#include "ItemFiles.h"

#include "ClipboardLog.h"

#include <QFile>

namespace quillet {

void deleteLocalFile(const ClipboardItem &item) {
    if (!item.localPath) return;
    QFile file(*item.localPath);
    if (!file.exists()) return;
    if (!file.remove()) qCWarning(clipboardLog).noquote() << "Couldn't delete file! " + file.errorString();
}

} // namespace quillet
