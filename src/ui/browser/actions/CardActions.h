#pragma once

#include "model/ClipboardItem.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace quillet {

class DesktopOpener;
class OfflinePersistanceHolder;

// What the card entries call besides the offline holder; an empty action is not available yet.
struct CardActions {
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::function<void(QWidget *context, ClipboardItem item)> pasteIntoLastWindow;
    std::function<void(QWidget *context, ClipboardItem item)> downloadItemFile;
    std::function<void(QWidget *context, ClipboardItem item)> decryptItemChecked;
    std::function<void(QWidget *context, ClipboardItem item)> openPreview;
    std::function<void(QWidget *context, ClipboardItem item)> openCollectionChooserForItem;
    // Deletes everywhere (the cloud holder's delete); without it the local copy is removed
    // through OfflinePersistanceHolder::deleteIfNeverSynced with lastSynced cleared.
    std::function<QCoro::Task<void>(ClipboardItem item)> deleteItem;
    // The "Sync" strip of a card that did not reach the account: pushes the item as asked for.
    std::function<void(ClipboardItem item)> syncItem;
    std::shared_ptr<DesktopOpener> opener; // SystemDesktopOpener when null
};

// `actions` with what is not given filled in: the offline holder and the paste into the last
// window.
CardActions withDefaultCardActions(CardActions actions, std::shared_ptr<OfflinePersistanceHolder> offline);

// The view that actions show their dialogs over: `context` while it exists, otherwise the
// app's main window (the messenger's window, else the active one).
QWidget *actionContext(QWidget *context);

// A card was tapped (or activated from the keyboard). The first rule that applies: an
// encrypted item is decrypted, an item whose file waits in the cloud drive is downloaded,
// with Smart Paste available the item is pasted into the window that had the focus, and
// otherwise it is copied to the clipboard with its snackbar. Nothing is waited for.
void onCardTap(const ClipboardItem &item, bool smartPasteAvailable, QWidget *context, const CardActions &actions);

// Fetches the item's file from the cloud drive; only logs where there is no drive.
void downloadItemFile(const ClipboardItem &item, QWidget *context, const CardActions &actions);

// The card's "Sync": the item is pushed as one the user asked for; only logs without an account.
void syncItemToCloud(const ClipboardItem &item, const CardActions &actions);

// Asks "Delete Item" and, confirmed, deletes the item. True when it was confirmed (and the
// delete ran); false for "Cancel", a dismissed dialog and a delete that failed, which is told.
QCoro::Task<bool> confirmAndDeleteItem(QWidget *context, ClipboardItem item, CardActions actions);

} // namespace quillet
