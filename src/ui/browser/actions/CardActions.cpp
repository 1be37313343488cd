/*
 * Carries out what a card's tap, download, sync and delete ask for, through the callbacks that
 * CardActions holds. A missing download or sync callback is logged and nothing else happens. A tap
 * runs through a fixed order of tests and returns at the first that fits, while a delete is a
 * coroutine that asks first and then prefers deleteItem over the offline holder.
 */
#include "CardActions.h"

#include "CopyBack.h"
#include "ItemActionsLog.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "model/Failure.h"
#include "ui/browser/list/ClipCardTexts.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/Snackbars.h"
#include "ui/window/WindowFrameState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace quillet {

// The answer can still be null, when neither a context nor the messenger's window exists and no
// window of the app is active.
QWidget *actionContext(QWidget *context) {
    if (context) return context;
    if (QWidget *main = appMessengerKey.context()) return main;
    return QApplication::activeWindow();
}

void downloadItemFile(const ClipboardItem &item, QWidget *context, const CardActions &actions) {
    if (!actions.downloadItemFile) {
        qCInfo(itemActionsLog) << "Downloading a file needs the cloud drive, which is not set up here";
        return;
    }
    actions.downloadItemFile(actionContext(context), item);
}

void syncItemToCloud(const ClipboardItem &item, const CardActions &actions) {
    if (!actions.syncItem) {
        qCInfo(itemActionsLog) << "Syncing an item needs the account, which is not set up here";
        return;
    }
    // The flag is set on a copy, so the caller's item does not become a user-requested one.
    ClipboardItem asked = item;
    asked.userIntent = true;
    actions.syncItem(std::move(asked));
}

// The order of the tests is the rule: an encrypted item stops at the first one, even when its file
// would also need a download, and an item still waiting for its file is neither pasted nor copied.
void onCardTap(const ClipboardItem &item, bool smartPasteAvailable, QWidget *context, const CardActions &actions) {
    if (item.encrypted) {
        if (actions.decryptItemChecked) {
            actions.decryptItemChecked(actionContext(context), item);
        } else {
            // Without the vault nothing can open the item.
            showFailureSnackbar(
                Failure::vaultNotSetUp(QCoreApplication::translate("CardActions", "E2EE not setup yet.")));
        }
        return;
    }
    if (needsDownload(item)) {
        downloadItemFile(item, context, actions);
        return;
    }
    if (smartPasteAvailable && actions.pasteIntoLastWindow) {
        actions.pasteIntoLastWindow(actionContext(context), item);
        return;
    }
    // Reached with Smart Paste available only when the paste callback is empty; the tap then still
    // does something useful by copying.
    if (smartPasteAvailable)
        qCWarning(itemActionsLog) << "Smart Paste is offered but cannot paste here; copying instead";
    if (!actions.offline) {
        qCWarning(itemActionsLog) << "No clipboard store to copy the item with";
        return;
    }
    // Started, not awaited: the copy tells its own outcome.
    copyItemWithFeedback(actions.offline, item, QPointer<QWidget>(context));
}

// Item and actions are taken by value because the coroutine goes on after the dialog, when the
// caller's own objects may be gone.
QCoro::Task<bool> confirmAndDeleteItem(QWidget *context, ClipboardItem item, CardActions actions) {
    // These two texts are the same in every language.
    ConfirmDialog question;
    question.title = QStringLiteral("Delete Item");
    question.message = QStringLiteral("Are you sure to delete this item?");
    QWidget *asker = actionContext(context);
    const bool confirmed = co_await showConfirmDialog(question, asker);
    if (!confirmed) co_return false;

    bool failed = false;
    Opt<Failure> failure;
    try {
        if (actions.deleteItem) {
            co_await actions.deleteItem(item);
        } else if (actions.offline) {
            // Only this device knows of the item here: its local copy goes, synced once or not.
            ClipboardItem local = item;
            // Only the copy loses its sync time. An item that was synced before is thus handed
            // over as never synced, which is what the call below deletes.
            local.lastSynced = std::nullopt;
            // A failed delete is told by the holder's error state.
            const bool deleted = co_await actions.offline->deleteIfNeverSynced(local);
            if (!deleted) co_return false;
        } else {
            qCWarning(itemActionsLog) << "No store to delete the item from";
            co_return false;
        }
    } catch (...) {
        failed = true;
        // The exception has to be turned into a Failure inside the handler, as it is no longer the
        // current one after it.
        failure = Failure::fromCurrentException();
    }
    if (failed) {
        qCWarning(itemActionsLog) << "Deleting the item failed:" << failure->toString();
        showFailureSnackbar(*failure);
        co_return false;
    }
    co_return true;
}

// What the caller has set wins: a given offline holder or paste callback stays, and only empty
// ones are filled.
CardActions withDefaultCardActions(CardActions actions, std::shared_ptr<OfflinePersistanceHolder> offline) {
    if (!actions.offline) actions.offline = std::move(offline);
    if (!actions.pasteIntoLastWindow) {
        actions.pasteIntoLastWindow = [](QWidget *context, ClipboardItem item) {
            pasteIntoLastWindow(context, std::move(item));
        };
    }
    return actions;
}

} // namespace quillet
