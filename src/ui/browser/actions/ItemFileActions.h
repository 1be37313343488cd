#pragma once

#include "model/ClipboardItem.h"
#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

namespace quillet {

class DesktopOpener;

// True for texts and links; files and media only with their file on this device.
bool isAvailableLocally(const ClipboardItem &item);

// Opens the item's local file with the program the desktop associates with it. Without a
// local path, or with the file gone, nothing happens; a refusal, and a file no application
// took, is told in a snackbar.
QCoro::Task<void> openWithSystemApp(ClipboardItem item, std::shared_ptr<DesktopOpener> opener);

// Opens the item's link in the browser: only http and https links; anything else is refused
// with a snackbar, and so is a link no application took. True when a program took it.
QCoro::Task<bool> openItemInBrowser(ClipboardItem item, std::shared_ptr<DesktopOpener> opener);

// "tel:" with the text as its path: the text cannot change the scheme or add a query.
QUrl phoneCallUrl(const QString &number);
// Asks the desktop's phone handler to call `number`; false, told in a snackbar, when nobody
// took it (an empty number asks nobody and tells nothing).
QCoro::Task<bool> makePhoneCall(QString number, std::shared_ptr<DesktopOpener> opener);

// The "mailto:" URL that shares a text or link item: its title as subject, its text (or
// link) as body; none for items without one (and for files).
Opt<QUrl> shareMailUrl(const ClipboardItem &item);
// Shares the item: texts and links by mail, files by showing them in the file manager.
// False when the share failed; a file item without a local file shares nothing and is no
// failure.
QCoro::Task<bool> shareItem(ClipboardItem item, std::shared_ptr<DesktopOpener> opener);
// shareItem, with "Failed" in a snackbar when it failed.
QCoro::Task<void> shareItemWithFeedback(ClipboardItem item, std::shared_ptr<DesktopOpener> opener);

} // namespace quillet
