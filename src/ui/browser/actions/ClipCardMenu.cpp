/*
 * Builds the entries of one card's menu, top to bottom, from the item's type, whether its content
 * is on this device, and which callbacks are set. The entries run after this function has
 * returned, so each holds its own copies of the item and, where needed, the actions. For a local
 * url item with both optional callbacks set, the menu reads: copy, share, preview, open in
 * browser, change collection, divider, delete.
 */
#include "ClipCardMenu.h"

#include "CopyBack.h"
#include "DesktopOpener.h"
#include "ItemActionsLog.h"
#include "ItemFileActions.h"
#include "base/icons/AppIcon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace quillet {

QList<ContextMenuEntry> clipCardMenuEntries(const ClipboardItem &item, QWidget *context, const CardActions &actions) {
    // Becomes null if the card's widget is destroyed while the menu is open; actionContext then
    // falls back to another window instead of using a dangling pointer.
    const QPointer<QWidget> card(context);
    const QColor color =
        context ? context->palette().color(QPalette::WindowText) : QApplication::palette().color(QPalette::WindowText);
    const bool available = isAvailableLocally(item);
    const bool fileLike = item.type == ClipItemType::file || item.type == ClipItemType::media;
    QList<ContextMenuEntry> entries;
    // Captures by reference, so it may only be called while this function runs. The tap callbacks
    // passed to it are stored and must capture by value.
    const auto add = [&](const QString &label, IconId icon, std::function<void()> onTap) {
        entries << ContextMenuEntry::option(label, appIcon(icon, color, kContextMenuIconSize), std::move(onTap));
    };

    // Either this entry or the copy and share pair below is added, never both. The card goes in as
    // it is, because downloadItemFile calls actionContext itself.
    if (!available) {
        add(QCoreApplication::translate("ClipCardMenu", "Downloading for offline"), IconId::download,
            [item, card, actions] { downloadItemFile(item, card, actions); });
    }
    if (available) {
        add(QCoreApplication::translate("ClipCardMenu", "Copy to Clipboard"), IconId::copy, [item, card, actions] {
            if (actions.offline) copyItemWithFeedback(actions.offline, item, actionContext(card));
        });
        add(QCoreApplication::translate("ClipCardMenu", "Share"), IconId::share,
            [item, actions] { shareItemWithFeedback(item, desktopOpener(actions.opener)); });
    }
    // The preview and the collection chooser come with their own pages; until a page is
    // there its entry is left out.
    if (actions.openPreview) {
        add(QCoreApplication::translate("ClipCardMenu", "Preview & Edit"), IconId::preview,
            [item, card, actions] { actions.openPreview(actionContext(card), item); });
    }
    if (item.type == ClipItemType::url) {
        add(QCoreApplication::translate("ClipCardMenu", "Open in browser"), IconId::openInBrowser,
            [item, actions] { openItemInBrowser(item, desktopOpener(actions.opener)); });
    }
    // A file or media item that is not on this device gets neither entry, as both work on the
    // local file.
    if (fileLike && available) {
        add(QCoreApplication::translate("ClipCardMenu", "Export"), IconId::exportFile, [item, card, actions] {
            // Export takes the same path as the copy entry; asFile is the one difference.
            CopyFeedbackOptions exportOptions;
            exportOptions.asFile = true;
            if (actions.offline) copyItemWithFeedback(actions.offline, item, actionContext(card), exportOptions);
        });
        add(QCoreApplication::translate("ClipCardMenu", "Open"), IconId::openInBrowser,
            [item, actions] { openWithSystemApp(item, desktopOpener(actions.opener)); });
    }
    if (actions.openCollectionChooserForItem) {
        add(QCoreApplication::translate("ClipCardMenu", "Change Collection"), IconId::folder,
            [item, card, actions] { actions.openCollectionChooserForItem(actionContext(card), item); });
    }
    // Added without a condition, so the delete entry is always last and set apart from the rest.
    entries << ContextMenuEntry::divider();
    // The menu does not look at the answer of the confirmation.
    add(QCoreApplication::translate("ClipCardMenu", "Delete"), IconId::remove,
        [item, card, actions] { confirmAndDeleteItem(card, item, actions); });
    return entries;
}

} // namespace quillet
