#pragma once

#include "model/ClipboardItem.h"
#include "model/Field.h"

#include <QUrl>

namespace quillet {

class DesktopOpener;

// True for texts and links; files and media only with their file on this device.
bool isAvailableLocally(const ClipboardItem &item);

// Opens the item's local file with the program the desktop associates with it. Without a
// local path, or with the file gone, nothing happens; a refusal is told in a snackbar.
void openWithSystemApp(const ClipboardItem &item, DesktopOpener &opener);

// Opens the item's link in the browser: only http and https links; anything else is refused
// with a snackbar. True when the browser was asked.
bool openItemInBrowser(const ClipboardItem &item, DesktopOpener &opener);

// "tel:" with the text as its path: the text cannot change the scheme or add a query.
QUrl phoneCallUrl(const QString &number);
// Asks the desktop's phone handler to call `number`; false when nobody took it.
bool makePhoneCall(const QString &number, DesktopOpener &opener);

// The "mailto:" URL that shares a text or link item: its title as subject, its text (or
// link) as body; none for items without one (and for files).
Opt<QUrl> shareMailUrl(const ClipboardItem &item);
// Shares the item: texts and links by mail, files by showing them in the file manager.
// False when the share failed; a file item without a local file shares nothing and is no
// failure.
bool shareItem(const ClipboardItem &item, DesktopOpener &opener);
// shareItem, with "Failed" in a snackbar when it failed.
void shareItemWithFeedback(const ClipboardItem &item, DesktopOpener &opener);

} // namespace quillet
